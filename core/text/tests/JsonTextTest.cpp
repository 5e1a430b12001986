/*
 * Fixes the layout of the pretty JSON writer and the behaviour of parseJson. The writer is checked
 * against exact texts, then by parsing its output back to an equal value, which ties the two
 * halves together. The parser is checked for comments, conversion from UTF-16 to UTF-8, empty
 * input and the message carried by its exception.
 */
#include "core/text/JsonText.h"

#include "core/cExceptionBase.h"
#include "host/testing/JsonTestSupport.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using json11::Json;
using zemCore::cExceptionBase;
using zemCore::cString;
using zemCore::dumpJSONPretty;
using zemCore::parseJson;

TEST(JsonTextTest, PrettyWriterLaysOutValuesOnLines) {
    // An array of numbers alone stays on one line, while any other element puts each on its own
    // line. Infinity has no JSON form and becomes null; 0.1f is widened to double, hence the 17
    // digits. Keys come in byte order, so "A" (65) precedes "a" (97).
    const struct {
        const char* name;
        Json value;
        std::string expected;
    } cases[] = {
        {"empty array", Json(Json::array{}), "[]"},
        {"empty object", Json(Json::object{}), "{\n\n}"},
        {"numbers stay on one line", Json(Json::array{1, 2.5}), "[1, 2.5]"},
        {"non-finite numbers", Json(Json::array{std::numeric_limits<double>::infinity(), 0.1f}),
         "[null, 0.10000000149011612]"},
        {"mixed elements one a line", Json(Json::array{"x", 1}), "[\n  \"x\",\n  1\n]"},
        {"one member", Json(Json::object{{"a", Json::array{1, 2}}}), "{\n  \"a\": [1, 2]\n}"},
        {"members in key order", Json(Json::object{{"b", true}, {"a", Json()}, {"A", "t\n"}}),
         "{\n  \"A\": \"t\\n\",\n  \"a\": null,\n  \"b\": true\n}"},
        {"nested objects",
         Json(Json::object{{"a", Json::object{{"b", Json::object{}}, {"c", Json::array{}}}}, {"d", 1}}),
         "{\n  \"a\": {\n    \"b\": {\n\n    },\n    \"c\": []\n  },\n  \"d\": 1\n}"},
        {"arrays in arrays", Json(Json::array{Json::array{1, 2}, Json::array{"x"}, Json::object{}}),
         "[\n  [1, 2],\n  [\n    \"x\"\n  ],\n  {\n\n  }\n]"},
        {"object in array in object", Json(Json::object{{"k", Json::array{Json::object{{"x", 1}}}}}),
         "{\n  \"k\": [\n    {\n      \"x\": 1\n    }\n  ]\n}"},
        {"scalar", Json("\xE2\x80\xA8"), "\"\\u2028\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dumpJSONPretty(c.value), c.expected);
    }
}

TEST(JsonTextTest, IndentationStateComesBackAsItWentIn) {
    const Json value(Json::object{{"a", Json::array{Json::array{1}, "x"}}, {"b", Json::object{}}});
    std::string out;
    std::int32_t indent = 4;
    std::int32_t step = 3;
    value.dumpIndented(out, indent, step);
    EXPECT_EQ(indent, 4);
    EXPECT_EQ(step, 3);
    // Starting at 4 with a step of 3, members have 7 spaces before them, array elements 10 and the
    // closing brace 4. The opening brace gets no indentation.
    EXPECT_EQ(out,
              "{\n       \"a\": [\n          [1],\n          \"x\"\n       ],\n       \"b\": {\n\n       }\n    }");
}

TEST(JsonTextTest, PrettyTextParsesBackToTheSameValue) {
    // Holds what a writer could lose: a widened float, a negative and a tiny number, non-ASCII
    // bytes, quotes and empty containers.
    const Json value(Json::object{{"pins", Json::array{Json::object{{"p", Json::array{0.1f, -2, 1e-300}}}}},
                                  {"name", "caf\xC3\xA9 \"q\""},
                                  {"empty", Json::object{}},
                                  {"none", Json::array{}}});
    EXPECT_EQ(parseJson(cString(dumpJSONPretty(value))), value);
}

TEST(JsonTextTest, ParseJsonReadsTextWithComments) {
    EXPECT_EQ(parseJson(cString(u"{\"a\": /* note */ [1, 2] // end\n}")),
              Json(Json::object{{"a", Json::array{1, 2}}}));
    // The literal is split before the e, which would otherwise be read as part of the hex escape
    // \x9F.
    EXPECT_EQ(parseJson(cString(u"\"gr\u00FC\u00DFe \U0001F600\"")), Json("gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80"));
}

TEST(JsonTextTest, ParseJsonOfEmptyTextIsNull) {
    // Empty text is no error, unlike the single space in the next test, which gives "unexpected
    // end of input".
    EXPECT_TRUE(parseJson(cString()).is_null());
    EXPECT_TRUE(parseJson(cString(u"")).is_null());
}

TEST(JsonTextTest, ParseJsonThrowsTheParserDescription) {
    // The number in brackets is the character's decimal code: 120 for x, 49 for 1.
    const struct {
        const char16_t* text;
        const char* message;
    } cases[] = {
        {u"{}x", "unexpected trailing 'x' (120)"},
        {u" ", "unexpected end of input"},
        {u"[1, 2", "unexpected end of input"},
        {u"{\"a\" 1}", "expected ':' in object, got '1' (49)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cString(c.text).toStdString());
        try {
            parseJson(cString(c.text));
            // Without this, a text that parses without throwing would pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const cExceptionBase& exception) {
            EXPECT_EQ(exception.message, cString(c.message));
        }
    }
}
