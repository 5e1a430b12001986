/*
 * Keeps a JSON value in one 64-bit word and writes values as text. A word whose tag is below
 * NullTag is a double as it stands; otherwise the tag names the kind, and the payload is a bool,
 * an int or the address of a reference-counted block holding a string, array or object.
 * Constructors build the word, accessors check the tag before they read the payload, and release()
 * uses it to delete the block with its real type. dump() writes a single line, while
 * dumpIndented() spreads containers over lines and leaves scalars to dump(). Reading text is
 * handed to parseJsonText.
 */
#include "host/text/Json.h"

#include "host/text/JsonParser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

namespace json11 {

namespace {

// std::to_chars in general form with 17 digits is printf's "%.17g" in the
// "C" conventions, byte for byte, without a locale to set for every value.
void dumpDouble(double value, std::string& out) {
    // JSON has no spelling for infinity or not-a-number, so both are written as null and read back
    // as null.
    if (!std::isfinite(value)) {
        out.append("null", 4);
        return;
    }
    // The longest result, such as -1.7976931348623157e+308, has 24 characters. to_chars writes no
    // terminator, so the end comes from result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    out.append(text, result.ptr);
}

void dumpInt(int value, std::string& out) {
    // INT_MIN, -2147483648, is the longest text with 11 characters.
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

bool followedBy(std::string_view value, std::size_t index, unsigned char second, unsigned char third) {
    // The length test comes first, so that a sequence cut off at the end of the text is not read
    // past it.
    return index + 2 < value.size() && static_cast<unsigned char>(value[index + 1]) == second &&
           static_cast<unsigned char>(value[index + 2]) == third;
}

// The bytes that dumpString looks at: the ones escaped, and 0xE2, which
// may begin U+2028 or U+2029. All others are copied in runs.
constexpr std::array<bool, 256> specialBytes = [] {
    std::array<bool, 256> special{};
    for (int byte = 0; byte < 0x20; ++byte) special[static_cast<std::size_t>(byte)] = true;
    special['"'] = special['\\'] = special[0xE2] = true;
    return special;
}();

// U+2028 and U+2029 are escaped because JavaScript, where these texts may
// end up, reads them as line breaks inside a string literal.
void dumpString(std::string_view value, std::string& out) {
    out += '"';
    // runStart marks the first byte not yet copied. For a"b the quote at index 1 flushes a, writes
    // \" and moves runStart to 2; the b follows after the loop.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if (!specialBytes[byte]) continue;
        const char* escape = nullptr;
        char unicode[6] = {'\\', 'u', '0', '0', 0, 0};
        std::size_t skip = 0;
        switch (byte) {
            case '\\': escape = "\\\\"; break;
            case '"': escape = "\\\""; break;
            case '\b': escape = "\\b"; break;
            case '\f': escape = "\\f"; break;
            case '\n': escape = "\\n"; break;
            case '\r': escape = "\\r"; break;
            case '\t': escape = "\\t"; break;
            case 0xE2:
                // Other characters that begin with 0xE2, such as the euro sign (E2 82 AC), go on
                // to the next byte without moving runStart, so they stay in the current run.
                if (followedBy(value, i, 0x80, 0xA8)) escape = "\\u2028";
                else if (followedBy(value, i, 0x80, 0xA9)) escape = "\\u2029";
                else continue;
                // The loop's own step passes 0xE2; these two pass the bytes after it.
                skip = 2;
                break;
            default: {
                static constexpr char digits[] = "0123456789abcdef";
                unicode[4] = digits[byte >> 4];
                unicode[5] = digits[byte & 0xF];
                break;
            }
        }
        out.append(value.data() + runStart, i - runStart);
        if (escape)
            out.append(escape);
        else
            out.append(unicode, sizeof unicode);
        i += skip;
        runStart = i + 1;
    }
    out.append(value.data() + runStart, value.size() - runStart);
    out += '"';
}

void appendSpaces(std::string& out, std::int32_t count) {
    // A negative count would turn into a huge size in the cast, so it adds nothing.
    if (count > 0) out.append(static_cast<std::size_t>(count), ' ');
}

int truncateToInt(double value) {
    // Converting a double outside the range of int is undefined, so the limits are tested before
    // the cast: 1e10 gives INT_MAX, -2.9 gives -2 and not-a-number gives 0.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

// Read by every accessor that finds another kind; made on first use, so
// that a Json may be read during static initialisation.
struct sEmptyValues {
    const std::string string;
    const Json::array array;
    const Json::object object;
};

const sEmptyValues& emptyValues() {
    static const sEmptyValues instance{};
    return instance;
}

// Lookups that find nothing return a reference to this. constinit guarantees that it is ready
// before any dynamic initialisation runs.
constinit const Json nullValue;

// The one not-a-number a Json holds: no other NaN pattern can be told apart
// by a reader, and the others would overlap the tags of the other kinds.
constexpr std::uint64_t QuietNaNBits = 0x7FF8000000000000;

}  // namespace

static_assert(sizeof(Json) == sizeof(std::uint64_t), "a value is one word");

// Several Json values may point to one block, so the content of this and the two block types below
// is const once built.
struct Json::sString final : detail::sJsonShared {
    explicit sString(std::string text) : value(std::move(text)) {}
    const std::string value;
};

struct Json::sArray final : detail::sJsonShared {
    explicit sArray(array items) : value(std::move(items)) {}
    const array value;
};

struct Json::sObject final : detail::sJsonShared {
    explicit sObject(object members) : value(std::move(members)) {}
    const object value;
};

// Every NaN is reduced to one pattern before it is stored; other doubles keep their bits
// unchanged.
Json::Json(double value) : mBits(std::isnan(value) ? QuietNaNBits : std::bit_cast<std::uint64_t>(value)) {}
// The cast to 32 unsigned bits keeps a negative number out of the tag: -1 is stored as 0xFFFFFFFF
// below it, not sign-extended over it.
Json::Json(int value) : mBits(IntTag << TagShift | static_cast<std::uint32_t>(value)) {}
Json::Json(bool value) : mBits(BoolTag << TagShift | (value ? 1U : 0U)) {}
// The copy is moved into the block, so copying and moving callers share one path; arrays and
// objects do the same.
Json::Json(const std::string& value) : Json(std::string(value)) {}
Json::Json(std::string&& value) : mBits(NullBits) {
    adopt(StringTag, new sString(std::move(value)));
}
// Without this overload a string literal would become a bool, as pointer to bool is a built-in
// conversion and wins over one to std::string. The pointer must not be null.
Json::Json(const char* value) : Json(std::string(value)) {}
Json::Json(const array& values) : Json(array(values)) {}
Json::Json(array&& values) : mBits(NullBits) {
    adopt(ArrayTag, new sArray(std::move(values)));
}
Json::Json(const object& values) : Json(object(values)) {}
Json::Json(object&& values) : mBits(NullBits) {
    adopt(ObjectTag, new sObject(std::move(values)));
}

// Takes over the reference that a new block starts with, so it counts none. The old word is
// overwritten without a release and must not hold a block. Tag and address are merely ORed, which
// works as long as the address leaves the tag bits clear.
void Json::adopt(std::uint64_t kind, const detail::sJsonShared* block) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    assert((address & ~PayloadMask) == 0 && "user-space addresses fit in 48 bits");
    mBits = kind << TagShift | address;
}

// Call it just for a word that holds a block. fetch_sub returns the count before the subtraction,
// so 1 means that this was the last reference. The acquire-release order makes what other threads
// did with the block visible before it is deleted.
void Json::release() noexcept {
    const detail::sJsonShared* block = shared();
    if (block->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // The cast back to the concrete type lets the matching destructor free the content.
    switch (tag()) {
        case StringTag: delete static_cast<const sString*>(block); break;
        case ArrayTag: delete static_cast<const sArray*>(block); break;
        default: delete static_cast<const sObject*>(block); break;
    }
}

// Unchecked, like the two below: the caller must have seen the matching tag, or the cast reads a
// block of another type.
const std::string* Json::stringBlock() const {
    return &static_cast<const sString*>(shared())->value;
}

const Json::array* Json::arrayBlock() const {
    return &static_cast<const sArray*>(shared())->value;
}

const Json::object* Json::objectBlock() const {
    return &static_cast<const sObject*>(shared())->value;
}

Json::Type Json::type() const {
    switch (tag()) {
        case NullTag: return NUL;
        case BoolTag: return BOOL;
        case IntTag: return NUMBER;
        case StringTag: return STRING;
        case ArrayTag: return ARRAY;
        case ObjectTag: return OBJECT;
        // Any remaining tag is the top of a double's own bits, so ints and doubles both report
        // NUMBER.
        default: return NUMBER;
    }
}

double Json::number_value() const {
    if (tag() < NullTag) return std::bit_cast<double>(mBits);
    // The first cast drops the tag, the second restores the sign: 0xFFFFFFFF becomes -1 again.
    if (tag() == IntTag) return static_cast<std::int32_t>(static_cast<std::uint32_t>(mBits));
    return 0;
}

int Json::int_value() const {
    // A double loses its fraction and is clamped to the range of int, so 2.9 reads as 2.
    if (tag() < NullTag) return truncateToInt(std::bit_cast<double>(mBits));
    if (tag() == IntTag) return static_cast<std::int32_t>(static_cast<std::uint32_t>(mBits));
    return 0;
}

bool Json::bool_value() const {
    return tag() == BoolTag && (mBits & 1) != 0;
}

// The reference points into the shared block and is valid while some Json still holds that block.
// Another kind yields the empty string instead of an error; the array and object accessors follow
// the same rule.
const std::string& Json::string_value() const {
    return tag() == StringTag ? *stringBlock() : emptyValues().string;
}

const Json::array& Json::array_items() const {
    return tag() == ArrayTag ? *arrayBlock() : emptyValues().array;
}

const Json::object& Json::object_items() const {
    return tag() == ObjectTag ? *objectBlock() : emptyValues().object;
}

const Json& Json::operator[](std::size_t index) const {
    // A wrong kind and an index past the end both give the null value, so lookups can be chained:
    // once one step finds nothing, the steps after it give null too.
    if (tag() != ArrayTag) return nullValue;
    const array& items = *arrayBlock();
    return index < items.size() ? items[index] : nullValue;
}

const Json& Json::operator[](const std::string& key) const {
    if (tag() != ObjectTag) return nullValue;
    const object& members = *objectBlock();
    // find() leaves the object as it is when the key is absent.
    const auto found = members.find(key);
    return found == members.end() ? nullValue : found->second;
}

// Appends to what out already holds and calls itself for nested values, so stack use grows with
// the nesting depth. An object "a" with the numbers 1 and 2 comes out as {"a": [1, 2]}.
void Json::dump(std::string& out) const {
    switch (tag()) {
        case NullTag: out.append("null", 4); return;
        case BoolTag: bool_value() ? out.append("true", 4) : out.append("false", 5); return;
        case IntTag: dumpInt(int_value(), out); return;
        case StringTag: dumpString(*stringBlock(), out); return;
        case ArrayTag: {
            const array& items = *arrayBlock();
            out += '[';
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0) out.append(", ", 2);
                items[i].dump(out);
            }
            out += ']';
            return;
        }
        case ObjectTag: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : *objectBlock()) {
                if (!first) out.append(", ", 2);
                dumpString(key, out);
                out.append(": ", 2);
                value.dump(out);
                first = false;
            }
            out += '}';
            return;
        }
        // The tags below NullTag, where the whole word is the number.
        default: dumpDouble(std::bit_cast<double>(mBits), out); return;
    }
}

