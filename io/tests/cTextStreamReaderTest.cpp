/*
 * Checks how a text reader splits a stream into tokens, numbers and delimited strings while
 * keeping count of lines and of its place in the stream. The reader works on a window of 4,096
 * bytes, so several inputs are longer than that and make it refill in the middle of a token or
 * line. Token tests drain the reader through tokensOf and compare the whole list; the others mix
 * the typed reads, which share one position, so the order of the calls matters. Wrong or
 * out-of-range input must raise an exception that names the token and its line.
 */
#include "io/cTextStreamReader.h"

#include "io/tests/ArchiveTestSupport.h"

#include "core/cExceptionBase.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using zemCore::cExceptionBase;
using zemIO::cTextStreamReader;
using zemIO::TextTokenType;
using zemTest::streamOf;

// The part of a reader's token that the tables compare. The line number is left out here and has
// its own test.
struct sToken {
    TextTokenType type;
    std::string text;
    bool operator==(const sToken&) const = default;
};

// googletest finds this overload through the namespace of sToken, so it has to stand beside the
// type; failures then show the kind's number and the text.
void PrintTo(const sToken& token, std::ostream* out) {
    *out << static_cast<int>(token.type) << ":'" << token.text << "'";
}

// Reads until the End token, which is not part of the result. The check on its text is an EXPECT
// because an ASSERT can only be used in functions that return void.
std::vector<sToken> tokensOf(const std::string& text) {
    cTextStreamReader reader(streamOf(text));
    std::vector<sToken> tokens;
    for (;;) {
        const auto token = reader.nextToken();
        if (token.type == TextTokenType::End) {
            EXPECT_TRUE(token.text.isEmpty());
            return tokens;
        }
        tokens.push_back({token.type, token.text.toStdString()});
    }
}

constexpr auto Integer = TextTokenType::Integer;
constexpr auto Floating = TextTokenType::FloatingPoint;
constexpr auto Word = TextTokenType::Word;
constexpr auto Symbol = TextTokenType::Symbol;

struct sTokenCase {
    std::string text;
    std::vector<sToken> tokens;
};

// Cuts the text at 40 characters, since the window cases begin with thousands of blanks that would
// bury the rest of a message.
void PrintTo(const sTokenCase& item, std::ostream* out) {
    *out << testing::PrintToString(item.text.substr(0, 40)) << (item.text.size() > 40 ? "..." : "");
}

class cTextStreamReaderTokenTest : public testing::TestWithParam<sTokenCase> {};

// A number takes the longest run that still forms one, and the rest starts a new token: "1.2.3"
// gives "1.2" and ".3". A sign belongs to a number only if the number follows directly, so "- 5"
// is a symbol and an integer. To refuse "1e+x" the reader must look past both 'e' and '+' and then
// give them back as tokens of their own. Bytes beyond ASCII belong to words.
TEST_P(cTextStreamReaderTokenTest, SplitsTheTextIntoTokens) {
    EXPECT_EQ(tokensOf(GetParam().text), GetParam().tokens);
}

