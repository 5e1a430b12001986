/*
 * Checks the life of GDI handles: creating, selecting, deleting, describing them, and saving and
 * restoring the DC that holds them. The tests rest on one rule, that an object selected into a DC
 * can't be deleted, so the previous object is kept and put back before the cleanup. Live counts
 * and system colours are shared beyond a single test, which is why counts are compared with a
 * value taken first and a changed colour is set back. The bitmap tests draw through a memory DC
 * and then read the raw bytes to check the row order.
 */
#include "host/gdi/gdi.h"

#include "host/gdi/tests/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

using namespace host;

namespace {

TEST(gdiObjectsTest, DeletedHandlesAreRefusedEvenWhenTheirSlotIsReused) {
    // Other objects may be alive already, so the test compares with this count and not with zero.
    const std::size_t before = liveGdiObjectCount();
    HBRUSH first = createSolidBrush(rgb(1, 2, 3));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(liveGdiObjectCount(), before + 1);
    EXPECT_TRUE(deleteObject(first));
    EXPECT_EQ(liveGdiObjectCount(), before);

    HBRUSH second = createSolidBrush(rgb(4, 5, 6));  // takes the freed slot
    // The slot is the same but the handle is not. That difference keeps an old handle from
    // reaching the new object.
    EXPECT_NE(second, first);
    LOGBRUSH brush;
    EXPECT_FALSE(getObject(first, brush));
    EXPECT_FALSE(deleteObject(first));
    ASSERT_TRUE(getObject(second, brush));
    EXPECT_EQ(brush.lbColor, rgb(4, 5, 6));

    sTestSurface surface;
    cSurfaceDC dc(surface);
    // Using a dead handle fails without side effects: nothing is selected, nothing is painted, and
    // the surface stays black.
    EXPECT_EQ(selectObject(dc, first), nullptr);
    EXPECT_FALSE(fillRect(dc, RECT{0, 0, 4, 4}, first));
    EXPECT_EQ(surface.at(0, 0), rgb(0, 0, 0));
    EXPECT_TRUE(deleteObject(second));
}

TEST(gdiObjectsTest, SelectObjectAnswersThePreviousObjectOfTheSameKind) {
    HDC dc = createCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBRUSH red = createSolidBrush(rgb(255, 0, 0));
    HBRUSH blue = createSolidBrush(rgb(0, 0, 255));
    HPEN pen = createPen(PS_SOLID, 1, rgb(0, 255, 0));

    // A new DC starts with the white stock brush and the black stock pen. Selecting answers the
    // object of the same kind, so the pen does not return the red brush.
    EXPECT_EQ(selectObject(dc, red), getStockObject(WHITE_BRUSH));
    EXPECT_EQ(selectObject(dc, pen), getStockObject(BLACK_PEN));
    EXPECT_EQ(selectObject(dc, blue), red);
    EXPECT_EQ(selectObject(dc, red), blue);

    // Selected objects are not deleted under the DC.
    EXPECT_FALSE(deleteObject(red));
    EXPECT_FALSE(deleteObject(pen));
    // Blue can go because red has taken its place in the DC; red and the pen have to wait until
    // stock objects replace them.
    EXPECT_TRUE(deleteObject(blue));
    selectObject(dc, getStockObject(WHITE_BRUSH));
    selectObject(dc, getStockObject(BLACK_PEN));
    EXPECT_TRUE(deleteObject(red));
    EXPECT_TRUE(deleteObject(pen));
    EXPECT_TRUE(deleteObject(getStockObject(BLACK_BRUSH)));  // stock objects stay
    EXPECT_NE(getStockObject(BLACK_BRUSH), nullptr);
    EXPECT_TRUE(deleteDC(dc));
    // The handle died with the first call, and a second deletion reports failure.
    EXPECT_FALSE(deleteDC(dc));
}

TEST(gdiObjectsTest, BitmapIsSelectedIntoOneDCAtATime) {
    HDC first = createCompatibleDC(nullptr);
    HDC second = createCompatibleDC(nullptr);
    HBITMAP bitmap = createCompatibleBitmap(first, 8, 8);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ previous = selectObject(first, bitmap);
    EXPECT_NE(previous, nullptr);
    // The first DC still holds the bitmap. The refusal changes nothing there, as the next
    // selection in the first DC still answers this bitmap.
    EXPECT_EQ(selectObject(second, bitmap), nullptr);
    EXPECT_FALSE(deleteObject(bitmap));
    EXPECT_EQ(selectObject(first, previous), bitmap);
    EXPECT_NE(selectObject(second, bitmap), nullptr);
    EXPECT_TRUE(deleteDC(second));  // frees the bitmap again
    EXPECT_TRUE(deleteObject(bitmap));
    EXPECT_TRUE(deleteDC(first));

    sTestSurface surface;
    cSurfaceDC screen(surface);
    HBITMAP other = createCompatibleBitmap(screen, 2, 2);
    EXPECT_EQ(selectObject(screen, other), nullptr);  // only memory DCs draw into bitmaps
    EXPECT_TRUE(deleteObject(other));
}

TEST(gdiObjectsTest, DeviceContextsAndObjectsAreCounted) {
    const std::size_t dcs = liveDeviceContextCount();
    const std::size_t objects = liveGdiObjectCount();
    HDC dc = createCompatibleDC(nullptr);
    HBITMAP bitmap = createCompatibleBitmap(dc, 4, 4);
    HRGN region = createRectRgn(0, 0, 2, 2);
    EXPECT_EQ(liveDeviceContextCount(), dcs + 1);
    // The bitmap and the region make two. The DC is counted separately and adds nothing to the
    // objects.
    EXPECT_EQ(liveGdiObjectCount(), objects + 2);
    EXPECT_TRUE(deleteObject(region));
    EXPECT_TRUE(deleteObject(bitmap));
    EXPECT_TRUE(deleteDC(dc));
    EXPECT_EQ(liveDeviceContextCount(), dcs);
    EXPECT_EQ(liveGdiObjectCount(), objects);
}

// A picture size and the row length it should lead to. A negative height asks for the top row
// first in memory. The stride is the pixel bytes rounded up to a multiple of 4: 3 pixels of 3
// bytes are 9 and become 12, 5 of them are 15 and become 16.
struct sDibCase {
    int width;
    int height;
    std::uint16_t bitCount;
    int stride;  // rows are 4-byte aligned
};

class gdiDibSectionTest : public testing::TestWithParam<sDibCase> {};

TEST_P(gdiDibSectionTest, KeepsItsHeaderAndRowOrder) {
    const sDibCase& dib = GetParam();
    BITMAPINFO info;
    info.bmiHeader.biWidth = dib.width;
    info.bmiHeader.biHeight = dib.height;
    info.bmiHeader.biBitCount = dib.bitCount;
    void* bits = nullptr;
    HBITMAP bitmap = createDIBSection(nullptr, info, DIB_RGB_COLORS, &bits);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);

