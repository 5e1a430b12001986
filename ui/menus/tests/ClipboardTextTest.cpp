/*
 * Tests the clipboard text functions against the host clipboard: the stored bytes, empty text, a
 * clipboard without Unicode text and one held open by another thread. Each test starts and ends
 * with an empty clipboard.
 */
#include "ui/menus/ClipboardText.h"

#include "host/window/clipboard.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using zemCore::cString;
using zemUI::getClipboardText;
using zemUI::setClipboardText;

class ClipboardTextTest : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        ASSERT_TRUE(host::openClipboard(nullptr));
        host::emptyClipboard();
        host::closeClipboard();
    }
};

TEST_F(ClipboardTextTest, TextGoesThereAndBackWithItsTerminator) {
    const cString text(u"Nervus vagus \u00E9 \U0001F9E0");
    ASSERT_TRUE(setClipboardText(text));
    ASSERT_TRUE(host::openClipboard(nullptr));
    const auto block = host::getClipboardData(host::CF_UNICODETEXT);
    host::closeClipboard();
    ASSERT_TRUE(block);
    // The emoji takes two UTF-16 units, so the text has 17; with the terminator that makes 18
    // units, or 36 bytes.
    EXPECT_EQ(block->size(), static_cast<std::size_t>(text.length() + 1) * 2);
    EXPECT_EQ(block->back(), std::byte{0});

    cString back(u"old");
    ASSERT_TRUE(getClipboardText(back));
    EXPECT_EQ(back, text);
}

TEST_F(ClipboardTextTest, EmptyTextLeavesTheClipboardAlone) {
    ASSERT_TRUE(setClipboardText(cString("kept")));
    // Refused before the old content is lost: the read below still finds "kept".
    EXPECT_FALSE(setClipboardText(cString()));
    cString back;
    ASSERT_TRUE(getClipboardText(back));
    EXPECT_EQ(back, cString("kept"));
}

TEST_F(ClipboardTextTest, NoUnicodeTextLeavesTheTextUnchanged) {
    ASSERT_TRUE(host::openClipboard(nullptr));
    const std::byte other[] = {std::byte{1}, std::byte{2}};
    // Some other format, so the clipboard is not empty but has no Unicode text to give.
    ASSERT_TRUE(host::setClipboardData(2, other));
    host::closeClipboard();

    cString text(u"unchanged");
    EXPECT_FALSE(getClipboardText(text));
    EXPECT_EQ(text, cString("unchanged"));
}

TEST_F(ClipboardTextTest, ClipboardHeldElsewhereFailsBothWays) {
    // Puts text there first, so the failed read below comes from the held clipboard and not from
    // an empty one.
    ASSERT_TRUE(setClipboardText(cString("before")));
    bool stored = true;
    bool read = true;
    cString text(u"unchanged");
    ASSERT_TRUE(host::openClipboard(nullptr));
    std::thread other([&] {
        stored = setClipboardText(cString("after"));
        read = getClipboardText(text);
    });
    // Joined before the clipboard is closed, so both calls ran while it was held, and their
    // results can be read without a race.
    other.join();
    host::closeClipboard();
    EXPECT_FALSE(stored);
    EXPECT_FALSE(read);
    EXPECT_EQ(text, cString("unchanged"));
}

}  // namespace
