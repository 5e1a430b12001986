/*
 * Checks how cStringTokenizer cuts a text at single delimiter units, with and without handing out
 * the delimiters themselves, and that tokenize returns the pieces as a vector. The tokenizer moves
 * forward as it is read, so a test that drains it sees only empty tokens afterwards. Results are
 * turned into std::string before whole lists are compared.
 */
#include "core/text/cStringTokenizer.h"

#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zemCore::cString;
using zemCore::cStringTokenizer;

namespace {

// Takes the tokenizer by reference and leaves it used up, which the empty-token checks after the
// call depend on.
std::vector<std::string> allTokens(cStringTokenizer& tokenizer) {
    std::vector<std::string> tokens;
    while (tokenizer.hasMoreTokens()) tokens.push_back(tokenizer.nextToken().toStdString());
    return tokens;
}

std::vector<std::string> strings(const std::vector<cString>& texts) {
    std::vector<std::string> result;
    for (const auto& text : texts) result.push_back(text.toStdString());
    return result;
}

}  // namespace

TEST(cStringTokenizerTest, SplitsAtEveryDelimiterUnit) {
    struct sCase {
        const char* text;
        const char* delimiters;
        bool returnDelimiters;
        std::vector<std::string> tokens;
    };
    // Without returned delimiters a run of them yields no empty token: "a,,b" gives two tokens,
    // and ",,," none. With them each unit is a token of its own, so ",,," gives three. An empty
    // delimiter set leaves the text whole.
    const sCase cases[] = {
        {"a,,b", ",", false, {"a", "b"}},
        {"a,,b", ",", true, {"a", ",", ",", "b"}},
        {",a;b,", ",;", false, {"a", "b"}},
        {",a;b,", ",;", true, {",", "a", ";", "b", ","}},
        {"one two", "", false, {"one two"}},
        {"one two", "", true, {"one two"}},
        {",,,", ",", false, {}},
        {",,,", ",", true, {",", ",", ","}},
        {"", ",", false, {}},
        {"", ",", true, {}},
        {"x", ",", false, {"x"}},
        {"1.2.3", ".", false, {"1", "2", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at \"" << c.delimiters << '"'
                                        << (c.returnDelimiters ? " with delimiters" : ""));
        cStringTokenizer tokenizer(cString(c.text), cString(c.delimiters), c.returnDelimiters);
        EXPECT_EQ(allTokens(tokenizer), c.tokens);
        // Used up: only empty tokens follow.
        EXPECT_TRUE(tokenizer.nextToken().isEmpty());
        EXPECT_TRUE(tokenizer.nextToken().isEmpty());
    }
}

TEST(cStringTokenizerTest, NextTokenWithoutAskingGivesEmptyStringsAtTheEnd) {
    cStringTokenizer tokenizer(cString("a,,b,"), cString(","), false);
    EXPECT_EQ(tokenizer.nextToken(), "a");
    EXPECT_EQ(tokenizer.nextToken(), "b");
    // The text is not at its end here, as the last comma is still unread, yet no token is left.
    EXPECT_FALSE(tokenizer.hasMoreTokens());  // only delimiters remain
    EXPECT_TRUE(tokenizer.nextToken().isEmpty());
}

TEST(cStringTokenizerTest, SpanAndSkipMeasureFromAnIndex) {
    // Units by index: 0 and 1 are commas, 2 is a, 3 is b, 4 is the semicolon, 5 is c, and 6 is the
    // end of the text. A span counts units up to the next delimiter or the end, so it is 0 on a
    // delimiter and at index 6.
    const cStringTokenizer tokenizer(cString(",,ab;c"), cString(",;"), false);
    EXPECT_EQ(tokenizer.spanToDelimiter(0), 0);
    EXPECT_EQ(tokenizer.spanToDelimiter(2), 2);
    EXPECT_EQ(tokenizer.spanToDelimiter(5), 1);
    EXPECT_EQ(tokenizer.spanToDelimiter(6), 0);
    std::int32_t position = 0;
    // Returns how many delimiters it passed and moves the caller's position by as many; the
    // tokenizer itself is const.
    EXPECT_EQ(tokenizer.skipDelimiters(position), 2);
    EXPECT_EQ(position, 2);
    position = 4;
    EXPECT_EQ(tokenizer.skipDelimiters(position), 1);
    EXPECT_EQ(position, 5);
    position = 6;
    EXPECT_EQ(tokenizer.skipDelimiters(position), 0);
    EXPECT_EQ(position, 6);
}

TEST(cStringTokenizerTest, WorksOnCopiesOfItsTexts) {
    cString text("a b"), delimiters(" ");
    cStringTokenizer tokenizer(text, delimiters, false);
    // Were the new values seen, "changed" split at "a" would give "ch" and "nged".
    text = cString("changed");
    delimiters = cString("a");
    EXPECT_EQ(allTokens(tokenizer), (std::vector<std::string>{"a", "b"}));
}

TEST(cStringTokenizerTest, TokenizeKeepsDelimitersAsEntries) {
    EXPECT_EQ(strings(zemCore::tokenize(cString("a,,b"), cString(","))),
              (std::vector<std::string>{"a", ",", ",", "b"}));
    EXPECT_EQ(strings(zemCore::tokenize(cString("x=1;y"), cString("=;"))),
              (std::vector<std::string>{"x", "=", "1", ";", "y"}));
    EXPECT_TRUE(zemCore::tokenize(cString(), cString(",")).empty());
    // UTF-16 units, not bytes: a delimiter outside ASCII splits too.
    EXPECT_EQ(strings(zemCore::tokenize(cString(u"a\u00b7b"), cString(u"\u00b7"))),
              (std::vector<std::string>{"a", "\u00b7", "b"}));
}
