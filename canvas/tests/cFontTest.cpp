/*
 * Checks the font's properties, their change notifications and the native handles made from them.
 * A cFont holds family, size and style, while its native peer turns them into a handle for a given
 * scale and keeps it until a property changes. Tests look behind a handle with host::fontObject,
 * which yields nothing once the handle is gone. The sign of a size matters throughout: negative
 * means the em, positive the whole cell.
 */
#include "canvas/cFont.h"

#include "canvas/tests/CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using zemCore::cString;
using zemGraphics::cFont;

// face goes into the fixed lfFaceName array with no length check, so it must be short enough to
// leave room for the terminator.
host::LOGFONTW logFont(int height, int weight, const std::u16string_view face = u"Liberation Sans") {
    host::LOGFONTW font;
    font.lfHeight = height;
    font.lfWeight = weight;
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

TEST(cFontTest, SetSizeAsksFirstAndFiresOnlyForARealChange) {
    cFont font;
    int changes = 0;
    font.sizeChanged.addListener(1, [&](int) { ++changes; });
    // A new font already has size 12, so setting 12 is no change and must not notify.
    font.setSize(12);
    EXPECT_EQ(changes, 0);

    // sizeChanging receives the proposed size by reference, so a listener can alter it or put the
    // old one back. Here 50 exceeds 40 and becomes 12 again, while 20 passes; changes therefore
    // ends at 1, as the refused attempt does not count.
    font.sizeChanging.addListener(1, [](int& proposed, int old) { proposed = proposed > 40 ? old : proposed; });
    font.setSize(50);
    EXPECT_EQ(font.size(), 12) << "a listener took the change back";
    font.setSize(20);
    EXPECT_EQ(font.size(), 20);
    EXPECT_EQ(changes, 1);
}

// Two monitors at different scales: a control on each holds the handle of
// its own scale, which must stay alive while the other is asked for.
TEST(cFontTest, TheHandleIsKeptPerScaleUntilAPropertyChanges) {
    cFont font(cString(canvasTest::pinnedFamily), -15, false, false);
    auto& native = *font.nativeFont();
    const host::HFONT first = native.fontHandle(1.5f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(native.fontHandle(1.5f), first);

    const host::HFONT second = native.fontHandle(2.0f);
    EXPECT_NE(second, first);
    EXPECT_TRUE(host::fontObject(first).has_value()) << "the first scale's handle is still held by its control";
    EXPECT_EQ(native.fontHandle(1.5f), first) << "asked again, the first scale's handle is not remade";
    EXPECT_EQ(native.fontHandle(2.0f), second);
    // -15 at scale 2 is -30: the scale goes into the height, and the font's own size stays
    // unscaled.
    EXPECT_EQ(native.logFont(2.0f).lfHeight, -30);

    // A property change drops the handles of both scales, so a holder has to ask for its handle
    // again. The one requested next carries the new weight.
    font.setBold(true);
    EXPECT_FALSE(host::fontObject(first).has_value());
    EXPECT_FALSE(host::fontObject(second).has_value());
    const host::HFONT bold = native.fontHandle(2.0f);
    EXPECT_EQ(host::fontObject(bold)->weight, host::FW_BOLD);
}

TEST(cFontTest, HeightsScaleTowardZeroAndNegativeOnesAreTheEmSize) {
    cFont font(cString(canvasTest::pinnedFamily), -15, false, true);
    const host::HFONT handle = font.nativeFont()->fontHandle(1.25f);
    EXPECT_EQ(font.nativeFont()->logFont(1.25f).lfHeight, -18);  // -18.75 truncated
    // The em is positive although the height is -18, so the sign just selects the meaning and is
    // not carried along.
    const auto record = host::fontObject(handle);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->emSize, 18.0f);
    EXPECT_TRUE(record->italic);
    EXPECT_EQ(record->face, u"Liberation Sans");
}

TEST(cFontTest, APositiveHeightIsTheCellOfAscentAndDescent) {
    cFont font(cString(canvasTest::pinnedFamily), 20, false, false);
    const auto record = host::fontObject(font.nativeFont()->fontHandle(1.0f));
    ASSERT_TRUE(record.has_value());
    // The cell is taller than the em, so the em of a 20-pixel cell is smaller.
    EXPECT_LT(record->emSize, 20.0f);
    // The lower bound catches an em that has shrunk far more than ascent and descent explain.
    EXPECT_GT(record->emSize, 14.0f);
}

TEST(cFontTest, SystemFontAdjustsTheMessageFontAndKeepsItsSign) {
    // The message font is shared state outside this test, so it is saved here and put back at the
    // end.
    const host::LOGFONTW saved = host::messageFont();
    host::setMessageFont(logFont(-12, host::FW_NORMAL));
    // The callback sees the height without its sign, so it can scale it plainly: -12 arrives as
    // 12, is doubled to 24 and is stored as -24. Passing nullptr, as below, leaves the font
    // unadjusted.
    auto font = cFont::systemFont([](zemGraphics::sFontDescriptor& descriptor) {
        EXPECT_EQ(descriptor.height, 12);
        descriptor.height *= 2;
        descriptor.bold = true;
    });
    EXPECT_EQ(font->size(), -24);
    EXPECT_TRUE(font->bold());
    EXPECT_EQ(font->family(), cString("Liberation Sans"));
    // The handle made from the same LOGFONT is the one cached for scale 1.
    const host::HFONT cached = font->nativeFont()->fontHandle(1.0f);
    EXPECT_EQ(font->nativeFont()->fontHandle(1.0f), cached);
    EXPECT_EQ(host::fontObject(cached)->emSize, 24.0f);

    auto plain = cFont::systemFont(nullptr);
    EXPECT_EQ(plain->size(), -12);
    host::setMessageFont(saved);
}

TEST(cFontTest, WeightsFromSixHundredAreBold) {
    // 600 is the first weight that counts as bold; 599 pins the other side of the limit.
    EXPECT_TRUE(cFont(logFont(-12, 600)).bold());
    EXPECT_FALSE(cFont(logFont(-12, 599)).bold());
}

TEST(cFontTest, ACopyHasItsOwnPeer) {
    cFont original(cString("Arial"), 14, true, false);
    const cFont copy(original);
    EXPECT_EQ(copy.family(), cString("Arial"));
    EXPECT_EQ(copy.size(), 14);
    EXPECT_TRUE(copy.bold());
    // Handles are cached in the peer, so a shared one would let a change to either font drop
    // handles the other still uses.
    EXPECT_NE(copy.nativeFont(), original.nativeFont());
}

}  // namespace
