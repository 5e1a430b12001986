/*
 * Checks the conversions between UTF-8 and UTF-16 with well-formed, ill-formed and oversized
 * input. Both directions go through small helpers that also check the terminator and turn the
 * returned array and count into a string. Ill-formed input is expected to yield U+FFFD rather than
 * an error, so the tables compare whole results. The last tests cover the round trip of the scalar
 * values and the limit on lengths.
 */
#include "core/text/Utf8Conversion.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using zemCore::utf8ToWide;
using zemCore::wideToUTF8;

namespace {

std::u16string toWide(const std::string& bytes) {
    std::int32_t count = -1;
    const auto units = utf8ToWide(bytes.data(), static_cast<std::int32_t>(bytes.size()), &count);
    EXPECT_EQ(units[count], u'\0');
    // Built from pointer and count, so a NUL inside the text survives, as the "a\0b" case needs.
    return std::u16string(units.get(), static_cast<std::size_t>(count));
}

std::string toUtf8(const std::u16string& units) {
    std::int32_t count = -1;
    const auto bytes = wideToUTF8(units.data(), static_cast<std::int32_t>(units.size()), &count);
    EXPECT_EQ(bytes[count], '\0');
    return std::string(bytes.get(), static_cast<std::size_t>(count));
}

}  // namespace

// One U+FFFD per maximal ill-formed subpart, as the Unicode Standard's
// chapter 3 ("U+FFFD Substitution of Maximal Subparts") shows it.
TEST(Utf8ConversionTest, IllFormedUtf8BecomesReplacementCharacters) {
    struct sCase {
        const char* name;
        std::string bytes;
        std::u16string expected;
    };
    // A lead byte and the continuations that fit it count as one fault: E2 82 before A gives one
    // U+FFFD and keeps the A. After E0 the next byte must be A0 to BF, so in E0 80 AF each byte is
    // replaced on its own.
    const sCase cases[] = {
        {"well-formed mix", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u00E9\u20AC\U0001F600"},
        {"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"NUL byte is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
        {"two stray continuations", "\x80\xBF", u"\uFFFD\uFFFD"},
        {"invalid lead bytes", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong two-byte slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four-byte", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"encoded high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated two-byte at end", "a\xC3", u"a\uFFFD"},
        {"truncated three-byte at end", "a\xE2\x82", u"a\uFFFD"},
        {"truncated four-byte at end", "\xF0\x9F\x98", u"\uFFFD"},
        {"truncated three-byte before ASCII", "\xE2\x82" "A", u"\uFFFDA"},
        {"truncated sequence before a lead", "\xE2\x82\xC3\xA9", u"\uFFFD\u00E9"},
        {"standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toWide(c.bytes), c.expected);
    }
}

TEST(Utf8ConversionTest, LoneSurrogatesBecomeReplacementCharacters) {
    struct sCase {
        const char* name;
        std::u16string units;
        std::string expected;
    };
    // With two highs then a low, the first D83D has no partner and is replaced, while the second
    // pairs with DE00 to give U+1F600.
    const sCase cases[] = {
        {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high at end", u"a\xD83D", "a\xEF\xBF\xBD"},
        {"lone high before ASCII", u"\xD83D" u"a", "\xEF\xBF\xBD" "a"},
        {"lone low", u"\xDE00", "\xEF\xBF\xBD"},
        {"pair in reverse order", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"two highs then low", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"last BMP units", u"\uFFFF\uE000", "\xEF\xBF\xBF\xEE\x80\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toUtf8(c.units), c.expected);
    }
}

TEST(Utf8ConversionTest, EveryScalarValueRoundTrips) {
    std::u16string all;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        // Surrogates are not scalar values; a lone one would come back as U+FFFD and break the
        // comparison.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (c > 0xFFFF) {
            // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D and its low ten,
            // 0x200, give DE00.
            all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            all.push_back(static_cast<char16_t>(c));
        }
    }
    EXPECT_EQ(toWide(toUtf8(all)), all);
}

// A length past the 32-bit count throws instead of wrapping: 2^32 + 5 would
// become 5 and the copy would run past the array.
TEST(Utf8ConversionTest, LengthsPastTheCountThrowInsteadOfWrapping) {
    EXPECT_EQ(zemCore::checkedTextLength(0), 0);
    // One below INT32_MAX, so the length plus a terminator still fits the 32-bit count.
    EXPECT_EQ(zemCore::checkedTextLength(zemCore::kLongestText), INT32_MAX - 1);
    // The first value is one past the limit; cut to 32 bits, 2^31 would turn negative and
    // UINT64_MAX would become -1.
    for (const std::uint64_t length : {std::uint64_t{INT32_MAX}, std::uint64_t{1} << 31, (std::uint64_t{1} << 32) + 5,
                                       UINT64_MAX}) {
        SCOPED_TRACE(length);
        EXPECT_THROW(zemCore::checkedTextLength(length), zemCore::cExceptionBase);
    }
}
