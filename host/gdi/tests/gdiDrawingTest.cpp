/*
 * Draws through the GDI calls onto a 64 by 64 pixel surface and checks exactly which pixels
 * changed. A typical test makes a surface, lays a DC over it with its own origin and clip, draws,
 * and reads the surface back by the bounds of a colour, its pixel count or single pixels. Drawing
 * uses the DC's coordinates while the checks use the surface's, so expected values have the origin
 * added. Bitmaps, pens and regions are raw handles that a test has to take out of the DC and
 * delete itself, whereas brushes are held by a small owner class.
 */
#include "host/gdi/gdi.h"

#include "host/gdi/tests/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace host;

namespace {

// A solid brush for one test.
class cBrush {
public:
    explicit cBrush(COLORREF color) : mBrush(createSolidBrush(color)) {}
    // A copy would delete the same handle a second time, so each brush has one owner.
    cBrush(const cBrush&) = delete;
    cBrush& operator=(const cBrush&) = delete;
    ~cBrush() { deleteObject(mBrush); }
    // Lets the object stand wherever an HBRUSH is expected. The handle is good only while this
    // object lives.
    operator HBRUSH() const { return mBrush; }

private:
    HBRUSH mBrush;
};

// One fill and the surface rectangle it should cover. The DC's (0, 0) lies at origin, so expected
// is fill cut to clip, moved by origin and cut again to the 64 by 64 surface.
struct sFillCase {
    const char* why;
    POINT origin;
    RECT clip;  // in the DC's coordinates
    RECT fill;
    RECT expected;  // on the surface
};

class gdiFillRectTest : public testing::TestWithParam<sFillCase> {};

TEST_P(gdiFillRectTest, CoversExactlyTheClippedRectangle) {
    const sFillCase& test = GetParam();
    sTestSurface surface;
    cSurfaceDC dc(surface, test.origin, test.clip);
    cBrush brush(red);
    ASSERT_TRUE(fillRect(dc, test.fill, brush));
    EXPECT_EQ(surface.boundsOf(red), test.expected);
    const RECT& e = test.expected;
    // Bounds alone would also match a rectangle with holes or a mere outline; the count shows that
    // it is filled throughout.
    EXPECT_EQ(surface.count(red), (e.right - e.left) * (e.bottom - e.top));
    EXPECT_EQ(surface.alphaAt(e.left, e.top), 255);
}

// In the third case the fill {2, 3, 10, 7} is cut by the 5 by 5 clip to {2, 3, 5, 5}, and the
// origin (20, 10) moves that to {22, 13, 25, 15}. GoogleTest accepts only letters, digits and
// underscores in these names, so a case is named by its index and not by its description.
INSTANTIATE_TEST_SUITE_P(
    Cases, gdiFillRectTest,
    testing::Values(sFillCase{"right and bottom left out", {0, 0}, {0, 0, 64, 64}, {2, 3, 10, 7}, {2, 3, 10, 7}},
                    sFillCase{"origin moves it", {20, 10}, {0, 0, 30, 30}, {2, 3, 10, 7}, {22, 13, 30, 17}},
                    sFillCase{"clip cuts it", {20, 10}, {0, 0, 5, 5}, {2, 3, 10, 7}, {22, 13, 25, 15}},
                    sFillCase{"negative coordinates", {10, 10}, {-10, -10, 40, 40}, {-4, -4, 2, 2}, {6, 6, 12, 12}},
                    sFillCase{"surface edge cuts it", {60, 60}, {0, 0, 30, 30}, {0, 0, 10, 10}, {60, 60, 64, 64}}),
    [](const testing::TestParamInfo<sFillCase>& info) { return "case" + std::to_string(info.index); });

TEST(gdiDrawingTest, EmptyOrInvertedRectanglesFillNothing) {
    sTestSurface surface;
    cSurfaceDC dc(surface);
    cBrush brush(red);
    // Having nothing to paint counts as success: a rectangle of no width and one with its corners
    // swapped both answer true. The swapped one is not put in order first, or 16 pixels would turn
    // red.
    EXPECT_TRUE(fillRect(dc, RECT{5, 5, 5, 9}, brush));
    EXPECT_TRUE(fillRect(dc, RECT{9, 9, 5, 5}, brush));
    EXPECT_EQ(surface.count(red), 0);
    // The stock null brush is valid but paints nothing, so the whole surface keeps the black it
    // started with.
    EXPECT_TRUE(fillRect(dc, RECT{0, 0, 4, 4}, static_cast<HBRUSH>(getStockObject(NULL_BRUSH))));
    EXPECT_EQ(surface.count(black), 64 * 64);
}

TEST(gdiDrawingTest, ClipCallsIntersectAndExclude) {
    sTestSurface surface;
    cSurfaceDC dc(surface, {8, 8}, {0, 0, 40, 40});
    RECT box;
    EXPECT_EQ(getClipBox(dc, box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 40, 40}));
    // A square with a hole can't be held as one rectangle, hence COMPLEXREGION.
    EXPECT_EQ(excludeClipRect(dc, 10, 10, 20, 20), COMPLEXREGION);
    // The hole from 10 to 20 lies inside the new 30 by 30 limit, so it survives the intersection
    // and the region stays complex.
    EXPECT_EQ(intersectClipRect(dc, 0, 0, 30, 30), COMPLEXREGION);
    EXPECT_EQ(getClipBox(dc, box), COMPLEXREGION);
    // The box encloses the region and says nothing of the hole; only the returned kind tells that
    // there is more to it.
    EXPECT_EQ(box, (RECT{0, 0, 30, 30}));
    cBrush brush(red);
    fillRect(dc, RECT{0, 0, 64, 64}, brush);
    // The fill is larger than the clip on purpose: what turns red is the clip itself, 900 pixels
    // less the 100 of the hole.
    EXPECT_EQ(surface.count(red), 30 * 30 - 10 * 10);
    // The origin (8, 8) is added by hand here. DC point (15, 15) is in the hole, (29, 29) is the
    // last pixel inside the clip, and x = 30 is the first one outside.
    EXPECT_EQ(surface.at(8 + 15, 8 + 15), black);
    EXPECT_EQ(surface.at(8 + 29, 8 + 29), red);
    EXPECT_EQ(surface.at(8 + 30, 8 + 29), black);

