/*
 * Checks the native label in two ways: the draw flags come straight from a static function and are
 * compared as numbers, while sizes and pixels come from a cLabel placed in a test window. Pixels
 * are read back as four bytes, blue first, and small helpers search them for a colour or for ink,
 * or two pictures are compared whole, so no test depends on the exact shape of a glyph. A label is
 * placed before its handle, peer, size or pixels are asked for.
 */
#include "platform/win32/widgets/cNativeLabel.h"

#include "platform/win32/widgets/tests/WidgetWindow.h"

#include "ui/input/AppsUseLightTheme.h"
#include "ui/testing/ScopedDesktopRegistry.h"
#include "ui/widgets/cLabel.h"

#include "canvas/cFont.h"

#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemGraphics::Alignment;
using zemUITest::colourRef;
using zemUITest::cWidgetWindow;

TEST(cNativeLabelTest, DrawTextFormatFollowsAlignmentWrapAndTruncation) {
    struct sCase {
        // One horizontal bit plus one vertical bit, as the rows show: 33 is 1 (left) + 32
        // (bottom), 18 is 2 (centre) + 16 (middle), 12 is 4 (right) + 8 (top). It is an int so
        // that sums and the empty value 0 can be cast to Alignment.
        int alignment;
        LineBreakMode mode;
        bool wordWrap;
        unsigned format;  // DT_NOPREFIX comes with every one
    };
    // In Win32, DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE, so middle and
    // bottom rows carry it and top rows do not. Wrapping gives up the vertical placement: 34 asks
    // for the bottom, yet no DT_BOTTOM is expected. Only the wordWrap flag brings DT_WORDBREAK;
    // the modes WordWrap and CharacterWrap do not. Tail and middle truncation both end in
    // DT_END_ELLIPSIS, head truncation in none.
    const sCase cases[] = {
        {33, LineBreakMode::Clip, false, host::DT_LEFT | host::DT_BOTTOM | host::DT_SINGLELINE},
        {18, LineBreakMode::Clip, false, host::DT_CENTER | host::DT_VCENTER | host::DT_SINGLELINE},
        {12, LineBreakMode::Clip, false, host::DT_RIGHT | host::DT_TOP},
        {4, LineBreakMode::Clip, false, host::DT_RIGHT | host::DT_TOP},  // no vertical bit: top
        {0, LineBreakMode::Clip, false, host::DT_LEFT | host::DT_TOP},   // none at all: left, top
        {34, LineBreakMode::Clip, true, host::DT_CENTER | host::DT_WORDBREAK},
        {33, LineBreakMode::TruncateTail, false,
         host::DT_LEFT | host::DT_BOTTOM | host::DT_SINGLELINE | host::DT_END_ELLIPSIS},
        {17, LineBreakMode::TruncateMiddle, false,
         host::DT_LEFT | host::DT_VCENTER | host::DT_SINGLELINE | host::DT_END_ELLIPSIS},
        {33, LineBreakMode::TruncateHead, false, host::DT_LEFT | host::DT_BOTTOM | host::DT_SINGLELINE},
        {33, LineBreakMode::WordWrap, false, host::DT_LEFT | host::DT_BOTTOM | host::DT_SINGLELINE},
        {33, LineBreakMode::CharacterWrap, false, host::DT_LEFT | host::DT_BOTTOM | host::DT_SINGLELINE},
        {36, LineBreakMode::TruncateTail, true, host::DT_RIGHT | host::DT_WORDBREAK | host::DT_END_ELLIPSIS},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignment << " mode " << static_cast<int>(c.mode) << " " << c.wordWrap);
        // The whole value is compared, so a flag too many fails just like a missing one.
        EXPECT_EQ(cNativeLabel::drawTextFormat(static_cast<Alignment>(c.alignment), c.mode, c.wordWrap),
                  c.format | host::DT_NOPREFIX);
    }
}

