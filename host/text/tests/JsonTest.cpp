/*
 * Pins down what callers of json11::Json can observe: the written bytes, the reads by kind, the
 * order, the shared storage and the parser's results and error texts. Many tests loop over a table
 * and name the row through SCOPED_TRACE, so a failure points to its case. Texts expected to be
 * valid mostly go through parseOrFail, which reports the parser's message; the rows for bad texts
 * compare that message exactly. Writer and parser are also held to outside references: snprintf,
 * nlohmann-json and a round trip of random doubles. The last test runs both under a German locale.
 */
#include "host/text/Json.h"

#include "host/testing/JsonTestSupport.h"

#include "host/testing/cGermanLocaleTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <clocale>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using json11::Json;
using json11::JsonParse;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Not equal even to itself, so the tests look at it through std::isnan, dump() or EXPECT_NE, never
// through an expected equality.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot stand in
// a function that returns one. After a failed parse the test therefore goes on with a null Json,
// and the message carries the text since the reported line is this one for all callers.
Json parseOrFail(const std::string& text, JsonParse strategy = JsonParse::STANDARD) {
    std::string error;
    Json value = Json::parse(text, error, strategy);
    EXPECT_EQ(error, "") << "parsing " << text;
    return value;
}

// nested(3) is "[[[]]]". The outermost array is parsed at depth 0, so the innermost sits at depth
// - 1: nested(201) reaches 200, the deepest level allowed, and nested(202) makes the parser enter
// level 201 and refuse.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

}  // namespace