    // The clip now ends at 30, so nothing is shared with a rectangle that starts at 50. An empty
    // clip is a regular result with its own code, not an error.
    EXPECT_EQ(intersectClipRect(dc, 50, 50, 60, 60), NULLREGION);
    EXPECT_EQ(getClipBox(dc, box), NULLREGION);
}

TEST(gdiDrawingTest, SelectClipRgnNeverReachesBeyondThePaintClip) {
    sTestSurface surface;
    cSurfaceDC dc(surface, {4, 4}, {0, 0, 10, 10});
    // The region reaches to x = 20 but the DC was made with a clip that ends at 10. What remains
    // is {8, 8, 10, 9}, which the origin (4, 4) moves to {12, 12, 14, 13}.
    HRGN region = createRectRgn(8, 8, 20, 9);
    EXPECT_EQ(selectClipRgn(dc, region), SIMPLEREGION);
    cBrush brush(blue);
    // Larger than the surface on every side, so that only the clip limits what is painted.
    fillRect(dc, RECT{-64, -64, 64, 64}, brush);
    EXPECT_EQ(surface.boundsOf(blue), (RECT{12, 12, 14, 13}));

    // Without a clip of its own the DC still draws only where it was made to.
    EXPECT_EQ(selectClipRgn(dc, nullptr), SIMPLEREGION);
    RECT box;
    getClipBox(dc, box);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
    fillRect(dc, RECT{-64, -64, 64, 64}, brush);
    EXPECT_EQ(surface.boundsOf(blue), (RECT{4, 4, 14, 14}));
    deleteObject(region);
}

