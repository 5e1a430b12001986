/*
 * Checks measuring and drawing of text. Glyph shapes depend on the installed fonts, so the tests
 * compare measurements with each other or allow a few pixels, and seldom expect an exact size.
 * Measuring runs in a memory DC that holds a font, and drawing goes to a black test surface, where
 * the bounds of the changed pixels show the text's place.
 */
#include "host/gdi/gdi.h"

#include "host/gdi/tests/GdiTestSupport.h"

#include <gtest/gtest.h>

using namespace host;

// Fontconfig keeps its configuration and caches for the life of the process
// and frees them only when told to end, which the layout never does.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// A font object selected into a memory DC for one test.
class cFontDC {
public:
    // The DC is made before the body runs, because the font is selected into it there. A negative
    // height gives the em size, a positive one the height of the whole cell.
    explicit cFontDC(std::int32_t height, std::int32_t weight = FW_NORMAL) : mDc(createCompatibleDC(nullptr)) {
        LOGFONTW logFont;
        logFont.lfHeight = height;
        logFont.lfWeight = weight;
        mFont = createFontIndirect(logFont);
        mOld = selectObject(mDc, mFont);
    }
    cFontDC(const cFontDC&) = delete;
    cFontDC& operator=(const cFontDC&) = delete;
    ~cFontDC() {
        // The order matters: a font still selected would refuse deletion, so the old one goes back
        // first, and the DC goes last.
        selectObject(mDc, mOld);
        deleteObject(mFont);
        deleteDC(mDc);
    }
    operator HDC() const { return mDc; }
    HFONT font() const { return mFont; }

    SIZE extent(std::u16string_view text) const {
        SIZE size;
        EXPECT_TRUE(getTextExtentPoint32(mDc, text, size));
        return size;
    }

private:
    HDC mDc;
    HFONT mFont;
    HGDIOBJ mOld;
};

// Whatever is not black counts as ink, a filled text background included. The tests that look for
// ink therefore draw in TRANSPARENT mode.
bool isBackground(COLORREF color) { return color == rgb(0, 0, 0); }

// The bounds of every pixel the text touched.
RECT inkBounds(const sTestSurface& surface) {
    // Starts inside out, so the first pixel found sets all four sides. Right and bottom are one
    // past the ink; with no ink right stays 0 and the result is an empty rectangle.
    RECT bounds{64, 64, 0, 0};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (!isBackground(surface.at(x, y))) {
                bounds.left = std::min(bounds.left, x);
                bounds.top = std::min(bounds.top, y);
                bounds.right = std::max(bounds.right, x + 1);
                bounds.bottom = std::max(bounds.bottom, y + 1);
            }
    return bounds.right == 0 ? RECT{} : bounds;
}

TEST(gdiTextTest, ExtentsGrowWithTextAndFont) {
    cFontDC small(-12);
    cFontDC large(-24);
    cFontDC bold(-12, FW_BOLD);
    const SIZE one = small.extent(u"M");
    const SIZE three = small.extent(u"MMM");
    EXPECT_GT(one.cx, 0);
    // Compared with two letters and not three, which leaves room for rounding and for the spacing
    // between letters.
    EXPECT_GT(three.cx, 2 * one.cx);
    EXPECT_EQ(three.cy, one.cy);
    EXPECT_EQ(small.extent(u"").cx, 0);
    EXPECT_EQ(small.extent(u"").cy, one.cy);  // an empty text is a line high
    EXPECT_GT(large.extent(u"MMM").cx, three.cx);
    EXPECT_GT(large.extent(u"MMM").cy, three.cy);
    EXPECT_GE(bold.extent(u"MMM").cx, three.cx);
    // Characters beyond the basic plane count as one.
    EXPECT_GT(small.extent(u"a\U0001F600").cx, small.extent(u"a").cx);
}