TEST(JsonTest, CompactWriterGivesTheExactBytes) {
    // The name is needed to tell rows apart: five of them expect the same text "null". Strings
    // with an embedded NUL are built with an explicit length, since a plain literal would end at
    // that byte.
    const struct {
        const char* name;
        Json value;
        std::string expected;
    } cases[] = {
        {"null", Json(), "null"},
        {"nullptr", Json(nullptr), "null"},
        {"true", Json(true), "true"},
        {"false", Json(false), "false"},
        {"int", Json(-42), "-42"},
        {"int minimum", Json(INT_MIN), "-2147483648"},
        // A float widened to double shows its binary value to 17 digits.
        {"float 0.1", Json(static_cast<double>(0.1f)), "0.10000000149011612"},
        {"double 0.1", Json(0.1), "0.10000000000000001"},
        {"whole double", Json(2.0), "2"},
        {"negative zero", Json(-0.0), "-0"},
        {"large double", Json(1e300), "1.0000000000000001e+300"},
        {"small double", Json(1.5e-7), "1.4999999999999999e-07"},
        {"infinity", Json(Infinity), "null"},
        {"minus infinity", Json(-Infinity), "null"},
        {"not a number", Json(NaN), "null"},
        {"plain string", Json("abc"), "\"abc\""},
        {"escapes", Json("q\"b\\s/\b\f\n\r\t"), "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\""},
        {"control characters", Json(std::string("\x01\x1f\x7f", 3)), "\"\\u0001\\u001f\x7f\""},
        {"NUL", Json(std::string("a\0b", 3)), "\"a\\u0000b\""},
        {"line separator", Json("a\xE2\x80\xA8" "b"), "\"a\\u2028b\""},
        {"paragraph separator", Json("\xE2\x80\xA9"), "\"\\u2029\""},
        {"other three-byte character", Json("\xE2\x80\xAA"), "\"\xE2\x80\xAA\""},
        {"cut-off separator at the end", Json("a\xE2\x80"), "\"a\xE2\x80\""},
        {"non-ASCII as UTF-8", Json("\xC3\xA9\xF0\x9F\x98\x80"), "\"\xC3\xA9\xF0\x9F\x98\x80\""},
        {"empty array", Json(Json::array{}), "[]"},
        {"empty object", Json(Json::object{}), "{}"},
        {"array", Json(Json::array{1, "a", Json(), Json::array{}}), "[1, \"a\", null, []]"},
        {"object", Json(Json::object{{"b", 1}, {"a", Json::array{1, 2}}}), "{\"a\": [1, 2], \"b\": 1}"},
        {"escaped key", Json(Json::object{{"k\"\n", true}}), "{\"k\\\"\\n\": true}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.dump(), c.expected);
        // dump(out) must append and keep what the caller already has in the string; starting from
        // "x" shows a writer that clears or overwrites it.
        std::string appended = "x";
        c.value.dump(appended);
        EXPECT_EQ(appended, "x" + c.expected);
    }
}

TEST(JsonTest, ObjectMembersAreOrderedByteWise) {
    // Upper-case before lower-case, and a lead byte of UTF-8 after all ASCII.
    const Json value(Json::object{{"b", 1}, {"\xC3\xA9", 2}, {"a", 3}, {"B", 4}, {"_", 5}, {"ab", 6}});
    // The order is that of the byte values: 'B' is 0x42, '_' 0x5F, 'a' 0x61 and the lead byte of
    // the accented letter 0xC3. std::string compares bytes as unsigned, so 0xC3 comes last even
    // where char is signed, and "a" precedes "ab" as its prefix.
    EXPECT_EQ(value.dump(), "{\"B\": 4, \"_\": 5, \"a\": 3, \"ab\": 6, \"b\": 1, \"\xC3\xA9\": 2}");

    // The parser collects members in the same sorted map, so the order they had in the text is not
    // kept.
    const Json parsed = parseOrFail("{\"z\": 1, \"Z\": 2, \"a\": 3}");
    EXPECT_EQ(parsed.dump(), "{\"Z\": 2, \"a\": 3, \"z\": 1}");
}

TEST(JsonTest, WrongKindsAndMissingMembersReadAsNeutralValues) {
    const Json object = parseOrFail("{\"n\": 1.5, \"s\": \"text\", \"a\": [1, 2], \"b\": true, \"z\": null}");
    // A reference into the storage of object, valid here because object lives to the end of the
    // test.
    const Json& string = object["s"];
    EXPECT_EQ(string.number_value(), 0);
    EXPECT_EQ(string.int_value(), 0);
    EXPECT_FALSE(string.bool_value());
    EXPECT_TRUE(string.array_items().empty());
    EXPECT_TRUE(string.object_items().empty());
    EXPECT_TRUE(string[0].is_null());
    EXPECT_TRUE(string["s"].is_null());

    EXPECT_EQ(object["n"].string_value(), "");
    EXPECT_FALSE(object["n"].bool_value());
    EXPECT_TRUE(object["missing"].is_null());
    // Each step on a missing member yields a null value that can itself be indexed, so a whole
    // path may be read without checking its parts.
    EXPECT_TRUE(object["missing"]["deeper"][3].is_null());
    EXPECT_TRUE(object["z"].is_null());
    // The literal 0 picks the index overload: converting it to std::size_t is a standard
    // conversion and wins over building a std::string. An object has no elements by index, so the
    // result is null.
    EXPECT_TRUE(object[0].is_null());
    EXPECT_EQ(object["a"][1].int_value(), 2);
    EXPECT_TRUE(object["a"][2].is_null());
    // A key is never taken as an index: "0" on an array gives null although element 0 exists.
    EXPECT_TRUE(object["a"]["0"].is_null());
    EXPECT_TRUE(object["b"].bool_value());
    // Kinds are not converted into each other, so true reads as the number 0, not 1.
    EXPECT_EQ(object["b"].number_value(), 0);
}

TEST(JsonTest, NumbersReadAsEitherIntOrDouble) {
    const struct {
        Json value;
        double number;
        int integer;
    } cases[] = {
        {Json(3), 3.0, 3},
        {Json(-7), -7.0, -7},
        {Json(INT_MIN), static_cast<double>(INT_MIN), INT_MIN},
        {Json(INT_MAX), static_cast<double>(INT_MAX), INT_MAX},
        {Json(3.7), 3.7, 3},
        {Json(-3.7), -3.7, -3},
        {Json(2147483647.9), 2147483647.9, INT_MAX},
        // Beyond the int range the value saturates; not-a-number gives 0.
        {Json(1e10), 1e10, INT_MAX},
        {Json(-1e10), -1e10, INT_MIN},
        {Json(Infinity), Infinity, INT_MAX},
    };
    // The row 2147483647.9 is the edge between truncating and saturating: it lies above INT_MAX as
    // a double, yet cutting off its fraction gives INT_MAX as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_TRUE(c.value.is_number());
        EXPECT_EQ(c.value.number_value(), c.number);
        EXPECT_EQ(c.value.int_value(), c.integer);
    }
    // Not-a-number stands outside the table because the comparison of number_value() there would
    // fail for it even when the value is right.
    EXPECT_EQ(Json(NaN).int_value(), 0);
    EXPECT_TRUE(std::isnan(Json(NaN).number_value()));
}

