/*
 * Checks the helpers for single UTF-16 units and NUL-terminated UTF-16 text: case mapping, number
 * reading, length and the span up to a delimiter. Case mapping works unit by unit, so a unit
 * without a single-unit counterpart has to come back unchanged. The number reader is held to the C
 * runtime's rules for spaces, signs, trailing text and overflow.
 */
#include "core/text/WideChar.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace zemCore;

// Pairs from the Unicode character database's simple case mappings.
TEST(WideCharTest, CaseTableCoversEuropeanScripts) {
    struct sPair {
        const char* script;
        char16_t upper;
        char16_t lower;
    };
    const sPair pairs[] = {
        {"ASCII", u'A', u'a'},           {"ASCII", u'Z', u'z'},
        {"Latin-1", u'\u00C0', u'\u00E0'}, {"Latin-1", u'\u00DE', u'\u00FE'},
        {"Latin Extended-A", u'\u0104', u'\u0105'}, {"Latin Extended-A", u'\u0141', u'\u0142'},
        {"Latin Extended-A", u'\u017D', u'\u017E'},
        {"Greek", u'\u0391', u'\u03B1'},  {"Greek", u'\u03A3', u'\u03C3'}, {"Greek", u'\u0386', u'\u03AC'},
        {"Cyrillic", u'\u0410', u'\u0430'}, {"Cyrillic", u'\u042F', u'\u044F'}, {"Cyrillic", u'\u0401', u'\u0451'},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.script) + " U+" + std::to_string(static_cast<int>(p.upper)));
        EXPECT_EQ(toLowerUnit(p.upper), p.lower);
        EXPECT_EQ(toUpperUnit(p.lower), p.upper);
        EXPECT_EQ(toLowerUnit(p.lower), p.lower);
        EXPECT_EQ(toUpperUnit(p.upper), p.upper);
    }
}

TEST(WideCharTest, UnitsWithoutOneToOneMappingStay) {
    // Sharp s has only a full upper-case mapping ("SS"); digits, punctuation,
    // CJK and surrogates have none.
    for (const char16_t unit : {u'\u00DF', u'1', u'!', u'\u4E2D', u'\xD83D', u'\xDE00', u'\0'}) {
        SCOPED_TRACE(static_cast<int>(unit));
        EXPECT_EQ(toLowerUnit(unit), unit);
        EXPECT_EQ(toUpperUnit(unit), unit);
    }
    // Final sigma lower-cases to itself and upper-cases to capital sigma.
    EXPECT_EQ(toUpperUnit(u'\u03C2'), u'\u03A3');
}

TEST(WideCharTest, WideToIntReadsLikeTheCRuntime) {
    struct sCase {
        std::u16string text;
        int expected;
    };
    // Reading stops at the first unit that is no digit, so " 42abc" is 42, and a space after the
    // sign leaves no digits and gives 0. Values past the int range stop at its ends: 2147483648
    // gives INT_MAX. The no-break space U+00A0 does not count as leading space.
    const sCase cases[] = {
        {u"42", 42},           {u" 42abc", 42},         {u"\t\n\v\f\r 7", 7},   {u"-7", -7},
        {u"+5", 5},            {u"abc", 0},             {u"", 0},               {u"- 5", 0},
        {u"--5", 0},           {u"2147483647", INT_MAX}, {u"2147483648", INT_MAX},
        {u"-2147483648", INT_MIN}, {u"-99999999999999999999", INT_MIN}, {u"99999999999999999999", INT_MAX},
        {u"\u00A012", 0},       {u"007", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(wideToInt(c.text.c_str()), c.expected);
    }
}

TEST(WideCharTest, LengthAndSpanToDelimiter) {
    EXPECT_EQ(wideLength(u""), 0u);
    // Lengths count units, not characters: U+1F600 takes two, so the result is 4.
    EXPECT_EQ(wideLength(u"ab\U0001F600"), 4u);
    // The first delimiter met ends the span, whatever their order in the list; with none in the
    // text the span is the whole length.
    EXPECT_EQ(wideSpanToAny(u"key=value;x", u";="), 3u);
    EXPECT_EQ(wideSpanToAny(u"plain", u";="), 5u);
    EXPECT_EQ(wideSpanToAny(u";x", u";"), 0u);
    EXPECT_EQ(wideSpanToAny(u"abc", u""), 3u);
}