// Numbers only stay on one line, so that vectors, colours and matrices read
// as one row each. Even an empty object takes three lines ("{", an empty
// line, "}"): files written this way have always looked so. Scalars are laid
// out as in the compact form.
void Json::dumpIndented(std::string& out, std::int32_t& indent, std::int32_t& step) const {
    if (tag() == ArrayTag) {
        const array& items = *arrayBlock();
        // Returns before indent is raised, so there is nothing to undo.
        if (items.empty()) {
            out += "[]";
            return;
        }
        // indent is shared with the caller by reference, so each raise is matched by an equal
        // decrease before the closing bracket or brace.
        indent += step;
        const bool numbersOnly =
            std::all_of(items.begin(), items.end(), [](const Json& value) { return value.is_number(); });
        if (numbersOnly) {
            out += '[';
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0) out += ", ";
                items[i].dumpIndented(out, indent, step);
            }
        } else {
            out += "[\n";
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0) out += ",\n";
                appendSpaces(out, indent);
                items[i].dumpIndented(out, indent, step);
            }
            out += '\n';
        }
        indent -= step;
        // After a one-line row the bracket follows the last number directly; otherwise it stands
        // on its own line at the outer indent.
        if (!numbersOnly) appendSpaces(out, indent);
        out += ']';
        return;
    }
    if (tag() == ObjectTag) {
        // With indent 0 and step 4, a member "a" holding 1 and 2 gives {, then four spaces and
        // "a": [1, 2], then } at the margin.
        indent += step;
        out += "{\n";
        bool first = true;
        for (const auto& [key, value] : *objectBlock()) {
            if (!first) out += ",\n";
            appendSpaces(out, indent);
            dumpString(key, out);
            out += ": ";
            value.dumpIndented(out, indent, step);
            first = false;
        }
        out += '\n';
        // Lowered before the brace is written, so that it lines up with the line that opened the
        // object.
        indent -= step;
        appendSpaces(out, indent);
        out += '}';
        return;
    }
    dump(out);
}