    DIBSECTION section;
    ASSERT_TRUE(getObject(bitmap, section));
    // The sign survives in the header part, as it tells the row order; the bitmap part below holds
    // the plain number of rows.
    EXPECT_EQ(section.dsBmih.biHeight, dib.height);
    EXPECT_EQ(section.dsBmih.biSize, 40u);
    EXPECT_EQ(section.dsBm.bmWidthBytes, dib.stride);
    EXPECT_EQ(section.dsBm.bmHeight, std::abs(dib.height));
    // The section reports the very memory handed out at creation, so drawing through a DC shows up
    // in these bytes.
    EXPECT_EQ(section.dsBm.bmBits, bits);

    // Paint the picture's top row red: a top-down section has it first in
    // memory, a bottom-up one last.
    HDC dc = createCompatibleDC(nullptr);
    HGDIOBJ old = selectObject(dc, bitmap);
    HBRUSH red = createSolidBrush(rgb(255, 0, 0));
    // Row 0 means the top of the picture in either row order; the drawing has to find where that
    // row is in memory.
    ASSERT_TRUE(fillRect(dc, RECT{0, 0, dib.width, 1}, red));
    const int rows = std::abs(dib.height);
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    // For 5 by 3 pixels of 24 bits, bottom up, the top row starts at byte (3 - 1) * 16 = 32.
    const std::uint8_t* topRow = bytes + (dib.height < 0 ? 0 : (rows - 1) * dib.stride);
    const std::uint8_t* otherRow = bytes + (dib.height < 0 ? (rows - 1) * dib.stride : 0);
    const int bytesPerPixel = dib.bitCount / 8;
    for (int x = 0; x < dib.width; ++x) {
        SCOPED_TRACE(x);
        // Byte 2 of a pixel is red and byte 0 is blue, in 24-bit and 32-bit sections alike.
        EXPECT_EQ(topRow[x * bytesPerPixel + 2], 255);
        EXPECT_EQ(topRow[x * bytesPerPixel + 0], 0);
        EXPECT_EQ(otherRow[x * bytesPerPixel + 2], 0);
    }
    // Padding bytes of 24-bit rows stay untouched.
    for (int pad = dib.width * bytesPerPixel; pad < dib.stride; ++pad) EXPECT_EQ(topRow[pad], 0);

    selectObject(dc, old);
    deleteObject(red);
    deleteDC(dc);
    EXPECT_TRUE(deleteObject(bitmap));
}

