#include "host/text/utf.h"

#include <gtest/gtest.h>

#include <string>

// The substitution itself is tabled beside cString's array form
// (core/text/tests/Utf8ConversionTest.cpp); these are the parts callers that refuse
// ill-formed text, or build text a code point at a time, rely on.

TEST(utfTest, WellFormedOnlyWithoutASubstitution) {
    struct sCase {
        const char* name;
        std::string bytes;
        bool wellFormed;
    };
    const sCase cases[] = {
        {"empty", "", true},
        {"mix up to the largest code point", "a\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF", true},
        {"U+FFFD itself", "\xEF\xBF\xBD", true},
        {"NUL", std::string("\0", 1), true},
        {"stray continuation", "\x80", false},
        {"overlong", "\xC0\xAF", false},
        {"encoded surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"truncated at the end", "a\xE2\x82", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::isWellFormed(c.bytes), c.wellFormed);
        if (c.wellFormed) {
            EXPECT_EQ(host::utf16ToUtf8(host::utf8ToUtf16(c.bytes)), c.bytes);
        }
    }
    EXPECT_TRUE(host::isWellFormed(std::u16string_view(u"a\U0001F600\uFFFD")));
    EXPECT_FALSE(host::isWellFormed(std::u16string_view(u"a\xD83D")));
    EXPECT_FALSE(host::isWellFormed(std::u16string_view(u"\xDE00\xD83D")));
}

TEST(utfTest, LengthsMatchWhatIsWritten) {
    const std::string bytes = "a\xF0\x9F\x98\x80\xE2\x82";  // the last two bytes make one U+FFFD
    ASSERT_EQ(host::utf16Length(bytes), 4u);
    char16_t units[5] = {0, 0, 0, 0, u'#'};
    EXPECT_EQ(host::convertUtf8(bytes, units), units + 4);
    EXPECT_EQ(std::u16string_view(units, 4), u"a\U0001F600\uFFFD");
    EXPECT_EQ(units[4], u'#');

    const std::u16string wide = u"\xD83D\U0001F600";
    ASSERT_EQ(host::utf8Length(wide), 7u);
    EXPECT_EQ(host::utf16ToUtf8(wide), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

TEST(utfTest, AppendsOneCodePointOrTheReplacement) {
    struct sCase {
        char32_t codePoint;
        std::string expected;
    };
    const sCase cases[] = {
        {U'A', "A"},
        {0x7FF, "\xDF\xBF"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        std::string out = "x";
        host::appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, "x" + c.expected);
    }
}