TEST(gdiDrawingTest, BitBltCopiesAndStretchBltScales) {
    HDC memory = createCompatibleDC(nullptr);
    HBITMAP bitmap = createCompatibleBitmap(memory, 4, 4);
    // The previous bitmap is kept because it has to go back in before this one can be deleted.
    HGDIOBJ old = selectObject(memory, bitmap);
    cBrush redBrush(red);
    cBrush blueBrush(blue);
    fillRect(memory, RECT{0, 0, 4, 4}, blueBrush);
    // The source is now blue with a red 2 by 2 square in its top left corner, which makes a shift,
    // a flip or a wrong scale visible.
    fillRect(memory, RECT{0, 0, 2, 2}, redBrush);

    sTestSurface surface;
    cSurfaceDC dc(surface, {10, 10}, {0, 0, 50, 50});
    ASSERT_TRUE(bitBlt(dc, 0, 0, 4, 4, memory, 0, 0, SRCCOPY));
    // The red square lands at the DC's origin. Pixel (13, 13) is the last one copied and (14, 14)
    // the first one beyond the copy.
    EXPECT_EQ(surface.boundsOf(red), (RECT{10, 10, 12, 12}));
    EXPECT_EQ(surface.at(13, 13), blue);
    EXPECT_EQ(surface.at(14, 14), black);

    // Part of the source, doubled, without blending neighbours.
    ASSERT_TRUE(stretchBlt(dc, 20, 20, 8, 8, memory, 0, 0, 4, 4, SRCCOPY));
    // The bounds span both copies: the first starts at 10, and the doubled red square covers 30 to
    // 34, as the target 20 is moved by the origin 10. The count then tells them apart, 2 * 2
    // pixels from the copy and 4 * 4 from the stretch.
    EXPECT_EQ(surface.boundsOf(red), (RECT{10, 10, 34, 34}));
    EXPECT_EQ(surface.count(red), 4 + 16);
    // This pixel touches the doubled red square. It must be pure blue, since smoothing would leave
    // a mixed colour here.
    EXPECT_EQ(surface.at(34, 34), blue);
    EXPECT_EQ(surface.at(38, 38), black);

    EXPECT_FALSE(bitBlt(dc, 0, 0, 4, 4, memory, 0, 0, 0x00EE0086));  // SRCPAINT is not drawn
    EXPECT_FALSE(bitBlt(dc, 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));

    selectObject(memory, old);
    deleteObject(bitmap);
    deleteDC(memory);
}