// One picture in both depths and both row orders, then a wider one with three rows and a single
// byte of padding.
INSTANTIATE_TEST_SUITE_P(Sections, gdiDibSectionTest,
                         testing::Values(sDibCase{3, 2, 32, 12}, sDibCase{3, -2, 32, 12}, sDibCase{3, 2, 24, 12},
                                         sDibCase{3, -2, 24, 12}, sDibCase{5, 3, 24, 16}));

TEST(gdiObjectsTest, RefusesDibSectionsItCannotHold) {
    struct sBad {
        const char* why;
        BITMAPINFOHEADER header;
    };
    // Builds a header that differs from an acceptable one only in the values given, so each case
    // fails for its own reason.
    auto header = [](std::int32_t width, std::int32_t height, std::uint16_t bits) {
        BITMAPINFOHEADER made;
        made.biWidth = width;
        made.biHeight = height;
        made.biBitCount = bits;
        return made;
    };
    BITMAPINFOHEADER compressed = header(2, 2, 32);
    compressed.biCompression = 3;
    BITMAPINFOHEADER shortHeader = header(2, 2, 32);
    shortHeader.biSize = 12;
    // The last case would need 65536 * 65536 * 4 = 2^34 bytes, which no longer fits in 32 bits;
    // the size has to be checked before it can wrap around.
    const sBad cases[] = {{"8 bits need a colour table", header(2, 2, 8)},
                          {"zero height", header(2, 0, 32)},
                          {"negative width", header(-2, 2, 32)},
                          {"compressed", compressed},
                          {"not a 40-byte header", shortHeader},
                          {"too big", header(0x10000, 0x10000, 32)}};
    for (const sBad& bad : cases) {
        SCOPED_TRACE(bad.why);
        // Starts as a non-null value that must not be followed. Only a write by the failing call
        // can turn it into null.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(createDIBSection(nullptr, BITMAPINFO{bad.header}, DIB_RGB_COLORS, &bits), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
}

TEST(gdiObjectsTest, SysColorBrushFollowsTheSetting) {
    const COLORREF original = getSysColor(COLOR_BTNFACE);
    EXPECT_EQ(original, rgb(240, 240, 240));
    HBRUSH face = getSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    // The brush is shared: asking twice gives the same handle, and an index without a system
    // colour gives none.
    EXPECT_EQ(getSysColorBrush(COLOR_BTNFACE), face);
    EXPECT_EQ(getSysColorBrush(25), nullptr);
    EXPECT_EQ(getSysColorBrush(99), nullptr);

    sTestSurface surface;
    cSurfaceDC dc(surface);
    // The brush was fetched before this change and still has to paint the new colour, so its
    // colour can't be fixed when it is handed out.
    ASSERT_TRUE(setSysColor(COLOR_BTNFACE, rgb(10, 20, 30)));
    fillRect(dc, RECT{0, 0, 2, 2}, face);
    // A system colour index + 1 stands for its colour, as class brushes give it.
    fillRect(dc, RECT{2, 0, 4, 2}, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(surface.at(0, 0), rgb(10, 20, 30));
    EXPECT_EQ(surface.at(3, 1), rgb(10, 20, 30));
    EXPECT_TRUE(deleteObject(face));  // never really deleted
    // The setting outlasts this test, so the original colour goes back. The brush then has to
    // report it again.
    ASSERT_TRUE(setSysColor(COLOR_BTNFACE, original));
    LOGBRUSH brush;
    ASSERT_TRUE(getObject(face, brush));
    EXPECT_EQ(brush.lbColor, original);
}

TEST(gdiObjectsTest, SaveAndRestoreBringBackObjectsColoursAndClip) {
    sTestSurface surface;
    cSurfaceDC dc(surface);
    HBRUSH red = createSolidBrush(rgb(255, 0, 0));
    // The result is the level to return to, counted from 1.
    const int depth = saveDC(dc);
    EXPECT_EQ(depth, 1);
    selectObject(dc, red);
    setTextColor(dc, rgb(1, 2, 3));
    setBkMode(dc, TRANSPARENT);
    intersectClipRect(dc, 0, 0, 8, 8);
    // Level 2 holds the red brush, the text colour, the mode and the clip set above; the
    // background colour below changes after it.
    EXPECT_EQ(saveDC(dc), 2);
    setBkColor(dc, rgb(9, 9, 9));

    // A negative number counts back from the latest save, so -1 undoes only the background colour.
    // The text colour was set before the second save and stays.
    EXPECT_TRUE(restoreDC(dc, -1));
    EXPECT_EQ(getBkColor(dc), rgb(255, 255, 255));
    EXPECT_EQ(getTextColor(dc), rgb(1, 2, 3));
    EXPECT_FALSE(restoreDC(dc, 2));  // dropped with the restore
    // A positive number names a level. Going back to level 1 brings the defaults: black text, an
    // opaque background and the full 64 by 64 clip.
    EXPECT_TRUE(restoreDC(dc, depth));
    EXPECT_EQ(getTextColor(dc), rgb(0, 0, 0));
    EXPECT_EQ(getBkMode(dc), OPAQUE);
    RECT box;
    EXPECT_EQ(getClipBox(dc, box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 64, 64}));
    // The white brush is back in the DC, so red is no longer selected and can be deleted at the
    // end.
    EXPECT_EQ(selectObject(dc, getStockObject(WHITE_BRUSH)), getStockObject(WHITE_BRUSH));
    // Both saved levels are used up, and a restore without one fails.
    EXPECT_FALSE(restoreDC(dc, -1));
    EXPECT_TRUE(deleteObject(red));
}

TEST(gdiObjectsTest, FontObjectsSelectAndDescribeThemselves) {
    LOGFONTW logFont;
    logFont.lfHeight = -14;
    logFont.lfWeight = FW_BOLD;
    HFONT font = createFontIndirect(logFont);
    ASSERT_NE(font, nullptr);
    LOGFONTW back;
    ASSERT_TRUE(getObject(font, back));
    EXPECT_EQ(back.lfHeight, -14);
    EXPECT_EQ(back.lfWeight, FW_BOLD);

    // A face name without its terminator is read up to its 31st unit.
    LOGFONTW unterminated;
    unterminated.lfHeight = -10;
    // Fills every unit including the last, so nothing marks the end of the name. Reading it back
    // gives 31 units, as the last place is needed for the terminator.
    std::fill(std::begin(unterminated.lfFaceName), std::end(unterminated.lfFaceName), u'x');
    HFONT longName = createFontIndirect(unterminated);
    ASSERT_TRUE(getObject(longName, back));
    EXPECT_EQ(std::u16string(back.lfFaceName), std::u16string(LF_FACESIZE - 1, u'x'));
    EXPECT_TRUE(deleteObject(longName));

    HFONT stock = static_cast<HFONT>(getStockObject(DEFAULT_GUI_FONT));
    ASSERT_TRUE(getObject(stock, back));
    EXPECT_LT(back.lfHeight, 0);

    HDC dc = createCompatibleDC(nullptr);
    // Shows that a new DC starts with the default GUI font.
    EXPECT_EQ(selectObject(dc, font), stock);
    EXPECT_FALSE(deleteObject(font));
    EXPECT_EQ(selectObject(dc, stock), font);
    EXPECT_TRUE(deleteObject(font));
    // A deleted font can't be looked up any more, and the DC refuses to select it.
    EXPECT_FALSE(fontObject(font).has_value());
    EXPECT_EQ(selectObject(dc, font), nullptr);
    deleteDC(dc);
}

TEST(gdiObjectsTest, GetDIBitsReadsRowsInTheAskedOrder) {
    HDC dc = createCompatibleDC(nullptr);
    HBITMAP bitmap = createCompatibleBitmap(dc, 2, 3);
    HGDIOBJ old = selectObject(dc, bitmap);
    HBRUSH green = createSolidBrush(rgb(0, 255, 0));
    fillRect(dc, RECT{0, 0, 2, 1}, green);  // the top row
    // Taken out of the DC before its rows are read, as GetDIBits expects of a bitmap.
    selectObject(dc, old);

    BITMAPINFO info;
    // Without a buffer the call only fills in the header, here with the bitmap's size.
    ASSERT_NE(getDIBits(dc, bitmap, 0, 3, nullptr, info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.bmiHeader.biWidth, 2);
    EXPECT_EQ(info.bmiHeader.biHeight, 3);
    for (const std::int32_t height : {3, -3}) {
        SCOPED_TRACE(height);
        // The sign given here chooses the order of the rows in the buffer, whatever the bitmap's
        // own order.
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biBitCount = 32;
        std::vector<std::uint8_t> rows(2 * 3 * 4);
        ASSERT_EQ(getDIBits(dc, bitmap, 0, 3, rows.data(), info, DIB_RGB_COLORS), 3);
        // A row is 2 * 4 = 8 bytes. Bottom up, the top row is the third, so its first green byte
        // is at 2 * 8 + 1 = 17; top down it is at 1.
        const int topRow = height < 0 ? 0 : 2;
        EXPECT_EQ(rows[topRow * 8 + 1], 255);
        EXPECT_EQ(rows[(2 - topRow) * 8 + 1], 0);
    }
    std::vector<std::uint8_t> bytes(2 * 3 * 4);
    // The result is the number of bytes copied: 2 * 3 pixels of 4 bytes.
    EXPECT_EQ(getBitmapBits(bitmap, static_cast<std::int32_t>(bytes.size()), bytes.data()), 24);
    EXPECT_EQ(bytes[1], 255);  // compatible bitmaps keep the top row first
    deleteObject(green);
    deleteObject(bitmap);
    deleteDC(dc);
}

}  // namespace