// In the window cases the blanks decide where the break falls. After 4,094 of them "-1" fills the
// window and ".5e3" comes from the next; after 4,095 only the "1" fits, so the exponent is looked
// up across the break. The word of 5,004 characters is longer than a window itself, so its text
// must be gathered over more than one refill.
INSTANTIATE_TEST_SUITE_P(
    Cases, cTextStreamReaderTokenTest,
    testing::Values(
        sTokenCase{"", {}}, sTokenCase{" \t\r\n\v\f ", {}}, sTokenCase{"42", {{Integer, "42"}}},
        sTokenCase{"-7 +3 007", {{Integer, "-7"}, {Integer, "+3"}, {Integer, "007"}}},
        sTokenCase{"3.25 .5 -.5 2. 1e5 1E-3 6.02e+23",
                   {{Floating, "3.25"},
                    {Floating, ".5"},
                    {Floating, "-.5"},
                    {Floating, "2."},
                    {Floating, "1e5"},
                    {Floating, "1E-3"},
                    {Floating, "6.02e+23"}}},
        // An exponent mark without digits after it is not part of the number.
        sTokenCase{"1e", {{Integer, "1"}, {Word, "e"}}},
        sTokenCase{"1e+x", {{Integer, "1"}, {Word, "e"}, {Symbol, "+"}, {Word, "x"}}},
        sTokenCase{"- 5 . +", {{Symbol, "-"}, {Integer, "5"}, {Symbol, "."}, {Symbol, "+"}}},
        sTokenCase{"1.2.3", {{Floating, "1.2"}, {Floating, ".3"}}},
        sTokenCase{"12abc", {{Integer, "12"}, {Word, "abc"}}},
        sTokenCase{"abc_1 _x", {{Word, "abc_1"}, {Word, "_x"}}},
        sTokenCase{"(1,-0.5,0)",
                   {{Symbol, "("},
                    {Integer, "1"},
                    {Symbol, ","},
                    {Floating, "-0.5"},
                    {Symbol, ","},
                    {Integer, "0"},
                    {Symbol, ")"}}},
        sTokenCase{"type:short", {{Word, "type"}, {Symbol, ":"}, {Word, "short"}}},
        sTokenCase{"\xc3\xbcn\xc3\xaf 2", {{Word, "\xc3\xbcn\xc3\xaf"}, {Integer, "2"}}},
        // Tokens that straddle the end of the 4,096-byte window.
        sTokenCase{std::string(4094, ' ') + "-1.5e3 x", {{Floating, "-1.5e3"}, {Word, "x"}}},
        sTokenCase{std::string(4095, ' ') + "1e+5", {{Floating, "1e+5"}}},
        sTokenCase{std::string(4093, ' ') + "word" + std::string(5000, 'z'),
                   {{Word, "word" + std::string(5000, 'z')}}}));

TEST(cTextStreamReaderTest, CountsLinesForEveryToken) {
    cTextStreamReader reader(streamOf("a\nb\r\n\nc"));
    std::vector<int> lines;
    for (auto token = reader.nextToken(); token.type != TextTokenType::End; token = reader.nextToken())
        lines.push_back(token.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(reader.getLineNumber(), 4);
}

TEST(cTextStreamReaderTest, ReadsNumbersInTheCConventions) {
    cTextStreamReader reader(streamOf("12 -9223372036854775808 +4 2.5 -1e-2 7"));
    EXPECT_EQ(reader.readInteger(), 12);
    // The sign must be taken in together with the digits, because 9223372036854775808 by itself is
    // one more than the largest int64.
    EXPECT_EQ(reader.readInteger(), INT64_MIN);
    EXPECT_EQ(reader.readInteger(), 4);
    EXPECT_EQ(reader.readDouble(), 2.5);
    // An exact comparison, so the reader must round to the same double as the compiler does for
    // the literal.
    EXPECT_EQ(reader.readDouble(), -0.01);
    // readDouble also accepts an Integer token, whereas readInteger refuses a floating point one.
    EXPECT_EQ(reader.readDouble(), 7.0);
}

// Numbers of the right kind but out of range, such as 99999999999999999999 or 1e400, fail with the
// same message as a wrong kind; they are not clamped. At the end of the text the token is empty.
// The line is the one on which the token stands, after the skipped blank lines: 3 for "\n\n1.5".
TEST(cTextStreamReaderTest, FailuresNameTheTokenTheExpectedKindAndTheLine) {
    const struct {
        const char* text;
        std::function<void(cTextStreamReader&)> read;
        const char* message;
    } cases[] = {
        {"abc", [](auto& r) { r.readInteger(); }, "Parsing encountered token 'abc', expected 'Integer'at line # 1."},
        {"\n\n1.5", [](auto& r) { r.readInteger(); }, "Parsing encountered token '1.5', expected 'Integer'at line # 3."},
        {"  ", [](auto& r) { r.readInteger(); }, "Parsing encountered token '', expected 'Integer'at line # 1."},
        {"99999999999999999999", [](auto& r) { r.readInteger(); },
         "Parsing encountered token '99999999999999999999', expected 'Integer'at line # 1."},
        {"x\n(", [](auto& r) { r.readDouble(); }, "Parsing encountered token 'x', expected 'Floating point'at line # 1."},
        {"1e400", [](auto& r) { r.readDouble(); },
         "Parsing encountered token '1e400', expected 'Floating point'at line # 1."},
        {"\n [", [](auto& r) { r.expectChar('('); }, "Parsing encountered token '[', expected '('at line # 2."},
        {"", [](auto& r) { r.expectChar(')'); }, "Parsing encountered token '', expected ')'at line # 1."},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.text);
        cTextStreamReader reader(streamOf(item.text));
        try {
            item.read(reader);
            ADD_FAILURE() << "no failure";
        } catch (const cExceptionBase& failure) {
            EXPECT_EQ(failure.message.toStdString(), item.message);
        }
    }
}