Json Json::parse(const std::string& in, std::string& err, JsonParse strategy) {
    return detail::parseJsonText(in, err, strategy);
}

Json Json::parse(const char* in, std::string& err, JsonParse strategy) {
    // The returned null looks the same as a parsed null text; err is what tells them apart.
    if (in == nullptr) {
        err = "null input";
        return Json();
    }
    return detail::parseJsonText(in, err, strategy);
}

// A copy of a block is the same value; two numbers compare by value, so a
// not-a-number equals nothing, not even itself.
bool Json::operator==(const Json& other) const {
    // Limited to blocks, because two stored NaN words have equal bits and still must compare
    // unequal. For blocks it saves walking the content.
    if (isShared() && mBits == other.mBits) return true;
    const Type kind = type();
    if (kind != other.type()) return false;
    switch (kind) {
        case NUL: return true;
        // Both sides are read as double, which holds every int exactly, so the int 1 equals the
        // double 1.0.
        case NUMBER: return number_value() == other.number_value();
        case BOOL: return bool_value() == other.bool_value();
        case STRING: return *stringBlock() == *other.stringBlock();
        case ARRAY: return *arrayBlock() == *other.arrayBlock();
        case OBJECT: return *objectBlock() == *other.objectBlock();
    }
    return false;
}

// Gives values of mixed kinds one order: the kind decides first, by its place in Type, and the
// content counts just within a kind.
bool Json::operator<(const Json& other) const {
    if (isShared() && mBits == other.mBits) return false;
    const Type kind = type();
    const Type otherKind = other.type();
    if (kind != otherKind) return kind < otherKind;
    switch (kind) {
        case NUL: return false;
        case NUMBER: return number_value() < other.number_value();
        case BOOL: return bool_value() < other.bool_value();
        case STRING: return *stringBlock() < *other.stringBlock();
        // Containers compare element by element, which comes back to this operator for nested
        // values.
        case ARRAY: return *arrayBlock() < *other.arrayBlock();
        case OBJECT: return *objectBlock() < *other.objectBlock();
    }
    return false;
}

}  // namespace json11