// A double is kept as its own bits and the other kinds as patterns of
// not-a-number, so every double whose bits could be taken for another kind
// must still read as the number it is.
TEST(JsonTest, EveryDoubleBitPatternStaysANumber) {
    // The tags that mark other kinds are the top 16 bits 0xFFF9 to 0xFFFE, and any word from
    // 0xFFFC up counts as holding a block. Stored unchanged, 0xFFFC000000001000 would be taken for
    // a string at address 0x1000, and 0xFFFFFFFFFFFFFFFF would pass for a block too. The plain
    // negative quiet NaN, 0xFFF8, lies just below the first tag, and the infinities and finite
    // values must not be disturbed.
    const struct {
        const char* name;
        std::uint64_t bits;
    } cases[] = {
        {"quiet NaN", 0x7FF8000000000000},
        {"negative quiet NaN", 0xFFF8000000000000},
        {"signalling NaN", 0x7FF0000000000001},
        {"NaN with a payload", 0x7FFFFFFFFFFFFFFF},
        // Negative NaNs whose top bits spell each other kind.
        {"as null", 0xFFF9000000000000},
        {"as true", 0xFFFA000000000001},
        {"as int", 0xFFFB00000000002A},
        {"as string", 0xFFFC000000001000},
        {"as array", 0xFFFD000000001000},
        {"as object", 0xFFFE000000001000},
        {"all ones", 0xFFFFFFFFFFFFFFFF},
        {"infinity", 0x7FF0000000000000},
        {"minus infinity", 0xFFF0000000000000},
        {"lowest", 0xFFEFFFFFFFFFFFFF},
        {"negative denormal", 0x800FFFFFFFFFFFFF},
        {"negative zero", 0x8000000000000000},
    };
    for (const auto& c : cases) {
        double number;
        // Copying the bytes gives the double exactly these bits; a cast would convert the
        // integer's value instead.
        std::memcpy(&number, &c.bits, sizeof number);
        SCOPED_TRACE(c.name);
        const Json value(number);
        // The checks run on a copy because copying and destroying are what touch the reference
        // count: a number mistaken for a block would make them follow its bits as an address.
        const Json copy = value;
        EXPECT_EQ(copy.type(), Json::NUMBER);
        EXPECT_TRUE(copy.string_value().empty());
        EXPECT_TRUE(copy.array_items().empty());
        EXPECT_TRUE(copy.object_items().empty());
        EXPECT_FALSE(copy.bool_value());
        // Only the fact of being not-a-number is checked, not the bits, since every NaN is stored
        // as one and the same pattern.
        if (std::isnan(number)) {
            EXPECT_TRUE(std::isnan(copy.number_value()));
            EXPECT_EQ(copy.int_value(), 0);
            EXPECT_EQ(copy.dump(), "null");
        } else {
            // Comparing bits is stricter than ==, which would accept 0.0 for the row "negative
            // zero".
            double back = copy.number_value();
            std::uint64_t backBits;
            std::memcpy(&backBits, &back, sizeof backBits);
            EXPECT_EQ(backBits, c.bits);
        }
    }
}

TEST(JsonTest, KindsAreReported) {
    EXPECT_EQ(Json().type(), Json::NUL);
    EXPECT_TRUE(Json(1).is_number());
    EXPECT_TRUE(Json(1.0).is_number());
    EXPECT_TRUE(Json(false).is_bool());
    EXPECT_TRUE(Json(std::string("s")).is_string());
    EXPECT_TRUE(Json(Json::array{}).is_array());
    EXPECT_TRUE(Json(Json::object{}).is_object());
    // Zero and the empty string are values of their own kind, distinct from null although they
    // equal the neutral values that null reads as.
    EXPECT_FALSE(Json(0).is_null());
    EXPECT_FALSE(Json("").is_null());
}

