/*
 * Checks how strings are made from formats and numbers, and how integers are read back from them.
 * Most tests hand a table of sFormatCase rows to expectAll, which runs each conversion and
 * compares the result as UTF-16. The narrow format takes UTF-8 text and the wide one UTF-16, but
 * both follow the printf rules for numbers. The last test repeats the conversions under a German
 * locale, where the C library itself writes a decimal comma.
 */
#include "core/text/cString.h"

#include "testing/StringTestSupport.h"

#include "host/testing/cGermanLocaleTest.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <locale>
#include <string>

using zemCore::cString;
using zemTest::units;

namespace {

// The conversion is held as a function, so it runs inside expectAll under its own trace name and
// not while the table is being built.
struct sFormatCase {
    const char* name;
    std::function<cString()> make;
    std::u16string expected;
};

// EXPECT_EQ only records a failure, so one bad row does not keep the later ones from running. The
// rows may capture locals by reference because they are called before this returns.
void expectAll(std::initializer_list<sFormatCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(units(c.make()), c.expected);
    }
}

}  // namespace

TEST(cStringFormatTest, NarrowFormatReadsUtf8) {
    const cString word(u"\u00E9t\u00E9");
    // Both the format and its %s arguments are read as UTF-8: the bytes E2 82 AC become the single
    // unit U+20AC. 2.0005 rounds up to 2.001 because the nearest double lies slightly above the
    // half.
    expectAll({
        {"integer", [] { return cString::format("Unknown identifier %i.", 7); }, u"Unknown identifier 7."},
        {"utf8 argument", [] { return cString::format("%s", "\xC3\xA9"); }, u"\u00E9"},
        {"cString argument", [&] { return cString::format("[%s]", word.utf8()); }, u"[\u00E9t\u00E9]"},
        {"utf8 format", [] { return cString::format("\xE2\x82\xAC%d", 5); }, u"\u20AC5"},
        {"hresult", [] { return cString::format("HRESULT = %08X", 0x8007000Eu); }, u"HRESULT = 8007000E"},
        {"fixed", [] { return cString::format("%.3f", 2.0005); }, u"2.001"},
        {"general", [] { return cString::format("%.17g", 0.1); }, u"0.10000000000000001"},
        {"zero-padded", [] { return cString::format("%04d", 7); }, u"0007"},
        {"empty", [] { return cString::format("%s", ""); }, u""},
    });
}

