#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace json11 {

enum class JsonParse {
    STANDARD,
    // Also skips "//" line comments and "/* */" block comments wherever
    // whitespace may stand.
    COMMENTS,
};

namespace detail {

// The head of every block a Json points to: strings, arrays and objects are
// counted, so that copies share them. A block is never changed once made.
struct sJsonShared {
    mutable std::atomic<std::size_t> references{1};
};

}  // namespace detail

// A JSON value: null, a boolean, a number (held as int or as double), a UTF-8
// string, an array or an object whose members are sorted by key, byte by
// byte. Immutable: copies share one storage, so copying is cheap and a value
// may be read from any number of threads at once.
//
// Reading never fails. Asking a value for a kind it is not gives the neutral
// value of that kind (0, false, the empty string, array or object), and a
// missing member or element reads as null.
//
// A value is one 64-bit word: a double as its own bits, every other kind a
// not-a-number pattern carrying its kind and an int, a boolean or the
// address of its counted block. Arrays and objects of them stay small.
class Json final {
public:
    // The order of the kinds is the order of operator< between kinds.
    enum Type { NUL, NUMBER, BOOL, STRING, ARRAY, OBJECT };

    using array = std::vector<Json>;
    using object = std::map<std::string, Json>;

    constexpr Json() noexcept : mBits(NullBits) {}
    constexpr Json(std::nullptr_t) noexcept : mBits(NullBits) {}
    Json(double value);
    Json(int value);
    Json(bool value);
    Json(const std::string& value);
    Json(std::string&& value);
    Json(const char* value);
    Json(const array& values);
    Json(array&& values);
    Json(const object& values);
    Json(object&& values);
    // Keeps a stray pointer from becoming a boolean.
    Json(void*) = delete;

    Json(const Json& other) noexcept : mBits(other.mBits) {
        if (isShared()) shared()->references.fetch_add(1, std::memory_order_relaxed);
    }
    Json(Json&& other) noexcept : mBits(std::exchange(other.mBits, NullBits)) {}
    Json& operator=(const Json& other) noexcept {
        Json copy(other);
        std::swap(mBits, copy.mBits);
        return *this;
    }
    Json& operator=(Json&& other) noexcept {
        Json taken(std::move(other));
        std::swap(mBits, taken.mBits);
        return *this;
    }
    ~Json() {
        if (isShared()) release();
    }

    Type type() const;

    bool is_null() const { return type() == NUL; }
    bool is_number() const { return type() == NUMBER; }
    bool is_bool() const { return type() == BOOL; }
    bool is_string() const { return type() == STRING; }
    bool is_array() const { return type() == ARRAY; }
    bool is_object() const { return type() == OBJECT; }

    // An int widened, or the double.
    double number_value() const;
    // A double truncated toward zero; beyond the int range it saturates, and
    // not-a-number gives 0.
    int int_value() const;
    bool bool_value() const;
    const std::string& string_value() const;
    const array& array_items() const;
    const object& object_items() const;

    // The element, or null when out of range or not an array.
    const Json& operator[](std::size_t index) const;
    // The member, or null when missing or not an object.
    const Json& operator[](const std::string& key) const;

    // The compact form: members as "key": value, elements and members
    // separated by ", ". Doubles as "%.17g" in the "C" conventions, a double
    // that is not finite as null, ints as "%d"; strings escape backslash,
    // quote, the control characters and U+2028 and U+2029 and keep all else
    // as the bytes stored.
    void dump(std::string& out) const;
    std::string dump() const {
        std::string out;
        dump(out);
        return out;
    }
    // The layout for people: objects one member a line, arrays one element a
    // line unless they hold numbers only, each level indented by step more
    // spaces. indent is the current indentation and comes back as it went in.
    void dumpIndented(std::string& out, std::int32_t& indent, std::int32_t& step) const;

    // Parses a whole text. On failure returns null and stores a description
    // of the first fault in err ("unexpected trailing 'x' (120)", "expected
    // value, got ']' (93)", "unexpected end of input"); on success err is
    // cleared. Integer literals of at most nine characters (sign included)
    // give ints, all other numbers doubles, read in the "C" conventions.
    // Nesting deeper than 200 levels is refused. A \u escape of a lone
    // surrogate gives U+FFFD, so that strings stay well-formed UTF-8.
    static Json parse(const std::string& in, std::string& err, JsonParse strategy = JsonParse::STANDARD);
    static Json parse(const char* in, std::string& err, JsonParse strategy = JsonParse::STANDARD);

    // Numbers compare by value whether int or double; values of different
    // kinds order by kind.
    bool operator==(const Json& other) const;
    bool operator<(const Json& other) const;
    bool operator!=(const Json& other) const { return !(*this == other); }
    bool operator<=(const Json& other) const { return !(other < *this); }
    bool operator>(const Json& other) const { return other < *this; }
    bool operator>=(const Json& other) const { return !(*this < other); }

private:
    // The top 16 bits of a word that is not a double name its kind; a double
    // that is not a number is stored as the one quiet NaN, so that it never
    // looks like one of these. Kinds from StringTag up hold a block.
    static constexpr int TagShift = 48;
    static constexpr std::uint64_t NullTag = 0xFFF9, BoolTag = 0xFFFA, IntTag = 0xFFFB, StringTag = 0xFFFC,
                                   ArrayTag = 0xFFFD, ObjectTag = 0xFFFE;
    static constexpr std::uint64_t NullBits = NullTag << TagShift;
    static constexpr std::uint64_t PayloadMask = (std::uint64_t{1} << TagShift) - 1;

    struct sString;
    struct sArray;
    struct sObject;

    std::uint64_t tag() const { return mBits >> TagShift; }
    bool isShared() const { return tag() >= StringTag; }
    const detail::sJsonShared* shared() const {
        return reinterpret_cast<const detail::sJsonShared*>(static_cast<std::uintptr_t>(mBits & PayloadMask));
    }
    void adopt(std::uint64_t kind, const detail::sJsonShared* block);
    void release() noexcept;

    const std::string* stringBlock() const;
    const array* arrayBlock() const;
    const object* objectBlock() const;

    std::uint64_t mBits;
};

}  // namespace json11