TEST(JsonTest, EqualityAndOrderFollowKindThenValue) {
    EXPECT_EQ(Json(3), Json(3.0));
    EXPECT_NE(Json(3), Json(3.5));
    EXPECT_NE(Json(NaN), Json(NaN));
    // The kind is compared before the value, so 0 and false differ although each is the neutral
    // value of its kind.
    EXPECT_NE(Json(0), Json(false));
    EXPECT_NE(Json(), Json(0));
    // Elements compare by the same rule as single values, so an array holding the int 1 equals one
    // holding the double 1.0.
    EXPECT_EQ(Json(Json::array{1, "a"}), Json(Json::array{1.0, "a"}));
    EXPECT_EQ(Json(Json::object{{"k", 1}}), parseOrFail("{\"k\": 1.0}"));
    EXPECT_NE(Json(Json::object{{"k", 1}}), Json(Json::object{{"l", 1}}));

    // Kinds order as null, number, boolean, string, array, object.
    const Json ascending[] = {Json(),          Json(-5),         Json(2),          Json(2.5),
                              Json(false),     Json(true),       Json(""),         Json("a"),
                              Json("b"),       Json(Json::array{}), Json(Json::array{1}), Json(Json::array{1, 0}),
                              Json(Json::array{2}), Json(Json::object{}), Json(Json::object{{"a", 1}}),
                              Json(Json::object{{"b", 0}})};
    // Only neighbours are compared, so a new value must go in at its place in the order. Arrays
    // compare element by element with a prefix first, [1] < [1, 0] < [2], and the numbers mix ints
    // and a double. The bound i + 1 keeps the last pair inside the array.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        SCOPED_TRACE(ascending[i].dump() + " < " + ascending[i + 1].dump());
        EXPECT_LT(ascending[i], ascending[i + 1]);
        EXPECT_FALSE(ascending[i + 1] < ascending[i]);
        EXPECT_LE(ascending[i], ascending[i]);
        EXPECT_GT(ascending[i + 1], ascending[i]);
        EXPECT_GE(ascending[i + 1], ascending[i + 1]);
    }
}

TEST(JsonTest, CopiesShareTheirStorage) {
    const Json original(Json::object{{"list", Json::array{"x", "y"}}});
    const Json copy = original;
    // Equal addresses show that one block is shared; comparing the contents would also pass for a
    // deep copy.
    EXPECT_EQ(&copy.object_items(), &original.object_items());
    EXPECT_EQ(&copy["list"].array_items(), &original["list"].array_items());
    EXPECT_EQ(&copy["list"][0].string_value(), &original["list"][0].string_value());
}

// Run with AddressSanitizer, a value released too early or twice fails here.
TEST(JsonTest, ValuesLiveWhileAnyCopyDoes) {
    // Declared outside the block so that it outlives outer. When outer is destroyed, the list
    // survives only through the count that member holds on it.
    Json member;
    {
        const Json outer = parseOrFail("{\"list\": [\"a long string beyond the small buffer\", [1, 2]]}");
        member = outer["list"];
    }
    EXPECT_EQ(member.dump(), "[\"a long string beyond the small buffer\", [1, 2]]");

    Json moved = member;
    // Moving hands the block over without touching its count and leaves the source null, which is
    // what keeps the source's destructor from giving up a reference it no longer has.
    Json target(std::move(moved));
    EXPECT_TRUE(moved.is_null());
    moved = std::move(target);
    EXPECT_TRUE(target.is_null());
    // Going through an alias makes the next line a self-assignment. The assignment copies first
    // and swaps afterwards, so the count rises before it falls and the block cannot be freed in
    // between.
    const Json& alias = moved;
    moved = alias;
    EXPECT_EQ(moved, member);
    moved = Json("another");
    // By now moved holds another string and target is null, so member is the last owner and this
    // assignment frees the list.
    member = 5;
    EXPECT_EQ(moved.dump() + member.dump(), "\"another\"5");
}