TEST(cTextStreamReaderTest, ReadsDelimitedStringsWithoutTheirOuterBlanks) {
    cTextStreamReader reader(streamOf("type: unsigned short \r\n  space directions  :(1,0,0)\nempty:\nlast"));
    EXPECT_EQ(reader.readString(':'), "type");
    // The carriage return before the delimiter goes as an outer blank, so files with either line
    // end give the same value.
    EXPECT_EQ(reader.readString('\n'), "unsigned short");
    // readString has consumed its delimiter, so the count already stands on the next line.
    EXPECT_EQ(reader.getLineNumber(), 2);
    EXPECT_EQ(reader.readString(':'), "space directions");
    reader.expectChar('(');
    EXPECT_EQ(reader.readDouble(), 1.0);
    reader.expectChar(',');
    EXPECT_EQ(reader.readInteger(), 0);
    reader.expectChar(',');
    EXPECT_EQ(reader.readInteger(), 0);
    reader.expectChar(')');
    // expectChar skips blanks before other characters, but a line end that is itself expected must
    // not be skipped as one.
    reader.expectChar('\n');
    EXPECT_EQ(reader.readString(':'), "empty");
    // An empty value does not reach into the next line.
    EXPECT_EQ(reader.readString('\n'), "");
    EXPECT_EQ(reader.getLineNumber(), 4);
    // The end of the text closes a string as a delimiter would; a further call then gives an empty
    // string, not a failure.
    EXPECT_EQ(reader.readString('\n'), "last");
    EXPECT_EQ(reader.getCurrentChar(), -1);
    EXPECT_EQ(reader.readString('\n'), "");
}

TEST(cTextStreamReaderTest, WindowOffsetAndIndexLocateTheDataAfterTheText) {
    // A header longer than the window, read from the stream's position
    // after a magic line; the binary data begins right after the blank line.
    const std::string magic = "NRRD0004\n";
    const std::string header = "# " + std::string(5000, 'c') + "\nsizes: 2 3 4\n\n";
    const std::string data = "\x1f\x8b\x08rest";
    const auto stream = streamOf(magic + header + data);
    // The reader takes its starting offset from the stream's position, so the stream is moved past
    // the nine bytes of the magic line before the reader is made.
    ASSERT_EQ(stream->setPosition(static_cast<std::int64_t>(magic.size())), 9);
    cTextStreamReader reader(stream);
    EXPECT_EQ(reader.getWindowOffset(), 9);
    ASSERT_EQ(reader.getCurrentChar(), '#');
    reader.readString('\n');
    EXPECT_EQ(reader.readString(':'), "sizes");
    EXPECT_EQ(reader.readInteger(), 2);
    EXPECT_EQ(reader.readInteger(), 3);
    EXPECT_EQ(reader.readInteger(), 4);
    // Finishes the sizes line; skipWhitespace then takes the blank line and stops at the data,
    // whose first byte, 0x1f, is no whitespace.
    reader.readString('\n');
    reader.skipWhitespace();
    ASSERT_EQ(reader.getCurrentChar(), 0x1f);
    // The offset tells where the window begins in the stream and the index the place within it;
    // only the sum is a stream position. Here it must be 9 + 5,017 = 5,026, although the reader
    // has fetched bytes beyond that point.
    const std::int64_t dataOffset = reader.getWindowOffset() + static_cast<std::int64_t>(reader.getWindowIndex());
    EXPECT_EQ(dataOffset, static_cast<std::int64_t>(magic.size() + header.size()));
    EXPECT_EQ(reader.getLineNumber(), 4);
}

// A null stream is a valid argument and behaves like a stream that is already at its end.
TEST(cTextStreamReaderTest, NullStreamReadsAsEmptyText) {
    cTextStreamReader reader(nullptr);
    EXPECT_EQ(reader.nextToken().type, TextTokenType::End);
    EXPECT_EQ(reader.getCurrentChar(), -1);
    EXPECT_EQ(reader.readString('\n'), "");
}

}  // namespace