TEST(cNativeLabelTest, SizesComeFromTheTextInLogicalUnits) {
    struct sSizes {
        Dimension2<int> preferred, minimum, maximum;
        host::SIZE extent;  // of the text in the label's font, device pixels
    };
    // Hello in modes 2 and 4, "" and "M", a longer text; at one DPI.
    const auto measure = [](unsigned dpi) {
        // The window lives only as long as this call; the results are therefore copied out as
        // plain numbers and no label or handle leaves with them.
        cWidgetWindow window(dpi);
        std::vector<sSizes> sizes;
        // The checks below pick the results by index, so the order of this list must not change: 0
        // is the clipped text, 1 the truncated one, 2 the empty one, 3 the "M", 4 the longer text.
        for (const auto& [text, mode] : std::vector<std::pair<cString, LineBreakMode>>{
                 {u"Hello", LineBreakMode::Clip},
                 {u"Hello", LineBreakMode::TruncateTail},
                 {u"", LineBreakMode::Clip},
                 {u"M", LineBreakMode::Clip},
                 {u"Hello again", LineBreakMode::Clip}}) {
            auto label = std::make_shared<cLabel>(text);
            label->setLineBreakMode(mode);
            window.place(label, {0, 0, 64, 20});
            // The label's font: the message font at the window's scale.
            const auto font = zemGraphics::cFont::systemFont(nullptr);
            const host::HDC dc = host::getDC(label->getNativeHandle());
            // The division has to be a float one: 144 / 96.0f gives the scale 1.5, while whole
            // numbers would give 1 and measure with the unscaled font.
            const host::HGDIOBJ old = host::selectObject(dc, font->nativeFont()->fontHandle(dpi / 96.0f));
            host::SIZE extent;
            // Measured as it is, an empty text would have no width, so the "M" that stands for its
            // size is measured in its place.
            const std::u16string shown = text.isEmpty() ? std::u16string(u"M")
                                                         : std::u16string(text.wideChars(), text.length());
            EXPECT_TRUE(host::getTextExtentPoint32(dc, shown, extent));
            // GDI wants the earlier font selected back before the context is released.
            host::selectObject(dc, old);
            host::releaseDC(label->getNativeHandle(), dc);
            sizes.push_back({label->getPreferredSize(), label->getPeer()->getNativeMinimumSize(),
                             label->getPeer()->getNativeMaximumSize(), extent});
            window.root->removeAllComponents();
        }
        return sizes;
    };
    constexpr int unbounded = std::numeric_limits<int>::max();
    for (const unsigned dpi : {96u, 144u}) {
        SCOPED_TRACE(dpi);
        const auto measured = measure(dpi);
        const auto* sizes = &measured;
        // The conversion rounds as MulDiv does, to the nearest unit: at 144 DPI an extent of 31
        // pixels is 31 × 96 / 144 = 20.67, hence 21 units.
        const auto& hello = (*sizes)[0];
        // Device pixels back to logical units: at 150 %, 150 pixels are 100.
        EXPECT_EQ(hello.preferred, (Dimension2<int>{host::mulDiv(hello.extent.cx, 96, static_cast<int>(dpi)),
                                                    host::mulDiv(hello.extent.cy, 96, static_cast<int>(dpi))}));
        // The equality above would also hold if both sides were zero; these lower bounds make sure
        // that something was measured.
        EXPECT_GT(hello.preferred.width, 10);
        EXPECT_GT(hello.preferred.height, 8);
        EXPECT_EQ(hello.minimum, hello.preferred);  // clipped text never gets narrower
        EXPECT_EQ(hello.maximum, (Dimension2<int>{unbounded, unbounded}));
        const auto& truncated = (*sizes)[1];
        EXPECT_EQ(truncated.preferred, hello.preferred);
        // A truncating label may shrink to 5 units across, because an ellipsis can stand in for
        // the text, but it keeps the full height of its line.
        EXPECT_EQ(truncated.minimum, (Dimension2<int>{5, hello.preferred.height}));
        // An empty label is one "M" in size.
        EXPECT_EQ((*sizes)[2].preferred, (*sizes)[3].preferred);
        EXPECT_EQ((*sizes)[2].preferred.height, hello.preferred.height);
        EXPECT_GT((*sizes)[4].preferred.width, hello.preferred.width);
    }
}