// Copies count their block from any thread; TSan sees the count, ASan a
// block freed while copies remain.
TEST(JsonTest, CopiesOnManyThreadsKeepTheValue) {
    const Json value(Json::array{Json::object{{"k", "a string beyond the small buffer"}}, Json::array{1, 2}});
    const std::string text = value.dump();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Capturing by reference is sound because the threads are joined below, before value goes
        // out of scope.
        threads.emplace_back([&value] {
            std::vector<Json> copies;
            // Each round takes one reference to the outer array and one to an element, in turn the
            // object and the inner array, so all four threads change the same counts at once. The
            // 4000 copies of a thread are released together when its lambda returns.
            for (int i = 0; i < 2000; ++i) {
                copies.push_back(value);
                copies.push_back(value[i % 2]);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Had the counts lost an update, the blocks could be gone by now; reading the value again goes
    // through all of them.
    EXPECT_EQ(value.dump(), text);
}

TEST(JsonTest, ParsesValidTexts) {
    // An integer of at most nine characters becomes an int, so "-12345678" still does and
    // "2147483648" with its ten goes the way of the doubles. Out of range, digits before the point
    // plus exponent decide: "100e307" gives 3 + 307 = 310, above zero and so infinity; "1000e-330"
    // gives 4 - 330 = -326 and so zero. "0.001e311" has a large exponent but is 1e308, within
    // range, and must be read normally.
    const struct {
        const char* text;
        Json expected;
    } cases[] = {
        {"0", Json(0)},
        {" \t\r\n-12 \n", Json(-12)},
        {"123456789", Json(123456789)},
        {"-12345678", Json(-12345678)},
        {"2147483648", Json(2147483648.0)},
        {"12345678901234567890", Json(12345678901234567890.0)},
        {"1.5", Json(1.5)},
        {"-0.25e+2", Json(-25.0)},
        {"1E-2", Json(0.01)},
        {"1e400", Json(Infinity)},
        {"100e307", Json(Infinity)},
        {"-1e400", Json(-Infinity)},
        {"1e-400", Json(0.0)},
        {"1000e-330", Json(0.0)},
        {"0.001e311", Json(1e308)},
        {"4.9406564584124654e-324", Json(std::numeric_limits<double>::denorm_min())},
        {"true", Json(true)},
        {"false", Json(false)},
        {"null", Json()},
        {"\"\"", Json("")},
        {"\"a\\\"\\\\\\/\\b\\f\\n\\r\\t\"", Json("a\"\\/\b\f\n\r\t")},
        {"\"\\u00e9\\u00E9\"", Json("\xC3\xA9\xC3\xA9")},
        {"\"\\u0000\"", Json(std::string("\0", 1))},
        {"\"\\u2028\"", Json("\xE2\x80\xA8")},
        {"\"\\ud83d\\ude00\"", Json("\xF0\x9F\x98\x80")},
        // Lone surrogates cannot be UTF-8: each becomes U+FFFD.
        {"\"\\ud800\"", Json("\xEF\xBF\xBD")},
        {"\"\\udc00\\ud800\"", Json("\xEF\xBF\xBD\xEF\xBF\xBD")},
        {"\"\\ud800x\"", Json("\xEF\xBF\xBDx")},
        {"\"\\ud800\\u0041\"", Json("\xEF\xBF\xBD" "A")},
        {"\"\xC3\xA9\x7f\"", Json("\xC3\xA9\x7f")},
        {"[]", Json(Json::array{})},
        {"[ 1 , [ ] , { } ]", Json(Json::array{1, Json::array{}, Json::object{}})},
        // Elements of nested arrays must each land in their own array.
        {"[1, [2, [3, 4], 5], [], [[6]], {\"a\": [7, 8]}, 9]",
         Json(Json::array{1, Json::array{2, Json::array{3, 4}, 5}, Json::array{}, Json::array{Json(Json::array{6})},
                          Json::object{{"a", Json::array{7, 8}}}, 9})},
        {"\"plain then \\u00e9scaped\"", Json("plain then \xC3\xA9scaped")},
        {"{\"a\": 1, \"a\": 2}", Json(Json::object{{"a", 2}})},
        {"{\"\": {\"x\": [true]}}", Json(Json::object{{"", Json::object{{"x", Json::array{true}}}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Json value = parseOrFail(c.text);
        // Both checks are needed. An infinity is written as "null", so only the comparison tells
        // it from a null value; a zero with the wrong sign compares equal, and only the text shows
        // it.
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(value.dump(), c.expected.dump());
    }
    // Short integers stay ints: "-0" has no sign left, "-0.0" keeps it.
    EXPECT_EQ(parseOrFail("-0").dump(), "0");
    // The point takes the literal past the int branch to from_chars, which keeps the sign. "-0"
    // has neither point nor exponent, so it becomes the int 0.
    EXPECT_EQ(parseOrFail("-0.0").dump(), "-0");
    // Found by the fuzz target, which first expected each round to keep the
    // text, then the value: neither -0 nor a value past the finite range does.
    EXPECT_EQ(parseOrFail("-0e0//", JsonParse::COMMENTS).dump(), "-0");
    EXPECT_EQ(parseOrFail("7e774").dump(), "null");
    // The outermost value has depth 0; 200 levels may stand inside it.
    EXPECT_EQ(parseOrFail(nested(201)).dump(), nested(201));
}

TEST(JsonTest, ParseFailuresDescribeTheFirstFault) {
    const struct {
        // A std::string rather than a pointer, because one row is a single NUL byte, which must
        // reach the parser as input and be reported as "(0)".
        std::string text;
        JsonParse strategy;
        // Bytes outside printable ASCII appear only as their signed code: 0xC3 is 195, so 195 -
        // 256 = -61. A number that breaks off at the end of the text reports "(0)", as peek()
        // gives NUL there. After a comma an array tries to parse a value, hence "expected value"
        // for "[1,]", while an object insists on a quote. Literals quote as many bytes as the
        // expected word has, or what is left of the text.
        std::string error;
    } cases[] = {
        {"{}x", JsonParse::STANDARD, "unexpected trailing 'x' (120)"},
        {"1 2", JsonParse::STANDARD, "unexpected trailing '2' (50)"},
        {"", JsonParse::STANDARD, "unexpected end of input"},
        {" \n ", JsonParse::STANDARD, "unexpected end of input"},
        {"[", JsonParse::STANDARD, "unexpected end of input"},
        {"[1,", JsonParse::STANDARD, "unexpected end of input"},
        {"{\"a\":", JsonParse::STANDARD, "unexpected end of input"},
        {"[1,]", JsonParse::STANDARD, "expected value, got ']' (93)"},
        {"]", JsonParse::STANDARD, "expected value, got ']' (93)"},
        {"\xC3\xA9", JsonParse::STANDARD, "expected value, got (-61)"},
        {std::string("\0", 1), JsonParse::STANDARD, "expected value, got (0)"},
        {"[1 2]", JsonParse::STANDARD, "expected ',' in list, got '2' (50)"},
        {"{1: 2}", JsonParse::STANDARD, "expected '\"' in object, got '1' (49)"},
        {"{\"a\" 1}", JsonParse::STANDARD, "expected ':' in object, got '1' (49)"},
        {"{\"a\": 1 \"b\": 2}", JsonParse::STANDARD, "expected ',' in object, got '\"' (34)"},
        {"{\"a\": 1,}", JsonParse::STANDARD, "expected '\"' in object, got '}' (125)"},
        {"\"abc", JsonParse::STANDARD, "unexpected end of input in string"},
        {"\"abc\\", JsonParse::STANDARD, "unexpected end of input in string"},
        {"\"a\tb\"", JsonParse::STANDARD, "unescaped (9) in string"},
        {"\"\\x\"", JsonParse::STANDARD, "invalid escape character 'x' (120)"},
        {"\"\\u12g4\"", JsonParse::STANDARD, "bad \\u escape: 12g4"},
        {"\"\\u12", JsonParse::STANDARD, "bad \\u escape: 12"},
        {"01", JsonParse::STANDARD, "leading 0s not permitted in numbers"},
        {"-", JsonParse::STANDARD, "invalid (0) in number"},
        {"-a", JsonParse::STANDARD, "invalid 'a' (97) in number"},
        {"1.", JsonParse::STANDARD, "at least one digit required in fractional part"},
        {"1.e5", JsonParse::STANDARD, "at least one digit required in fractional part"},
        {"1e", JsonParse::STANDARD, "at least one digit required in exponent"},
        {"1e+", JsonParse::STANDARD, "at least one digit required in exponent"},
        {"tru", JsonParse::STANDARD, "parse error: expected true, got tru"},
        {"fals3", JsonParse::STANDARD, "parse error: expected false, got fals3"},
        {"nil", JsonParse::STANDARD, "parse error: expected null, got nil"},
        {"// note\n1", JsonParse::STANDARD, "expected value, got '/' (47)"},
        {"1 /", JsonParse::COMMENTS, "unexpected end of input after start of comment"},
        {"1 /*", JsonParse::COMMENTS, "unexpected end of input inside multi-line comment"},
        {"1 /* x *", JsonParse::COMMENTS, "unexpected end of input inside multi-line comment"},
        {"1 /x", JsonParse::COMMENTS, "malformed comment"},
        {"[/**/", JsonParse::COMMENTS, "unexpected end of input"},
        {nested(202), JsonParse::STANDARD, "exceeded maximum nesting depth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from other text shows that the message replaces what was there and is not
        // appended to it.
        std::string error = "stale";
        const Json value = Json::parse(c.text, error, c.strategy);
        EXPECT_EQ(error, c.error);
        // This holds even where a complete value came before the fault, as in "{}x": nothing
        // parsed so far may leak out.
        EXPECT_TRUE(value.is_null());
    }
}

TEST(JsonTest, CommentsAreSkippedWhereWhitespaceMayStand) {
    const std::string text =
        "/* head */ { // line\n"
        "  \"a\" /* x */ : /**/ [1, // one\n"
        "  /* y */ 2 /***/ ] /* z */ , \"b\": \"// not a comment\" }\n"
        "// tail";
    const Json value = parseOrFail(text, JsonParse::COMMENTS);
    EXPECT_EQ(value, Json(Json::object{{"a", Json::array{1, 2}}, {"b", "// not a comment"}}));
    EXPECT_EQ(parseOrFail("1 // no line break at the end", JsonParse::COMMENTS), Json(1));
}

TEST(JsonTest, ParseClearsAnEarlierError) {
    std::string error = "earlier";
    EXPECT_EQ(Json::parse("[1]", error), Json(Json::array{1}));
    EXPECT_EQ(error, "");
    // A null pointer has a message of its own; read as an empty text it would give "unexpected end
    // of input" instead.
    EXPECT_TRUE(Json::parse(static_cast<const char*>(nullptr), error).is_null());
    EXPECT_EQ(error, "null input");
    // A failed call must not spoil the next one: the same string, still holding "null input", is
    // passed again.
    EXPECT_EQ(Json::parse("true", error), Json(true));
}

// Stored files hold the numbers as printf's "%.17g" in the "C" conventions
// writes them: the writer must give those bytes, compared here with
// snprintf itself on the doubles where formatting goes wrong most easily
// and on random bit patterns.
TEST(JsonTest, DoublesAreWrittenAsPrintfWritesThemWith17Digits) {
    // With 17 digits %g writes exponents from -4 to 16 in fixed form: 1e-4 and 1e16 have no
    // exponent in their text, 1e-5 and 1e17 do. 9007199254740993 is 2^53 + 1 and has no double of
    // its own, so the literal is already rounded when it gets here.
    std::vector<double> values = {
        0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 0.5, 4.35, 123.456, 100.0, 1234567.0, -1.5,
        // Where %g turns from fixed to exponent form, both ways.
        1e-5, 1e-4, 9.9999999999999995e-5, 1e-7, 1.5e-7, 1e16, 1e17, 9.9999999999999998e16, 1e21, 1e22, 1e100,
        // Large integers, exact and beyond 2^53.
        9007199254740992.0, 9007199254740993.0, 123456789012345678.0, 18446744073709551616.0,
        // Zeros, denormals and the ends of the range.
        0.0, -0.0, 5e-324, -5e-324, 2.2250738585072009e-308, 2.2250738585072014e-308,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
        static_cast<double>(0.1f), static_cast<double>(16777217.0f)};
    // The constant seed makes a run repeat the same values, so a failure can be reproduced.
    std::mt19937_64 random(20261217);
    // Without arguments the distribution covers the whole 64-bit range, so sign, exponent and
    // fraction all vary and very large and very small numbers are as common as ordinary ones.
    std::uniform_int_distribution<std::uint64_t> bits;
    while (values.size() < 20000) {
        const std::uint64_t pattern = bits(random);
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        // Infinities and NaNs are left out because snprintf writes them as words while the writer
        // gives null; the last line of the test covers them.
        if (std::isfinite(value)) values.push_back(value);
    }
    for (const double value : values) {
        // The longest text has 24 characters, a sign, 17 digits, a point and an exponent such as
        // e+308, and so needs 25 bytes with its terminator.
        char expected[32];
        // snprintf follows the current locale, so the comparison holds only while the decimal
        // separator is a point.
        std::snprintf(expected, sizeof expected, "%.17g", value);
        // ASSERT ends the test at the first difference, as one fault in the formatting could
        // otherwise report thousands of values.
        ASSERT_EQ(Json(value).dump(), expected);
    }
    EXPECT_EQ(Json(Json::array{NaN, Infinity, -Infinity}).dump(), "[null, null, null]");
}

TEST(JsonTest, DoublesSurviveTheTextExactly) {
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<std::uint64_t> bits;
    int checked = 0;
    while (checked < 2000) {
        const std::uint64_t pattern = bits(random);
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) continue;
        // Counted only after the check for finite values, so 2000 numbers really are compared.
        ++checked;
        const std::string text = Json(value).dump();
        const Json back = parseOrFail(text);
        // Seventeen significant digits identify a double uniquely, so exact equality is demanded
        // here and no tolerance is allowed.
        ASSERT_EQ(back.number_value(), value) << text;
        // The sign is checked on its own because == holds 0.0 and -0.0 equal.
        EXPECT_EQ(std::signbit(back.number_value()), std::signbit(value)) << text;
    }
}

// Cross-checks the parser against nlohmann-json on texts both must agree on:
// the same values for the texts it accepts, a failure for those it refuses.
TEST(JsonTest, AgreesWithAnIndependentParser) {
    // Rows must be texts on which both parsers follow the same rules. A lone surrogate escape, for
    // one, does not belong here: this parser turns it into U+FFFD, nlohmann-json refuses it.
    const struct {
        std::string text;
        bool comments;
    } cases[] = {
        {"{\"k\": [1, -2.5e3, \"s\\u00e9\\n\", true, false, null, {}], \"j\": {\"x\": 0.1}}", false},
        {"  [ [ [ ] ] , \"\\ud834\\udd1e\" ]  ", false},
        {"{\"a\": 1, \"a\": {\"b\": 2}}", false},
        {"123456789012", false},
        {"-0.000001", false},
        {"\"\xF0\x9F\x98\x80\"", false},
        {"/* c */ [1, // c\n 2]", true},
        {"{}x", false},
        {"[1,]", false},
        {"{\"a\":}", false},
        {"01", false},
        {"1.", false},
        {".5", false},
        {"+1", false},
        {"\"\t\"", false},
        {"'a'", false},
        {"[1 /* open", true},
        {"// c\n1", false},
        {"NaN", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const Json ours = Json::parse(c.text, error, c.comments ? JsonParse::COMMENTS : JsonParse::STANDARD);
        const bool accepted = nlohmann::json::accept(c.text, c.comments);
        // ASSERT, because going on after a disagreement would let nlohmann's parse below throw on
        // a text it refuses.
        ASSERT_EQ(error.empty(), accepted) << error;
        if (!accepted) continue;

        // A lambda has no name to call itself by, so it receives itself as its first argument and
        // passes it on for nested arrays and objects.
        const auto convert = [](const auto& self, const nlohmann::json& value) -> Json {
            switch (value.type()) {
                case nlohmann::json::value_t::boolean: return Json(value.get<bool>());
                case nlohmann::json::value_t::number_integer:
                case nlohmann::json::value_t::number_unsigned:
                // All numbers arrive as doubles, whichever way this parser stored them. That is
                // enough because Json compares numbers by value, and the integers in the rows are
                // small enough for a double to hold exactly.
                case nlohmann::json::value_t::number_float: return Json(value.get<double>());
                case nlohmann::json::value_t::string: return Json(value.get<std::string>());
                case nlohmann::json::value_t::array: {
                    Json::array items;
                    for (const auto& item : value) items.push_back(self(self, item));
                    return Json(std::move(items));
                }
                case nlohmann::json::value_t::object: {
                    Json::object members;
                    for (const auto& [key, item] : value.items()) members[key] = self(self, item);
                    return Json(std::move(members));
                }
                // Null ends up here.
                default: return Json();
            }
        };
        // The arguments after the text are no callback, exceptions on, and whether comments are
        // skipped, which has to match the strategy used above.
        EXPECT_EQ(ours, convert(convert, nlohmann::json::parse(c.text, nullptr, true, c.comments)));
    }
}

// Whatever locale the process sets, numbers are written and read in the "C"
// conventions.
class JsonGermanLocaleTest : public lumivor::testing::cGermanLocaleTest {};

TEST_F(JsonGermanLocaleTest, NumbersKeepTheClassicConventions) {
    char plain[32];
    std::snprintf(plain, sizeof plain, "%.1f", 1.5);
    // Proves that plain snprintf really writes a comma here; without it the checks below would
    // pass under any locale.
    ASSERT_STREQ(plain, "1,5") << "the German locale is not in effect, so this test proves nothing";

    // A writer that followed the locale would give "1,5", which inside an array reads as two
    // elements.
    EXPECT_EQ(Json(Json::array{1.5, 1234567}).dump(), "[1.5, 1234567]");
    // Reading by the locale would stop at the point in 2.25. The double from "1e3" equals the int
    // 1000 because numbers compare by value.
    EXPECT_EQ(parseOrFail("[2.25, 1e3]"), Json(Json::array{2.25, 1000}));
}
