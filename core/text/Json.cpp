/*
 * Json is a handle on a shared, immutable JsonValue, and each storage form has its own final
 * subclass, numbers having two (int and double). The public methods forward to the virtual methods
 * of the held value; the base class answers the accessors with neutral defaults, and a subclass
 * overrides those its kind can answer. Writing recurses from containers through Json::dump or
 * Json::dumpIndented into their elements, all appending to one string. Comparison settles shared
 * storage and differing kinds in Json itself before it reaches a subclass. Parsing is handed to
 * detail::parseJsonText.
 */
#include "core/text/Json.h"

#include "core/text/detail/JsonParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

namespace json11 {

// One kind of value. Instances are never changed after construction, which
// is what lets every copy of a Json share them across threads.
class JsonValue {
public:
    virtual ~JsonValue() = default;

    virtual Json::Type type() const = 0;
    // Called only with a value of the same type.
    virtual bool equals(const JsonValue& other) const = 0;
    virtual bool less(const JsonValue& other) const = 0;
    virtual void dump(std::string& out) const = 0;
    // Scalars are laid out as in the compact form.
    virtual void dumpIndented(std::string& out, std::int32_t& indent, std::int32_t& step) const { dump(out); }

    // JsonNull overrides none of these accessors, so null reads as 0, false or empty through the
    // defaults alone.
    virtual double number_value() const { return 0; }
    virtual int int_value() const { return 0; }
    virtual bool bool_value() const { return false; }
    // Defined further down, after sStatics and staticNull(), because they return references and so
    // need objects that outlive the call.
    virtual const std::string& string_value() const;
    virtual const Json::array& array_items() const;
    virtual const Json::object& object_items() const;
    virtual const Json& item(std::size_t index) const;
    virtual const Json& member(const std::string& key) const;
};

namespace {

// std::to_chars in general form with 17 digits is printf's "%.17g" in the
// "C" conventions, byte for byte, without a locale to set for every value.
void dumpDouble(double value, std::string& out) {
    // JSON has no spelling for infinity or not-a-number. Such a value is therefore null when the
    // text is read again, and its number_value() is then 0.
    if (!std::isfinite(value)) {
        out.append("null", 4);
        return;
    }
    // The longest result has 24 characters, as in "-1.7976931348623157e+308", so the conversion
    // cannot run out of room and its error code is not looked at.
    char text[32];
    // 17 significant digits bring every double back exactly, at the price of longer texts: 0.1 is
    // written as 0.10000000000000001.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    out.append(text, result.ptr);
}

void dumpInt(int value, std::string& out) {
    // The longest int, "-2147483648", takes 11 characters.
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

bool followedBy(std::string_view value, std::size_t index, unsigned char second, unsigned char third) {
    // The bound is tested first, so a sequence cut off at the end of the text gives false and
    // nothing beyond the text is read.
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
    // runStart is the first byte not yet written. For the three bytes a"b the quote at index 1
    // first flushes "a", then its escape is written and runStart becomes 2, which leaves "b" to
    // the append after the loop.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Where char is signed, 0xE2 would be negative and index outside the table without this
        // cast.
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
                // to the next byte with runStart unmoved, so they stay part of the current run.
                if (followedBy(value, i, 0x80, 0xA8)) escape = "\\u2028";
                else if (followedBy(value, i, 0x80, 0xA9)) escape = "\\u2029";
                else continue;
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
        // A null escape means that the default case filled unicode. That array has no terminator,
        // so it is appended by its size.
        if (escape)
            out.append(escape);
        else
            out.append(unicode, sizeof unicode);
        // i must reach the last byte of the escaped character before runStart is set behind it.
        // For U+2028 at index 4, i becomes 6 and runStart 7; otherwise its two remaining bytes
        // would be copied after the escape.
        i += skip;
        runStart = i + 1;
    }
    // Writes the whole text when nothing was escaped, and nothing when the last character was.
    out.append(value.data() + runStart, value.size() - runStart);
    out += '"';
}

void appendSpaces(std::string& out, std::int32_t count) {
    // A negative count would turn into an enormous size in the cast, so it writes no spaces
    // instead.
    if (count > 0) out.append(static_cast<std::size_t>(count), ' ');
}

int truncateToInt(double value) {
    // Not-a-number compares false with both bounds and would otherwise reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) return 0;
    // Converting a double outside the int range is undefined, so both ends are settled before the
    // cast: 1e10 gives INT_MAX, while 2.9 gives 2 and -2.9 gives -2.
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

// All nulls are equal and none comes before another, so both comparisons are constants.
class JsonNull final : public JsonValue {
public:
    Json::Type type() const override { return Json::NUL; }
    bool equals(const JsonValue&) const override { return true; }
    bool less(const JsonValue&) const override { return false; }
    void dump(std::string& out) const override { out += "null"; }
};

// Like the other subclasses, it compares through the other value's accessor instead of a cast.
// false orders before true.
class JsonBoolean final : public JsonValue {
public:
    explicit JsonBoolean(bool value) : mValue(value) {}
    Json::Type type() const override { return Json::BOOL; }
    bool equals(const JsonValue& other) const override { return mValue == other.bool_value(); }
    bool less(const JsonValue& other) const override { return mValue < other.bool_value(); }
    void dump(std::string& out) const override { out += mValue ? "true" : "false"; }
    bool bool_value() const override { return mValue; }

private:
    const bool mValue;
};

// Shares the kind NUMBER with JsonInt. Both compare through number_value(), which is what makes
// Json(1) equal to Json(1.0).
class JsonDouble final : public JsonValue {
public:
    explicit JsonDouble(double value) : mValue(value) {}
    Json::Type type() const override { return Json::NUMBER; }
    bool equals(const JsonValue& other) const override { return mValue == other.number_value(); }
    bool less(const JsonValue& other) const override { return mValue < other.number_value(); }
    // A whole value is written without a decimal point: 5.0 becomes "5", which the parser reads
    // back as an int.
    void dump(std::string& out) const override { dumpDouble(mValue, out); }
    double number_value() const override { return mValue; }
    int int_value() const override { return truncateToInt(mValue); }

private:
    const double mValue;
};

// A double holds every 32-bit int exactly, so widening for the comparisons loses nothing.
class JsonInt final : public JsonValue {
public:
    explicit JsonInt(int value) : mValue(value) {}
    Json::Type type() const override { return Json::NUMBER; }
    bool equals(const JsonValue& other) const override { return mValue == other.number_value(); }
    bool less(const JsonValue& other) const override { return mValue < other.number_value(); }
    void dump(std::string& out) const override { dumpInt(mValue, out); }
    double number_value() const override { return mValue; }
    int int_value() const override { return mValue; }

private:
    const int mValue;
};

// std::string compares its bytes as unsigned, so UTF-8 texts order by code point and not by the
// rules of a language.
class JsonString final : public JsonValue {
public:
    explicit JsonString(std::string value) : mValue(std::move(value)) {}
    Json::Type type() const override { return Json::STRING; }
    bool equals(const JsonValue& other) const override { return mValue == other.string_value(); }
    bool less(const JsonValue& other) const override { return mValue < other.string_value(); }
    void dump(std::string& out) const override { dumpString(mValue, out); }
    const std::string& string_value() const override { return mValue; }

private:
    const std::string mValue;
};

// Comparison goes element by element through Json's own operators: [1, 2] is less than [1, 3], and
// [1] is less than [1, 0] because a prefix comes first.
class JsonArray final : public JsonValue {
public:
    // Taken by value and moved, so an array given up by the caller is not copied, and one that is
    // kept is copied once, sharing the storage of its elements.
    explicit JsonArray(Json::array values) : mValues(std::move(values)) {}
    Json::Type type() const override { return Json::ARRAY; }
    bool equals(const JsonValue& other) const override { return mValues == other.array_items(); }
    bool less(const JsonValue& other) const override { return mValues < other.array_items(); }

    void dump(std::string& out) const override {
        out += '[';
        for (std::size_t i = 0; i < mValues.size(); ++i) {
            if (i > 0) out.append(", ", 2);
            mValues[i].dump(out);
        }
        out += ']';
    }

    // Numbers only stay on one line, so that vectors, colours and matrices
    // read as one row each.
    void dumpIndented(std::string& out, std::int32_t& indent, std::int32_t& step) const override {
        if (mValues.empty()) {
            out += "[]";
            return;
        }
        // indent is one variable shared by the whole recursion. Whatever is added here must be
        // taken off again before returning, or all later lines shift.
        indent += step;
        // One element that is not a number, even a nested array of numbers, puts every element on
        // its own line. A matrix thus has its rows on separate lines, each row unbroken.
        const bool numbersOnly =
            std::all_of(mValues.begin(), mValues.end(), [](const Json& value) { return value.is_number(); });
        if (numbersOnly) {
            out += '[';
            for (std::size_t i = 0; i < mValues.size(); ++i) {
                if (i > 0) out += ", ";
                mValues[i].dumpIndented(out, indent, step);
            }
        } else {
            out += "[\n";
            for (std::size_t i = 0; i < mValues.size(); ++i) {
                if (i > 0) out += ",\n";
                // The container indents its elements, because a nested value writes its opening
                // bracket at the current position and indents only the lines it starts itself.
                appendSpaces(out, indent);
                mValues[i].dumpIndented(out, indent, step);
            }
            out += '\n';
        }
        // Lowered before the closing bracket, so that it lines up with the line that opened the
        // array: with step 2 at the top level, elements have 2 spaces and the bracket none.
        indent -= step;
        if (!numbersOnly) appendSpaces(out, indent);
        out += ']';
    }

    const Json::array& array_items() const override { return mValues; }
    const Json& item(std::size_t index) const override;

private:
    const Json::array mValues;
};

// The map keeps members sorted, so neither comparison nor output depends on the order of
// insertion. operator< is decided by the first differing member, its key before its value.
class JsonObject final : public JsonValue {
public:
    explicit JsonObject(Json::object values) : mValues(std::move(values)) {}
    Json::Type type() const override { return Json::OBJECT; }
    bool equals(const JsonValue& other) const override { return mValues == other.object_items(); }
    bool less(const JsonValue& other) const override { return mValues < other.object_items(); }

    void dump(std::string& out) const override {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : mValues) {
            if (!first) out.append(", ", 2);
            // Keys need the same escaping as string values.
            dumpString(key, out);
            out.append(": ", 2);
            value.dump(out);
            first = false;
        }
        out += '}';
    }

    // Even an empty object takes three lines ("{", an empty line, "}"):
    // files written this way have always looked so.
    void dumpIndented(std::string& out, std::int32_t& indent, std::int32_t& step) const override {
        indent += step;
        out += "{\n";
        bool first = true;
        for (const auto& [key, value] : mValues) {
            if (!first) out += ",\n";
            appendSpaces(out, indent);
            dumpString(key, out);
            out += ": ";
            // The value starts on the line of its key; a nested container indents its inner lines
            // from the level raised above.
            value.dumpIndented(out, indent, step);
            first = false;
        }
        out += '\n';
        indent -= step;
        appendSpaces(out, indent);
        out += '}';
    }

    const Json::object& object_items() const override { return mValues; }
    const Json& member(const std::string& key) const override;

private:
    const Json::object mValues;
};

// Shared by every value that needs them; made on first use, so that a Json
// may be built during static initialisation.
struct sStatics {
    // With one shared object each for null, true and false, making such a Json allocates nothing
    // once these exist, and comparing two equal ones ends at the pointer test in operator==.
    const std::shared_ptr<const JsonValue> null = std::make_shared<JsonNull>();
    const std::shared_ptr<const JsonValue> yes = std::make_shared<JsonBoolean>(true);
    const std::shared_ptr<const JsonValue> no = std::make_shared<JsonBoolean>(false);
    const std::string emptyString;
    const Json::array emptyArray;
    const Json::object emptyObject;
};

const sStatics& statics() {
    // A local static is initialised once, even when several threads arrive together.
    static const sStatics instance{};
    return instance;
}

const Json& staticNull() {
    // Kept out of sStatics because the constructor of Json calls statics() itself: a Json member
    // there would enter the initialisation of instance while it is still running. In this order
    // the statics are complete first and are destroyed last.
    static const Json instance;
    return instance;
}

const Json& JsonArray::item(std::size_t index) const {
    // A reference to an element is valid only while some Json still shares this array; the null
    // one lasts until exit.
    return index < mValues.size() ? mValues[index] : staticNull();
}

const Json& JsonObject::member(const std::string& key) const {
    // Looking up a missing key adds no member.
    const auto found = mValues.find(key);
    return found == mValues.end() ? staticNull() : found->second;
}

}  // namespace

const std::string& JsonValue::string_value() const {
    return statics().emptyString;
}

const Json::array& JsonValue::array_items() const {
    return statics().emptyArray;
}

const Json::object& JsonValue::object_items() const {
    return statics().emptyObject;
}

const Json& JsonValue::item(std::size_t) const {
    // Since the result is again a usable Json, a chain such as value["a"][3]["b"] may run through
    // missing parts without a check at each step and ends in null.
    return staticNull();
}

const Json& JsonValue::member(const std::string&) const {
    return staticNull();
}

Json::Json() noexcept : mPtr(statics().null) {}
Json::Json(std::nullptr_t) noexcept : mPtr(statics().null) {}
Json::Json(double value) : mPtr(std::make_shared<JsonDouble>(value)) {}
Json::Json(int value) : mPtr(std::make_shared<JsonInt>(value)) {}
Json::Json(bool value) : mPtr(value ? statics().yes : statics().no) {}
Json::Json(const std::string& value) : mPtr(std::make_shared<JsonString>(value)) {}
Json::Json(std::string&& value) : mPtr(std::make_shared<JsonString>(std::move(value))) {}
// The text is read up to its terminator, so the pointer must lead to one. A literal nullptr
// selects the nullptr_t constructor and makes null instead.
Json::Json(const char* value) : mPtr(std::make_shared<JsonString>(value)) {}
Json::Json(const array& values) : mPtr(std::make_shared<JsonArray>(values)) {}
Json::Json(array&& values) : mPtr(std::make_shared<JsonArray>(std::move(values))) {}
Json::Json(const object& values) : mPtr(std::make_shared<JsonObject>(values)) {}
Json::Json(object&& values) : mPtr(std::make_shared<JsonObject>(std::move(values))) {}

Json::Type Json::type() const {
    return mPtr->type();
}

double Json::number_value() const {
    return mPtr->number_value();
}

int Json::int_value() const {
    return mPtr->int_value();
}

bool Json::bool_value() const {
    return mPtr->bool_value();
}

const std::string& Json::string_value() const {
    return mPtr->string_value();
}

const Json::array& Json::array_items() const {
    return mPtr->array_items();
}

const Json::object& Json::object_items() const {
    return mPtr->object_items();
}

const Json& Json::operator[](std::size_t index) const {
    return mPtr->item(index);
}

const Json& Json::operator[](const std::string& key) const {
    return mPtr->member(key);
}

void Json::dump(std::string& out) const {
    mPtr->dump(out);
}

void Json::dumpIndented(std::string& out, std::int32_t& indent, std::int32_t& step) const {
    mPtr->dumpIndented(out, indent, step);
}

Json Json::parse(const std::string& in, std::string& err, JsonParse strategy) {
    return detail::parseJsonText(in, err, strategy);
}

Json Json::parse(const char* in, std::string& err, JsonParse strategy) {
    // A null pointer has no text to measure, so it is answered as a failed parse before the parser
    // is called.
    if (in == nullptr) {
        err = "null input";
        return Json();
    }
    return detail::parseJsonText(in, err, strategy);
}

bool Json::operator==(const Json& other) const {
    // Copies share storage, so this spares walking through large trees. It also makes a
    // not-a-number value equal to its own copies, though not to another one built separately.
    if (mPtr == other.mPtr) return true;
    // equals() relies on this test. Without it Json(0) would equal Json(false), because a boolean
    // answers number_value() with the default 0.
    if (mPtr->type() != other.mPtr->type()) return false;
    return mPtr->equals(*other.mPtr);
}

bool Json::operator<(const Json& other) const {
    if (mPtr == other.mPtr) return false;
    // The enumerators of Json::Type decide here, so every number comes before every boolean:
    // Json(5) is less than Json(false).
    if (mPtr->type() != other.mPtr->type()) return mPtr->type() < other.mPtr->type();
    return mPtr->less(*other.mPtr);
}

}  // namespace json11