TEST(cStringFormatTest, WideFormatConversions) {
    const cString abc(u"abc");
    // A typed null pointer, so that the %s case receives a null text; it must print as "(null)".
    const char16_t* nullText = nullptr;
    // Precision cuts a text before width pads it: 4 and 1 with "xyz" give three spaces and "x".
    // The short modifiers keep the low bits, so 300 becomes 300 - 256 = 44 and 70000 becomes 70000
    // - 65536 = 4464. 2.25 is exact in binary, and its tie at one decimal goes to the even digit,
    // 2.2. The size row needs a 64-bit size_t. The pointer row takes its expected text from the
    // narrow format, since the spelling of %p is up to the C library.
    expectAll({
        {"text between apostrophes",
         [&] { return cString::formatWide(u"Unexpected attribute '%s' encountered.", abc.wideChars()); },
         u"Unexpected attribute 'abc' encountered."},
        {"ls", [] { return cString::formatWide(u"%ls!", u"\u00E9\U0001F600"); }, u"\u00E9\U0001F600!"},
        {"text width", [] { return cString::formatWide(u"[%5s]", u"ab"); }, u"[   ab]"},
        {"text left", [] { return cString::formatWide(u"[%-5s]", u"ab"); }, u"[ab   ]"},
        {"text precision", [] { return cString::formatWide(u"[%.2s]", u"abcdef"); }, u"[ab]"},
        {"text star width and precision", [] { return cString::formatWide(u"[%*.*s]", 4, 1, u"xyz"); }, u"[   x]"},
        {"negative star width aligns left", [] { return cString::formatWide(u"[%*s]", -3, u"a"); }, u"[a  ]"},
        {"null text", [&] { return cString::formatWide(u"%s", nullText); }, u"(null)"},
        {"unit", [] { return cString::formatWide(u"%c%lc%3c", u'\u00E9', u'x', u'y'); }, u"\u00E9x  y"},
        {"percent", [] { return cString::formatWide(u"100%%"); }, u"100%"},
        {"non-ASCII format", [] { return cString::formatWide(u"\u03A3=%d \U0001F600", 3); }, u"\u03A3=3 \U0001F600"},
        {"signed flags", [] { return cString::formatWide(u"%+d|% d|%-4d|%04d", 5, 5, 5, -5); }, u"+5| 5|5   |-005"},
        {"star width", [] { return cString::formatWide(u"[%*d]", 4, 7); }, u"[   7]"},
        {"integer precision", [] { return cString::formatWide(u"%.3d", 7); }, u"007"},
        {"char and short", [] { return cString::formatWide(u"%hhd %hd", 300, 70000); }, u"44 4464"},
        {"long long", [] { return cString::formatWide(u"%lld", std::numeric_limits<long long>::min()); },
         u"-9223372036854775808"},
        {"size", [] { return cString::formatWide(u"%zu", std::numeric_limits<std::size_t>::max()); },
         u"18446744073709551615"},
        {"unsigned", [] { return cString::formatWide(u"%u", 4294967295u); }, u"4294967295"},
        {"hex", [] { return cString::formatWide(u"%x %X %#x %08X", 255u, 255u, 255u, 0xBEEFu); },
         u"ff FF 0xff 0000BEEF"},
        {"octal", [] { return cString::formatWide(u"%o %#o", 8u, 8u); }, u"10 010"},
        {"fixed", [] { return cString::formatWide(u"%.2f %F", 3.14159, 1.5); }, u"3.14 1.500000"},
        {"star precision", [] { return cString::formatWide(u"%.*f", 1, 2.25); }, u"2.2"},
        {"negative star precision means none", [] { return cString::formatWide(u"%.*f", -1, 2.25); }, u"2.250000"},
        {"exponent", [] { return cString::formatWide(u"%e %E", 12345.678, 0.00012); },
         u"1.234568e+04 1.200000E-04"},
        {"general", [] { return cString::formatWide(u"%g %G %.17g", 0.0001, 1e20, 0.1); },
         u"0.0001 1E+20 0.10000000000000001"},
        {"hex float", [] { return cString::formatWide(u"%a", 1.0); }, u"0x1p+0"},
        {"long double", [] { return cString::formatWide(u"%.1Lf", 2.25L); }, u"2.2"},
        {"pointer as the C library prints it",
         [] { return cString::formatWide(u"%p", reinterpret_cast<void*>(0x1234)); },
         units(cString::format("%p", reinterpret_cast<void*>(0x1234)))},
        {"empty format", [] { return cString::formatWide(u""); }, u""},
    });
}

TEST(cStringFormatTest, BadWideFormatGivesEmptyText) {
    int count = 0;
    // One bad conversion discards the whole result, including the plain text in front of it:
    // "abc%" gives nothing, not "abc".
    expectAll({
        {"unknown conversion", [] { return cString::formatWide(u"a%yb", 1); }, u""},
        {"lone percent at end", [] { return cString::formatWide(u"abc%"); }, u""},
        {"count conversion", [&] { return cString::formatWide(u"ab%n", &count); }, u""},
        {"narrow text modifier", [] { return cString::formatWide(u"%hs", "x"); }, u""},
        {"long double modifier on an integer", [] { return cString::formatWide(u"%Ld", 1); }, u""},
    });
    // A working %n would have stored 2 here, the length of "ab".
    EXPECT_EQ(count, 0);
}

