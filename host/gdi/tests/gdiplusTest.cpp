/*
 * Checks GDI+ startup tokens, the rules for building bitmaps, and three drawing calls whose
 * results are read back from a 64 by 64 test surface. The tests share the process-wide started
 * state: each expects GDI+ to be off on entry, so each shuts down its tokens before it ends. The
 * bitmap and drawing tests first make a call with no live token to see it refused, then repeat
 * their work between startup and shutdown. Pixels are compared after the shutdown, since the
 * surface belongs to the test and not to GDI+.
 */
#include "host/gdi/gdiplus.h"

#include "host/gdi/tests/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace host;

namespace {

TEST(gdiplusTest, StartedWhileAnyTokenLives) {
    ASSERT_FALSE(isGdiplusStarted());
    // Counted from its value on entry, so startups made by earlier tests in the same process do
    // not matter.
    const std::size_t before = gdiplusStartupCount();
    GdiplusToken first = 0;
    GdiplusToken second = 0;
    ASSERT_EQ(gdiplusStartup(first, {}), GpStatus::Ok);
    ASSERT_EQ(gdiplusStartup(second, {}), GpStatus::Ok);
    EXPECT_NE(first, second);
    EXPECT_EQ(gdiplusStartupCount(), before + 2);
    gdiplusShutdown(first);
    EXPECT_TRUE(isGdiplusStarted());
    gdiplusShutdown(first);  // twice changes nothing
    EXPECT_TRUE(isGdiplusStarted());
    gdiplusShutdown(second);
    EXPECT_FALSE(isGdiplusStarted());

    // Starts at a nonzero value so that the zero below can only come from the refused startup
    // clearing it.
    GdiplusToken refused = 5;
    GdiplusStartupInput input;
    input.GdiplusVersion = 9;
    EXPECT_EQ(gdiplusStartup(refused, input), GpStatus::UnsupportedGdiplusVersion);
    EXPECT_EQ(refused, 0u);
}

TEST(gdiplusTest, BitmapsNeedGdiplusAndRowsThatHoldThem) {
    // Two rows of 8 bytes, each just wide enough for two 32-bit pixels.
    std::uint8_t pixels[2 * 8] = {};
    EXPECT_EQ(cGdiplusBitmap::fromScan0(2, 2, 8, PixelFormat32bppARGB, pixels), nullptr);
    GdiplusToken token = 0;
    ASSERT_EQ(gdiplusStartup(token, {}), GpStatus::Ok);

    auto over = cGdiplusBitmap::fromScan0(2, 2, 8, PixelFormat32bppARGB, pixels);
    ASSERT_NE(over, nullptr);
    // The bitmap points at the caller's array instead of copying it, so the array must outlive the
    // bitmap.
    EXPECT_EQ(over->scan0(), pixels);
    EXPECT_FALSE(over->ownsPixels());
    // Three pixels of 4 bytes need 12 bytes a row, more than the 8 given.
    EXPECT_EQ(cGdiplusBitmap::fromScan0(3, 2, 8, PixelFormat32bppARGB, pixels), nullptr);
    EXPECT_EQ(cGdiplusBitmap::fromScan0(2, 2, 8, 0x30101, pixels), nullptr);
    // Two pixels of 3 bytes take 6 of the 8 bytes; a row may be longer than its pixels.
    EXPECT_NE(cGdiplusBitmap::fromScan0(2, 2, 8, PixelFormat24bppRGB, pixels), nullptr);
    EXPECT_EQ(cGdiplusBitmap::fromScan0(2, 2, 6, PixelFormat24bppRGB, pixels), nullptr);  // rows not 4-aligned

    // 3 pixels of 3 bytes are 9 bytes, rounded up to the next multiple of 4.
    EXPECT_EQ(cGdiplusBitmap::strideFor(3, PixelFormat24bppRGB), 12);
    auto owned = cGdiplusBitmap::withPixels(3, 2, PixelFormat24bppRGB, std::vector<std::uint8_t>(24, 7));
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->ownsPixels());
    EXPECT_EQ(owned->stride(), 12);
    // Two rows of 12 bytes need 24, so 23 is one byte short.
    EXPECT_EQ(cGdiplusBitmap::withPixels(3, 2, PixelFormat24bppRGB, std::vector<std::uint8_t>(23)), nullptr);
    gdiplusShutdown(token);
}

// Whether two colours differ by at most one step in every channel.
bool near(COLORREF actual, COLORREF expected) {
    return std::abs(getRValue(actual) - getRValue(expected)) <= 1 &&
           std::abs(getGValue(actual) - getGValue(expected)) <= 1 &&
           std::abs(getBValue(actual) - getBValue(expected)) <= 1;
}

