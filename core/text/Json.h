#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace json11 {

enum class JsonParse {
    STANDARD,
    // Also skips "//" line comments and "/* */" block comments wherever
    // whitespace may stand.
    COMMENTS,
};

class JsonValue;

// A JSON value: null, a boolean, a number (held as int or as double), a UTF-8
// string, an array or an object whose members are sorted by key, byte by
// byte. Immutable: copies share one storage, so copying is cheap and a value
// may be read from any number of threads at once.
//
// Reading never fails. Asking a value for a kind it is not gives the neutral
// value of that kind (0, false, the empty string, array or object), and a
// missing member or element reads as null.
class Json final {
public:
    // The order of the kinds is the order of operator< between kinds.
    enum Type { NUL, NUMBER, BOOL, STRING, ARRAY, OBJECT };

    using array = std::vector<Json>;
    using object = std::map<std::string, Json>;

    Json() noexcept;
    Json(std::nullptr_t) noexcept;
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
    std::shared_ptr<const JsonValue> mPtr;
};

}  // namespace json11