TEST(cNativeLabelTest, FollowsTextAndFontButAWrappedLabelKeepsItsSize) {
    cWidgetWindow window;
    auto label = std::make_shared<cLabel>(cString(u"Hi"));
    window.place(label, {0, 0, 64, 20});
    // Taken with the short text and the first font; both later sizes are compared with this one.
    const Dimension2<int> short_ = label->getPreferredSize();
    // No layout call follows: the new text alone has to bring the new preferred size.
    label->setText(u"Hi there");
    EXPECT_GT(label->getPreferredSize().width, short_.width);
    label->setFont(std::make_shared<zemGraphics::cFont>(cString(), -24, false, false));
    EXPECT_GT(label->getPreferredSize().height, short_.height);

    // Wrapping must be on before the size is set. In the unwrapped label above, a new text
    // replaced the preferred size; in a wrapped one the {30, 40} given here has to survive the
    // longer text.
    label->setWordWrap(true);
    label->setPreferredSize({30, 40});
    label->setText(u"A much longer text than before");
    EXPECT_EQ(label->getPreferredSize(), (Dimension2<int>{30, 40}));
}

// The pixels of a label of the width showing the text in a mode.
std::vector<std::uint8_t> labelPixels(LineBreakMode mode, int width, const cString& text) {
    // A new window for each picture keeps earlier drawing out of it, so two results can be
    // compared byte for byte.
    cWidgetWindow window;
    auto label = std::make_shared<cLabel>(text);
    label->setLineBreakMode(mode);
    // Pinned to the left and the middle, so that pictures of the same text and width can differ
    // only through the mode.
    label->setAlignment(static_cast<Alignment>(zemGraphics::Left | zemGraphics::VCenter));
    window.place(label, {0, 0, width, 20});
    // The area read is 64 × 20 whatever the label's width. The vectors thus have equal length, and
    // text drawn past a narrow label's right edge would show up too.
    return window.pixelsOf({0, 0, 64, 20});
}

TEST(cNativeLabelTest, AnEllipsisEndsATextThatDoesNotFitOnlyInTheTruncatingModes) {
    // Mode 2 is left out: a label that clips is never narrower than its text.
    const cString wide(u"Wide text here");
    // Head truncation adds no ellipsis flag, which makes its picture the measure of a text that is
    // simply cut off at 30 pixels.
    const auto clipped = labelPixels(LineBreakMode::TruncateHead, 30, wide);
    // Modes 4 and 5 have to differ from the cut-off picture; 0 and 1 have to match it in every
    // byte.
    for (const int mode : {0, 1, 4, 5}) {
        SCOPED_TRACE(mode);
        const bool ellipsis = mode == 4 || mode == 5;
        EXPECT_EQ(labelPixels(static_cast<LineBreakMode>(mode), 30, wide) != clipped, ellipsis);
    }
    // Room enough: nothing to shorten.
    EXPECT_EQ(labelPixels(LineBreakMode::TruncateTail, 64, u"Wide"),
              labelPixels(LineBreakMode::TruncateHead, 64, u"Wide"));
}

// Whether any pixel of the rectangle has a colour close to the one given.
bool anyNear(cWidgetWindow& window, const host::RECT& rect, host::COLORREF colour) {
    // The bytes of a pixel are blue, green, red and a fourth that is not compared. The tolerance,
    // below 40 in each channel, lets in the blended edges of glyphs: for pure red, (216, 39, 39)
    // still counts and (215, 0, 0) does not.
    const auto pixels = window.pixelsOf(rect);
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (std::abs(pixels[i + 2] - host::getRValue(colour)) < 40 &&
            std::abs(pixels[i + 1] - host::getGValue(colour)) < 40 &&
            std::abs(pixels[i] - host::getBValue(colour)) < 40)
            return true;
    return false;
}