TEST(gdiplusTest, HorizontalGradientRunsFromTheLeftColourToTheRightInsideTheRectangle) {
    sTestSurface surface(rgb(0, 0, 255));
    cSurfaceDC dc(surface, {4, 0});
    // With the DC's origin at x 4 this covers surface columns 4 to 53 and rows 10 to 19; right and
    // bottom are exclusive.
    const RECT rect{0, 10, 50, 20};
    const ARGB left = makeARGB(255, 10, 20, 30);
    const ARGB right = makeARGB(255, 210, 220, 230);
    EXPECT_EQ(fillRectangleWithHorizontalGradient(dc, rect, left, right), GpStatus::GdiplusNotInitialized);
    // The refused call must leave all pixels as they were.
    EXPECT_EQ(surface.count(rgb(0, 0, 255)), 64 * 64);

    GdiplusToken token = 0;
    ASSERT_EQ(gdiplusStartup(token, {}), GpStatus::Ok);
    // Left equals right, so the rectangle is empty and is refused rather than taken as nothing to
    // do.
    EXPECT_EQ(fillRectangleWithHorizontalGradient(dc, RECT{5, 5, 5, 9}, left, right), GpStatus::InvalidParameter);
    EXPECT_EQ(fillRectangleWithHorizontalGradient(nullptr, rect, left, right), GpStatus::InvalidParameter);
    ASSERT_EQ(fillRectangleWithHorizontalGradient(dc, rect, left, right), GpStatus::Ok);
    gdiplusShutdown(token);

    // Pixel centres: the first lies half a pixel in, the last half a pixel
    // short of the right edge, the middle one half-way (offset 4 by the DC).
    EXPECT_TRUE(near(surface.at(4, 15), rgb(12, 22, 32))) << std::hex << surface.at(4, 15);
    // Column 53 is 49 in the rectangle, its centre 49.5 / 50 = 0.99 of the way: 10 + 0.99 * 200 =
    // 208 for red.
    EXPECT_TRUE(near(surface.at(53, 15), rgb(208, 218, 228))) << std::hex << surface.at(53, 15);
    EXPECT_TRUE(near(surface.at(29, 12), rgb(112, 122, 132))) << std::hex << surface.at(29, 12);
    // The four probes from here lie one pixel outside each edge, where the background must
    // survive.
    EXPECT_EQ(surface.at(29, 9), rgb(0, 0, 255));
    EXPECT_EQ(surface.at(29, 20), rgb(0, 0, 255));
    EXPECT_EQ(surface.at(3, 15), rgb(0, 0, 255));
    EXPECT_EQ(surface.at(54, 15), rgb(0, 0, 255));
}

// The copy fill replaces the pixels, alpha too; the matrix works on
// unmultiplied colour (a half-transparent pixel is brightened as the colour
// it shows) and the image, scaled to the rectangle, blends over the rest.
TEST(gdiplusTest, ColourMatrixImagesBlendOverACopyFill) {
    sTestSurface surface(rgb(0, 0, 255));
    cSurfaceDC dc(surface, {0, 0});
    // Blue, green, red, alpha; premultiplied.
    const std::vector<std::uint8_t> pixels = {0, 50, 100, 255, 0, 0, 50, 128};
    ColorMatrix matrix{};
    for (int diagonal = 0; diagonal < 5; ++diagonal) matrix.m[diagonal][diagonal] = 1.0f;
    // The last row is added to each colour: 0.2 of full scale is 51 steps. Alpha keeps its
    // identity column.
    matrix.m[4][0] = matrix.m[4][1] = matrix.m[4][2] = 0.2f;
    EXPECT_EQ(fillRectangleCopy(dc, {0, 0, 8, 8}, 0x00FFFFFF), GpStatus::GdiplusNotInitialized);

    GdiplusToken token = 0;
    ASSERT_EQ(gdiplusStartup(token, {}), GpStatus::Ok);
    const auto image = cGdiplusBitmap::withPixels(2, 1, PixelFormat32bppPARGB, pixels);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(fillRectangleCopy(dc, {0, 0, 8, 4}, 0x00FFFFFF), GpStatus::Ok);
    // The fill colour is white with zero alpha; stored premultiplied, it becomes black. A blending
    // fill would have left the blue.
    EXPECT_EQ(surface.alphaAt(3, 3), 0);
    EXPECT_EQ(surface.at(3, 3), black);
    EXPECT_EQ(drawImageWithColorMatrix(dc, {0, 0, 0, 4}, *image, matrix), GpStatus::InvalidParameter);
    ASSERT_EQ(drawImageWithColorMatrix(dc, {0, 0, 8, 4}, *image, matrix), GpStatus::Ok);
    gdiplusShutdown(token);

    // The 2 by 1 image is stretched to 8 by 4, so x 1 lies well inside the first pixel and x 6
    // inside the second. The first is opaque: 100, 50, 0 plus 51 each.
    EXPECT_TRUE(near(surface.at(1, 1), rgb(151, 101, 51))) << std::hex << surface.at(1, 1);
    EXPECT_EQ(surface.alphaAt(1, 1), 255);
    // 100 (the colour of 50 at half alpha) + 51, at half alpha.
    EXPECT_TRUE(near(surface.at(6, 2), rgb(76, 26, 26))) << std::hex << surface.at(6, 2);
    EXPECT_NEAR(surface.alphaAt(6, 2), 128, 1);
    // The copy fill and the image both end at row 4, so row 5 still has the surface's first
    // colour.
    EXPECT_EQ(surface.at(1, 5), rgb(0, 0, 255));
}

}  // namespace