TEST(cStringFormatTest, NumberConstructors) {
    // The second argument is the number of decimals, and a float without one gets six. -1.25 is an
    // exact tie and goes to the even digit, -1.2. Nine decimals of 0.1f end in 1 because the
    // float's own value is printed, not that of the double 0.1. The argument's type sets the width
    // of a negative hex number: -1 gives eight digits as an int and sixteen as a 64-bit integer.
    expectAll({
        {"double 2 decimals", [] { return cString(3.14159, 2); }, u"3.14"},
        {"double keeps zeros", [] { return cString(2.0, 3); }, u"2.000"},
        {"double 0 decimals", [] { return cString(2.7, 0); }, u"3"},
        {"double negative", [] { return cString(-1.25, 1); }, u"-1.2"},
        {"double large", [] { return cString(1e21, 1); }, u"1000000000000000000000.0"},
        {"float", [] { return cString(1.5f); }, u"1.500000"},
        {"float whole", [] { return cString(2.0f); }, u"2.000000"},
        {"float exact value", [] { return cString(0.1f, 9); }, u"0.100000001"},
        {"int", [] { return cString(-42); }, u"-42"},
        {"int minimum", [] { return cString(std::numeric_limits<std::int32_t>::min()); }, u"-2147483648"},
        {"unsigned maximum", [] { return cString(std::numeric_limits<std::uint32_t>::max()); }, u"4294967295"},
        {"64-bit maximum", [] { return cString(std::numeric_limits<std::uint64_t>::max()); },
         u"18446744073709551615"},
        {"hex", [] { return cString::toHex(255); }, u"0xFF"},
        {"hex zero", [] { return cString::toHex(0); }, u"0x0"},
        {"hex minus one", [] { return cString::toHex(-1); }, u"0xFFFFFFFF"},
        {"hex minimum", [] { return cString::toHex(std::numeric_limits<std::int32_t>::min()); }, u"0x80000000"},
        {"hex 64-bit minus one", [] { return cString::toHex(std::int64_t{-1}); }, u"0xFFFFFFFFFFFFFFFF"},
        {"hex 64-bit", [] { return cString::toHex(std::int64_t{0xABCDEF012}); }, u"0xABCDEF012"},
    });
}

TEST(cStringFormatTest, ReadingIntegers) {
    struct sCase {
        std::u16string text;
        // toInt and parseInt(false) are both expected to read decimal; parseInt(true) reads
        // hexadecimal.
        int toInt, decimal, hexadecimal;
    };
    // Leading blanks are skipped and reading stops at the first unit that is no digit of the base.
    // So " 42abc" is 42 in decimal but 0x42abc in hexadecimal, and "0x1A" is 0 in decimal because
    // it stops at the x. Text without digits gives 0, and a value too large stays at 2147483647
    // instead of wrapping.
    const sCase cases[] = {
        {u" 42abc", 42, 42, 0x42abc},
        {u"abc", 0, 0, 0xabc},
        {u"-7", -7, -7, -7},
        {u"ff", 0, 0, 255},
        {u"0x1A", 0, 0, 26},
        {u"zz", 0, 0, 0},
        {u"", 0, 0, 0},
        {u"\t12", 12, 12, 0x12},
        {u"99999999999", 2147483647, 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cString(c.text.c_str()).toStdString());
        const cString text(c.text.c_str());
        EXPECT_EQ(text.toInt(), c.toInt);
        EXPECT_EQ(text.parseInt(false), c.decimal);
        EXPECT_EQ(text.parseInt(true), c.hexadecimal);
    }
    // A string without storage reads as 0, like an empty one.
    EXPECT_EQ(cString().toInt(), 0);
    EXPECT_EQ(cString().parseInt(true), 0);
}

// Whatever locale the process sets, numbers keep the "C" conventions.
class cStringGermanLocaleTest : public lumivor::testing::cGermanLocaleTest {};

TEST_F(cStringGermanLocaleTest, NumbersKeepTheClassicConventions) {
    char plain[32];
    // The C library's own output must show the comma first. Without it the checks below would pass
    // under any locale, so the assertion ends the test.
    std::snprintf(plain, sizeof plain, "%.1f", 1.5);
    ASSERT_STREQ(plain, "1,5") << "the German locale is not in effect, so this test proves nothing";

    // The apostrophe flag asks for the locale's digit grouping. The "C" conventions have none, so
    // 1234567 stays unbroken.
    expectAll({
        {"format", [] { return cString::format("%.2f %g", 1234.5, 0.5); }, u"1234.50 0.5"},
        {"format grouping flag", [] { return cString::format("%'d", 1234567); }, u"1234567"},
        {"formatWide", [] { return cString::formatWide(u"%.2f %e", 1234.5, 0.5); }, u"1234.50 5.000000e-01"},
        {"double", [] { return cString(1234.5, 2); }, u"1234.50"},
        {"float", [] { return cString(0.5f); }, u"0.500000"},
        {"int", [] { return cString(1234567); }, u"1234567"},
        {"uint64", [] { return cString(std::uint64_t{1234567890123}); }, u"1234567890123"},
        {"hex", [] { return cString::toHex(48879); }, u"0xBEEF"},
    });
    // German groups thousands with a point, which would make this 1234. Reading must stop at the
    // point and give 1.
    EXPECT_EQ(cString(u"1.234").parseInt(false), 1);
}