TEST(gdiDrawingTest, BitBltWithinOneDCReadsBeforeWriting) {
    sTestSurface surface;
    cSurfaceDC dc(surface);
    cBrush brush(red);
    fillRect(dc, RECT{0, 0, 4, 1}, brush);
    // Source columns 0 to 3 and target columns 2 to 5 share two pixels. Four red pixels have to
    // arrive at the target, which makes the red run six wide.
    ASSERT_TRUE(bitBlt(dc, 2, 0, 4, 1, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(surface.boundsOf(red), (RECT{0, 0, 6, 1}));
}

TEST(gdiDrawingTest, AlphaBlendMixesAndRefusesSourcesOutsideTheBitmap) {
    HDC memory = createCompatibleDC(nullptr);
    HBITMAP bitmap = createCompatibleBitmap(memory, 2, 2);
    HGDIOBJ old = selectObject(memory, bitmap);
    cBrush white(rgb(255, 255, 255));
    fillRect(memory, RECT{0, 0, 2, 2}, white);

    sTestSurface surface;
    cSurfaceDC dc(surface);
    // No per-pixel alpha is asked for, so the constant 128 alone sets the mix: white over black
    // gives 255 * 128 / 255 = 128, with one step allowed for rounding.
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    ASSERT_TRUE(alphaBlend(dc, 0, 0, 2, 2, memory, 0, 0, 2, 2, half));
    const COLORREF mixed = surface.at(1, 1);
    EXPECT_NEAR(getRValue(mixed), 128, 1);
    // Blending a half-transparent source must not make the surface itself translucent.
    EXPECT_EQ(surface.alphaAt(1, 1), 255);
    EXPECT_EQ(surface.at(2, 2), black);

    // Starting at x = 1 and two pixels wide, the source would end at 3 in a bitmap that is 2 wide.
    // The call fails as a whole; it does not blend the part that exists.
    EXPECT_FALSE(alphaBlend(dc, 0, 0, 2, 2, memory, 1, 0, 2, 2, half));
    // A negative width is refused too, and is not taken as a request to mirror.
    EXPECT_FALSE(alphaBlend(dc, 0, 0, -2, 2, memory, 0, 0, 2, 2, half));

    // Per-pixel alpha: a premultiplied half-transparent white over black.
    BITMAPINFO info;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP translucent = createDIBSection(nullptr, info, DIB_RGB_COLORS, &bits);
    // Premultiplied means that the colour bytes already contain the alpha. Over black the result
    // is 100 + 0 = 100; multiplying by the alpha once more would give about 39.
    const std::uint8_t pixel[4] = {100, 100, 100, 100};
    std::memcpy(bits, pixel, 4);
    // This also releases the first bitmap from the DC, so putting the original one back at the end
    // frees both for deletion.
    selectObject(memory, translucent);
    // A constant alpha of 255 changes nothing, which leaves the pixel's own alpha to decide.
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(alphaBlend(dc, 10, 10, 1, 1, memory, 0, 0, 1, 1, perPixel));
    EXPECT_EQ(surface.at(10, 10), rgb(100, 100, 100));

    selectObject(memory, old);
    deleteObject(translucent);
    deleteObject(bitmap);
    deleteDC(memory);
}

TEST(gdiDrawingTest, StretchDIBitsDrawsEitherRowOrderUpright) {
    // Two rows: red above blue in the picture.
    const std::uint8_t redPixel[3] = {0, 0, 255};
    const std::uint8_t bluePixel[3] = {255, 0, 0};
    for (const bool topDown : {true, false}) {
        SCOPED_TRACE(topDown);
        std::vector<std::uint8_t> rows(2 * 4, 0);  // 1 pixel of 3 bytes, padded to 4
        // The red row belongs at the top of the picture. That is the first row in memory when the
        // height is negative, and the last one, at byte 4, when it is positive.
        std::memcpy(&rows[topDown ? 0 : 4], redPixel, 3);
        std::memcpy(&rows[topDown ? 4 : 0], bluePixel, 3);
        BITMAPINFO info;
        info.bmiHeader.biWidth = 1;
        info.bmiHeader.biHeight = topDown ? -2 : 2;
        info.bmiHeader.biBitCount = 24;
        sTestSurface surface;
        cSurfaceDC dc(surface);
        // The result counts source rows, so it is 2 although six rows are drawn. Each source row
        // becomes three high: red from 4 to 7, blue from 7 to 10.
        EXPECT_EQ(stretchDIBits(dc, 4, 4, 3, 6, 0, 0, 1, 2, rows.data(), info, DIB_RGB_COLORS, SRCCOPY), 2);
        EXPECT_EQ(surface.boundsOf(red), (RECT{4, 4, 7, 7}));
        EXPECT_EQ(surface.boundsOf(blue), (RECT{4, 7, 7, 10}));
    }
}

TEST(gdiDrawingTest, InversionsUndoThemselves) {
    sTestSurface surface(rgb(10, 20, 30));
    cSurfaceDC dc(surface);
    ASSERT_TRUE(invertRect(dc, RECT{2, 2, 6, 6}));
    // Each channel becomes 255 minus itself: 10, 20, 30 turns into 245, 235, 225.
    EXPECT_EQ(surface.at(2, 2), rgb(245, 235, 225));
    EXPECT_EQ(surface.at(6, 6), rgb(10, 20, 30));
    ASSERT_TRUE(drawFocusRect(dc, RECT{10, 10, 20, 16}));
    // The 16 pixels of the inverted 4 by 4 square are taken off, which leaves those the focus
    // rectangle changed: 28 edge pixels around a 10 by 6 rectangle, of which half are 14.
    const int changed = 64 * 64 - 16 - surface.count(rgb(10, 20, 30));
    EXPECT_EQ(changed, (2 * 10 + 2 * 4) / 2);  // every other edge pixel
    EXPECT_EQ(surface.at(10, 10), rgb(245, 235, 225));
    EXPECT_EQ(surface.at(11, 10), rgb(10, 20, 30));
    // Drawing the same shapes again inverts the same pixels back. This holds only if the dotted
    // pattern falls on the same pixels both times.
    drawFocusRect(dc, RECT{10, 10, 20, 16});
    invertRect(dc, RECT{2, 2, 6, 6});
    EXPECT_EQ(surface.count(rgb(10, 20, 30)), 64 * 64);
}

TEST(gdiDrawingTest, FrameAndRegionFills) {
    sTestSurface surface;
    cSurfaceDC dc(surface);
    cBrush brush(red);
    ASSERT_TRUE(frameRect(dc, RECT{0, 0, 5, 4}, brush));
    // A frame one pixel wide: two full rows of 5 and, between them, two columns of 2, which is 14.
    EXPECT_EQ(surface.count(red), 2 * 5 + 2 * 2);
    EXPECT_EQ(surface.at(2, 2), black);

    // The drop-down mark of the image buttons: corners (x, y), (x + 7, y), (x + 3, y + 4).
    const POINT triangle[] = {{20, 20}, {27, 20}, {23, 24}};
    HRGN region = createPolygonRgn(triangle, WINDING);
    cBrush blueBrush(blue);
    ASSERT_TRUE(fillRgn(dc, region, blueBrush));
    // Pixels count when their centres lie inside, so the right edge and the
    // tip are left out as a rectangle's right and bottom are.
    EXPECT_EQ(surface.boundsOf(blue), (RECT{20, 20, 26, 23}));
    EXPECT_TRUE(ptInRegion(region, 23, 22));
    // At y = 22.5 the left edge is at 21.875, so the centre 21.5 is outside and 23.5 is inside.
    EXPECT_FALSE(ptInRegion(region, 21, 22));
    // Rows narrow towards the tip.
    int previous = 8;
    // The widths are 6, 4, 2 and 0. The start value 8 is more than the triangle's full width of 7,
    // so the first row passes the same strict test.
    for (int y = 20; y < 24; ++y) {
        int width = 0;
        for (int x = 0; x < 64; ++x) width += surface.at(x, y) == blue;
        EXPECT_LT(width, previous);
        previous = width;
    }
    deleteObject(region);

    const POINT square[] = {{30, 30}, {34, 30}, {34, 34}, {30, 34}};
    // The two modes differ only where an outline crosses or overlaps itself. A plain square has to
    // come out the same in both, hence a new surface for each pass.
    for (const int mode : {ALTERNATE, WINDING}) {
        HRGN squareRegion = createPolygonRgn(square, mode);
        sTestSurface clean;
        cSurfaceDC cleanDC(clean);
        fillRgn(cleanDC, squareRegion, brush);
        EXPECT_EQ(clean.boundsOf(red), (RECT{30, 30, 34, 34}));
        EXPECT_EQ(clean.count(red), 16);
        deleteObject(squareRegion);
    }
}

TEST(gdiDrawingTest, LinesLeaveOutTheirEndPointAndRectanglesUsePenAndBrush) {
    sTestSurface surface;
    cSurfaceDC dc(surface);
    HPEN pen = createPen(PS_SOLID, 1, red);
    HGDIOBJ oldPen = selectObject(dc, pen);
    moveToEx(dc, 2, 2, nullptr);
    ASSERT_TRUE(lineTo(dc, 12, 2));
    EXPECT_EQ(surface.boundsOf(red), (RECT{2, 2, 12, 3}));
    // Starts at (12, 2), where the last line ended without drawing that pixel. It is drawn now, so
    // right grows to 13, while the new end point (12, 12) stays out and bottom is 12.
    lineTo(dc, 12, 12);
    EXPECT_EQ(surface.boundsOf(red), (RECT{2, 2, 13, 12}));

    cBrush fill(blue);
    HGDIOBJ oldBrush = selectObject(dc, fill);
    ASSERT_TRUE(rectangle(dc, 20, 20, 30, 25));
    // The 10 by 5 rectangle loses a border one pixel wide to the pen, leaving 8 by 3 for the
    // brush. The border lies inside the rectangle, so (29, 24) is its last pixel.
    EXPECT_EQ(surface.count(blue), 8 * 3);
    EXPECT_EQ(surface.at(20, 20), red);
    EXPECT_EQ(surface.at(29, 24), red);
    // The brush has to leave the DC before its owner deletes it: the owner is declared after the
    // DC and is therefore destroyed first, and a selected object refuses deletion.
    selectObject(dc, oldBrush);
    selectObject(dc, oldPen);
    deleteObject(pen);
}

TEST(gdiDrawingTest, TwentyFourBitSectionsAreDrawnThroughACopy) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = createDIBSection(nullptr, info, DIB_RGB_COLORS, &bits);
    HDC memory = createCompatibleDC(nullptr);
    HGDIOBJ old = selectObject(memory, bitmap);
    cBrush brush(rgb(1, 2, 3));
    // Touches only the second pixel of the second row, so the bytes of the first row show whether
    // anything else was written.
    fillRect(memory, RECT{1, 1, 2, 2}, brush);
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    EXPECT_EQ(bytes[8 + 3], 3);  // second row starts at byte 8; its second pixel is blue, green, red
    EXPECT_EQ(bytes[8 + 4], 2);
    EXPECT_EQ(bytes[8 + 5], 1);
    EXPECT_EQ(bytes[0], 0);
    // Reading back gives the colour in the usual order again, whatever the order of its bytes in
    // memory.
    EXPECT_EQ(getPixel(memory, 1, 1), rgb(1, 2, 3));

    sTestSurface surface;
    cSurfaceDC dc(surface);
    bitBlt(dc, 0, 0, 2, 2, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(surface.at(1, 1), rgb(1, 2, 3));
    // A 24-bit pixel has no alpha byte, yet what is copied to the surface must be opaque.
    EXPECT_EQ(surface.alphaAt(0, 0), 255);
    selectObject(memory, old);
    deleteObject(bitmap);
    deleteDC(memory);
}

TEST(gdiDrawingTest, MemoryDCWithoutABitmapDrawsOnItsOnePixel) {
    HDC memory = createCompatibleDC(nullptr);
    EXPECT_EQ(getDeviceCaps(memory, HORZRES), 1);
    EXPECT_EQ(getDeviceCaps(memory, LOGPIXELSY), 96);
    cBrush brush(red);
    // Filling beyond the single pixel succeeds and is cut to it, while reading a pixel outside
    // answers CLR_INVALID.
    EXPECT_TRUE(fillRect(memory, RECT{0, 0, 10, 10}, brush));
    EXPECT_EQ(getPixel(memory, 5, 5), CLR_INVALID);
    deleteDC(memory);
}

TEST(gdiDrawingTest, SurfaceDCRefusesSurfacesItCannotDrawOn) {
    sTestSurface surface;
    sPixelSurface bad = surface.surface();
    // A row of 64 pixels takes 256 bytes. With 252 the rows would overlap.
    bad.stride = 63 * 4;
    EXPECT_EQ(createSurfaceDC(bad, {}, RECT{0, 0, 64, 64}), nullptr);
    // Each attempt starts from a good description again, so that one wrong field alone causes the
    // refusal.
    bad = surface.surface();
    // 258 bytes are enough for a row but no multiple of 4, so the second row would not start on a
    // whole pixel.
    bad.stride = 64 * 4 + 2;
    EXPECT_EQ(createSurfaceDC(bad, {}, RECT{0, 0, 64, 64}), nullptr);
    bad = surface.surface();
    bad.pixels = nullptr;
    EXPECT_EQ(createSurfaceDC(bad, {}, RECT{0, 0, 64, 64}), nullptr);
}

}  // namespace
