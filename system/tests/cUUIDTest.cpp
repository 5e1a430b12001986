/*
 * Checks the text form of generated, copied and text-built identifiers. Generated ones are made
 * either with the default random source or with a callable that fills a byte span and reports
 * success, which lets a test fix the bytes and compare the whole text. Identifiers built from text
 * are only expected to give that text back.
 */
#include "system/cUUID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <string>

namespace {

using zemCore::cString;
using zemUtilities::cUUID;

bool isUpperHex(char16_t unit) {
    return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'F');
}

TEST(cUUIDTest, NewIdentifiersAreUpperCaseGroupsAndDiffer) {
    // A set drops duplicates, so its final size of 200 shows that no two of the 200 texts were
    // equal.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const cString text = cUUID().toString();
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(text.length(), 36);
        for (std::int32_t k = 0; k < text.length(); ++k) {
            // The dashes end the groups of 8, 4, 4 and 4 digits, and the last group has 12, which
            // makes 36 characters.
            if (k == 8 || k == 13 || k == 18 || k == 23)
                EXPECT_EQ(text.wideChars()[k], u'-');
            else
                EXPECT_TRUE(isUpperHex(text.wideChars()[k]));
        }
        seen.insert(text.toStdString());
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(cUUIDTest, TakesItsBytesFromTheRandomSource) {
    const auto counting = [](std::span<std::uint8_t> bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 17);
        return true;
    };
    // The bytes in order, with the random-UUID version (4) and variant (8).
    EXPECT_EQ(cUUID(counting).toString(), cString(u"00112233-4455-4677-8899-AABBCCDDEEFF"));
}

TEST(cUUIDTest, NoRandomBytesGiveTheEmptyText) {
    const cUUID failed([](std::span<std::uint8_t>) { return false; });
    EXPECT_TRUE(failed.toString().isEmpty());
}

TEST(cUUIDTest, KeepsGivenTextUnchanged) {
    const char16_t* texts[] = {
        u"00112233-4455-4677-8899-aabbccddeeff",
        u"",
        u"not an identifier",
        u"{00112233-4455-4677-8899-AABBCCDDEEFF}",
    };
    for (const char16_t* text : texts) {
        SCOPED_TRACE(cString(text).toStdString());
        EXPECT_EQ(cUUID(cString(text)).toString(), cString(text));
    }
    // Lower case stays, so the text differs from the upper-case one of the
    // same identifier.
    EXPECT_NE(cUUID(cString(texts[0])).toString(), cString(u"00112233-4455-4677-8899-AABBCCDDEEFF"));
}

TEST(cUUIDTest, CopiesHoldTheSameTextIndependently) {
    const cUUID original;
    cUUID copy(original);
    EXPECT_EQ(copy.toString(), original.toString());
    cString text = copy.toString();
    // Appending to the returned text must not reach the identifier it came from.
    text += "x";
    EXPECT_EQ(copy.toString(), original.toString());
    copy = cUUID(cString(u"other"));
    EXPECT_EQ(copy.toString(), cString(u"other"));
    EXPECT_EQ(original.toString().length(), 36);
}

}  // namespace
