/*
 * Checks the lifetime of font handles and the round trip of the message font setting.
 */
#include "host/gdi/fonts.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(fontsTest, FontObjectsLiveUntilDeletedAndAreNeverReused) {
    // Counts are compared with this starting value, as other fonts may already be alive in the
    // process.
    const std::size_t before = host::liveFontObjectCount();
    const host::HFONT first = host::createFontObject({u"Liberation Sans", 12.0f, host::FW_BOLD, true});
    ASSERT_NE(first, nullptr);
    const auto record = host::fontObject(first);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->face, u"Liberation Sans");
    EXPECT_EQ(record->emSize, 12.0f);
    EXPECT_EQ(record->weight, host::FW_BOLD);
    EXPECT_TRUE(record->italic);
    EXPECT_EQ(host::liveFontObjectCount(), before + 1);

    EXPECT_TRUE(host::deleteFontObject(first));
    EXPECT_FALSE(host::deleteFontObject(first));
    EXPECT_FALSE(host::fontObject(first).has_value());
    EXPECT_EQ(host::liveFontObjectCount(), before);

    // Made after the first was deleted, when a recycled handle would show up.
    const host::HFONT second = host::createFontObject({u"", 9.0f, host::FW_NORMAL, false});
    EXPECT_NE(second, first);
    EXPECT_FALSE(host::fontObject(nullptr).has_value());
    host::deleteFontObject(second);
}

TEST(fontsTest, MessageFontIsASettingDefaultingToSansSerifTwelve) {
    const host::LOGFONTW original = host::messageFont();
    EXPECT_EQ(std::u16string_view(original.lfFaceName), u"sans-serif");
    EXPECT_EQ(original.lfHeight, -12);
    EXPECT_EQ(original.lfWeight, host::FW_NORMAL);

    host::LOGFONTW changed = original;
    changed.lfHeight = -15;
    // Fills the whole array, so reading back 31 units shows that the last place was given to a
    // terminator.
    for (char16_t& unit : changed.lfFaceName) unit = u'x';  // no terminator given
    host::setMessageFont(changed);
    const host::LOGFONTW read = host::messageFont();
    EXPECT_EQ(read.lfHeight, -15);
    EXPECT_EQ(std::u16string_view(read.lfFaceName).size(), 31u);
    // The setting outlives the test, so the original is put back for those that follow.
    host::setMessageFont(original);
}

}  // namespace