TEST(gdiTextTest, MetricsAgreeWithExtentsAndCellHeights) {
    cFontDC em(-20);
    TEXTMETRICW metrics;
    ASSERT_TRUE(getTextMetrics(em, metrics));
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
    EXPECT_EQ(metrics.tmHeight, em.extent(u"x").cy);
    // An em of 20 is the lower limit, as ascent and descent together are at least that high here.
    EXPECT_GE(metrics.tmHeight, 20);
    EXPECT_GT(metrics.tmAveCharWidth, 0);
    EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);

    // A positive height asks for the cell: ascent plus descent.
    cFontDC cell(30);
    ASSERT_TRUE(getTextMetrics(cell, metrics));
    EXPECT_NEAR(metrics.tmHeight, 30, 1);
    LOGFONTW back;
    ASSERT_TRUE(getObject(cell.font(), back));
    // The font was asked for with 30 but describes itself by its em size, which is negative and
    // smaller than the cell.
    EXPECT_LT(back.lfHeight, 0);
    EXPECT_GT(back.lfHeight, -30);
}

TEST(gdiTextTest, CalcRectMeasuresWithoutDrawing) {
    cFontDC font(-12);
    RECT rect{5, 5, 200, 200};
    // With DT_CALCRECT the call changes the rectangle: left and top stay, right and bottom move to
    // fit the text. The result is the height of the text.
    const int height = drawText(font, u"Hello", rect, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_GT(height, 0);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.bottom - rect.top, height);
    EXPECT_NEAR(rect.right - rect.left, font.extent(u"Hello").cx, 1);

    // Prefix marks take no room; with DT_NOPREFIX they are text.
    RECT marked{0, 0, 200, 200};
    RECT plain{0, 0, 200, 200};
    RECT literal{0, 0, 200, 200};
    drawText(font, u"&File", marked, DT_CALCRECT | DT_SINGLELINE);
    drawText(font, u"File", plain, DT_CALCRECT | DT_SINGLELINE);
    drawText(font, u"&File", literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(marked.right, plain.right);
    EXPECT_GT(literal.right, plain.right);

    // Word breaking in a narrow rectangle takes several lines.
    RECT narrow{0, 0, 40, 200};
    const int wrapped = drawText(font, u"one two three four", narrow, DT_CALCRECT | DT_WORDBREAK);
    // The height of the single line above serves as the measure, so this means three lines or
    // more.
    EXPECT_GE(wrapped, 3 * height);
    // A word that does not fit is not split and may make the rectangle wider than 40, but by no
    // more than a word.
    EXPECT_LE(narrow.right, 40 + font.extent(u"three").cx);
    // An ellipsis keeps a long line inside its rectangle.
    RECT ended{0, 0, 40, 200};
    drawText(font, u"a very long line of text", ended, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(ended.right, 40);
}

// A format and where the middle of the ink should be. The rectangle runs from 4 to 60, so centred
// text has its middle at (4 + 60) / 2 = 32.
struct sPlacementCase {
    const char* why;
    UINT format;
    int expectedCentreX;  // -1: not checked
    int expectedCentreY;
};

class gdiDrawTextPlacementTest : public testing::TestWithParam<sPlacementCase> {};

TEST_P(gdiDrawTextPlacementTest, PlacesTheTextInItsRectangle) {
    const sPlacementCase& test = GetParam();
    sTestSurface surface;
    cSurfaceDC dc(surface);
    LOGFONTW logFont;
    logFont.lfHeight = -12;
    HFONT font = createFontIndirect(logFont);
    HGDIOBJ old = selectObject(dc, font);
    setTextColor(dc, rgb(255, 255, 255));
    setBkMode(dc, TRANSPARENT);
    RECT rect{4, 4, 60, 60};
    ASSERT_GT(drawText(dc, u"Ab", rect, test.format), 0);
    const RECT ink = inkBounds(surface);
    // With no ink the bounds would be all zero, and the checks below would say nothing about the
    // text.
    ASSERT_LT(ink.left, ink.right);
    EXPECT_GE(ink.left, rect.left);
    EXPECT_LE(ink.right, rect.right);
    if (test.expectedCentreX >= 0) {
        // The tolerance is needed because the line is centred by its measured size, and the ink
        // does not fill that evenly.
        EXPECT_NEAR((ink.left + ink.right) / 2, test.expectedCentreX, 3);
    }
    if (test.expectedCentreY >= 0) {
        EXPECT_NEAR((ink.top + ink.bottom) / 2, test.expectedCentreY, 4);
    }
    if (test.format & DT_RIGHT) {
        EXPECT_GE(ink.right, rect.right - 3);
    }
    // DT_LEFT is 0 and can't be tested as a bit, so the whole format is compared.
    if (test.format == DT_LEFT) {
        EXPECT_LE(ink.left, rect.left + 2);
        EXPECT_LE(ink.top, rect.top + 6);
    }
    if (test.format & DT_BOTTOM) {
        EXPECT_GE(ink.bottom, rect.bottom - 6);
    }
    selectObject(dc, old);
    deleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, gdiDrawTextPlacementTest,
    testing::Values(sPlacementCase{"top left", DT_LEFT, -1, -1},
                    sPlacementCase{"centred both ways", DT_CENTER | DT_VCENTER | DT_SINGLELINE, 32, 32},
                    sPlacementCase{"right, bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, -1, -1},
                    // Vertical centring needs a single line; without it the text stays at the top.
                    sPlacementCase{"vcenter without singleline", DT_CENTER | DT_VCENTER, 32, 10}),
    [](const testing::TestParamInfo<sPlacementCase>& info) { return "case" + std::to_string(info.index); });

TEST(gdiTextTest, TextIsClippedAndBackgroundFollowsTheMode) {
    sTestSurface surface;
    cSurfaceDC dc(surface);
    setTextColor(dc, rgb(255, 255, 255));
    setBkColor(dc, rgb(0, 0, 255));
    setBkMode(dc, TRANSPARENT);
    // Four pixels wide, far too narrow for the text, so ink beyond x = 14 would show that clipping
    // failed.
    RECT clipped{10, 10, 14, 30};
    drawText(dc, u"WWWW", clipped, DT_LEFT | DT_SINGLELINE);
    RECT ink = inkBounds(surface);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 14);
    // The blue background colour is set, but TRANSPARENT mode must not paint it.
    EXPECT_EQ(surface.count(rgb(0, 0, 255)), 0);

    // No mode is set on this DC, so the OPAQUE default applies and the background is painted.
    sTestSurface opaque;
    cSurfaceDC opaqueDC(opaque);
    setBkColor(opaqueDC, rgb(0, 0, 255));
    setTextColor(opaqueDC, rgb(255, 255, 255));
    ASSERT_TRUE(textOut(opaqueDC, 20, 20, u"ii"));
    SIZE size;
    ASSERT_TRUE(getTextExtentPoint32(opaqueDC, u"ii", size));
    EXPECT_GT(opaque.count(rgb(0, 0, 255)), 0);
    // These pixels lie just outside the background box: one to its left, one above, and one at its
    // right and bottom ends, which are not part of it.
    EXPECT_EQ(opaque.at(19, 20), rgb(0, 0, 0));
    EXPECT_EQ(opaque.at(20, 19), rgb(0, 0, 0));
    EXPECT_EQ(opaque.at(20 + size.cx, 20 + size.cy), rgb(0, 0, 0));
}

TEST(gdiTextTest, BadDCsMeasureNothing) {
    HDC dc = createCompatibleDC(nullptr);
    // The handle keeps its value but no longer names a DC. Each text call below has to report
    // failure, and drawText does so with a height of 0.
    deleteDC(dc);
    SIZE size{7, 7};
    EXPECT_FALSE(getTextExtentPoint32(dc, u"x", size));
    TEXTMETRICW metrics;
    EXPECT_FALSE(getTextMetrics(dc, metrics));
    RECT rect{0, 0, 10, 10};
    EXPECT_EQ(drawText(dc, u"x", rect, DT_CALCRECT), 0);
    EXPECT_FALSE(textOut(dc, 0, 0, u"x"));
}

}  // namespace