TEST(cNativeLabelTest, FillsItsBackgroundUnlessTransparentAndDrawsInItsTextColour) {
    cWidgetWindow window;
    auto label = std::make_shared<cLabel>(cString(u"WWW"));
    label->setBackgroundMode(2);
    label->setBackgroundColor(Color4<unsigned char>(10, 120, 30, 255));
    // Placed by position and size, while the searches below take edges: x 4 with width 50 gives
    // the right edge 54, y 4 with height 30 the bottom edge 34.
    window.place(label, {4, 4, 50, 30});
    // A point one pixel inside the label's corner, clear of the text, so that it shows the fill
    // alone.
    EXPECT_EQ(window.colourAt(5, 5), host::rgb(10, 120, 30));
    // The fill cannot pass for black here, since its green of 120 is well outside the tolerance; a
    // hit must come from the text.
    EXPECT_TRUE(anyNear(window, {4, 4, 54, 34}, host::rgb(0, 0, 0)));  // the default text colour
    label->setTextColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(anyNear(window, {4, 4, 54, 34}, host::rgb(255, 0, 0)));
    // With the old colour gone as well, the text was drawn anew and not just added to.
    EXPECT_FALSE(anyNear(window, {4, 4, 54, 34}, host::rgb(0, 0, 0)));

    // Transparent: the parent's colour shows around the text, and a text
    // that goes leaves nothing of itself behind.
    label->setTransparent(true);
    const host::COLORREF parent = colourRef(cWidgetWindow::rootColour());
    EXPECT_EQ(window.colourAt(5, 5), parent);
    EXPECT_TRUE(anyNear(window, {4, 4, 54, 34}, host::rgb(255, 0, 0)));
    label->setText(u"");
    // Lets the repaint that the new text asks for take place before the pixels are read.
    window.display.runUntilIdle();
    EXPECT_FALSE(anyNear(window, {4, 4, 54, 34}, host::rgb(255, 0, 0)));
    EXPECT_EQ(window.colourAt(30, 30), parent);
}

// The automatic text colour (none set) is white in the dark app mode, black
// in the light one: it must stand out on either mode's backgrounds.
TEST(cNativeLabelTest, TheAutomaticTextColourFollowsTheAppMode) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        // Declared first in the pass, so it is destroyed last: the label and its window go while
        // these settings still hold, and the next pass starts with its own.
        zemUITest::cScopedDesktopRegistry registry;
        // appsUseLightTheme reads a 0 as the dark mode.
        registry.setAppsUseLightTheme(!dark);
        // This comes after the setting and before the window is made, so that the label is created
        // and painted under the mode of this pass and not the one before.
        forgetAppsUseLightTheme();
        cWidgetWindow window;
        auto label = std::make_shared<cLabel>(cString(u"WWW"));
        label->setBackgroundMode(2);
        // A green far from both black and white, so the fill can satisfy neither of the two
        // searches.
        label->setBackgroundColor(Color4<unsigned char>(10, 120, 30, 255));
        window.place(label, {4, 4, 50, 30});
        const host::COLORREF expected = dark ? host::rgb(255, 255, 255) : host::rgb(0, 0, 0);
        EXPECT_TRUE(anyNear(window, {4, 4, 54, 34}, expected));
        EXPECT_FALSE(anyNear(window, {4, 4, 54, 34}, dark ? host::rgb(0, 0, 0) : host::rgb(255, 255, 255)));
    }
}

// The rightmost column of the rectangle with a dark pixel; -1 for none.
int rightmostInk(cWidgetWindow& window, const host::RECT& rect) {
    // Dividing a byte index by 4 gives the pixel, and its remainder by the width the column,
    // counted from the rectangle's left edge. In a rectangle 64 wide, byte 520 is pixel 130, which
    // is column 2 of the third row.
    const auto pixels = window.pixelsOf(rect);
    const int width = rect.right - rect.left;
    int rightmost = -1;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (pixels[i] < 100 && pixels[i + 1] < 100 && pixels[i + 2] < 100)
            rightmost = std::max(rightmost, static_cast<int>(i / 4) % width);
    return rightmost;
}

TEST(cNativeLabelTest, AnAmpersandShowsAsWritten) {
    // Read as a mnemonic, "A&B" would show as an underlined "AB", no wider.
    cWidgetWindow window;
    auto withAmpersand = std::make_shared<cLabel>(cString(u"A&B"));
    // Both labels have the same left edge and width and differ only in y, so the last inked column
    // tells which text is wider.
    window.place(withAmpersand, {0, 0, 64, 20});
    auto without = std::make_shared<cLabel>(cString(u"AB"));
    window.place(without, {0, 20, 64, 20});
    // The 3 columns of margin keep a small difference at a glyph's edge from passing for the width
    // of an ampersand.
    EXPECT_GT(rightmostInk(window, {0, 0, 64, 20}), rightmostInk(window, {0, 20, 64, 40}) + 3);
}

}  // namespace
