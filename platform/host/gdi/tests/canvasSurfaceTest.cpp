/*
 * Tests the lease of a DC's pixels as a Cairo surface: what it starts with, what it writes back
 * when it ends, and when it has no surface to lend. Each test builds a DC over a `sTestSurface`
 * and compares that surface's pixels or the lease's pointer.
 */
#include "platform/host/gdi/canvasSurface.h"

#include "GdiTestSupport.h"

#include <cairo.h>

#include <gtest/gtest.h>

using namespace host;

namespace {

constexpr COLORREF black = rgb(0, 0, 0);
constexpr COLORREF red = rgb(255, 0, 0);
constexpr COLORREF green = rgb(0, 255, 0);

void paintAll(void* surface, double r, double g, double b) {
    cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(surface));
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// A DC at (10, 10) on the surface whose clip leaves it 20 × 12 pixels, with
// a further clip of its own: the lease starts with what lies under the DC
// and gives back only what the DC may draw.
TEST(cCanvasSurfaceLeaseTest, StartsWithThePixelsUnderTheDcAndWritesBackOnlyInsideItsClip) {
    sTestSurface pixels;
    cSurfaceDC dc(pixels, POINT{10, 10}, RECT{0, 0, 20, 12});
    const HBRUSH brush = createSolidBrush(green);
    // One green pixel at (2, 3) of the DC, which is (12, 13) on the test surface. It is drawn
    // before the clip is narrowed, which would exclude it.
    ASSERT_TRUE(fillRect(dc, RECT{2, 3, 3, 4}, brush));
    deleteObject(brush);
    EXPECT_EQ(intersectClipRect(dc, 4, 0, 20, 12), SIMPLEREGION);
    {
        cCanvasSurfaceLease lease(dc);
        ASSERT_NE(lease.cairoSurface(), nullptr);
        EXPECT_EQ(lease.width(), 20);
        EXPECT_EQ(lease.height(), 12);
        auto* surface = static_cast<cairo_surface_t*>(lease.cairoSurface());
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Row 3, pixel 2, four bytes a pixel. On a little-endian machine the bytes run blue,
        // green, red, so index 1 is green.
        const unsigned char* under = data + 3 * stride + 2 * 4;
        EXPECT_EQ(under[1], 255) << "green under the DC at (2, 3)";
        EXPECT_EQ(under[2], 0);
        paintAll(lease.cairoSurface(), 1, 0, 0);
        EXPECT_EQ(pixels.count(red), 0) << "nothing reaches the DC before the lease ends";
    }
    // Columns 4 to 20 by 12 rows. With the DC's origin at (10, 10), the left edge is 10 + 4 = 14,
    // the right 10 + 20 = 30 and the bottom 10 + 12 = 22.
    EXPECT_EQ(pixels.count(red), 16 * 12);
    EXPECT_EQ(pixels.boundsOf(red).left, 14);
    EXPECT_EQ(pixels.boundsOf(red).right, 30);
    EXPECT_EQ(pixels.boundsOf(red).bottom, 22);
    EXPECT_EQ(pixels.at(12, 13), green) << "left of the DC's own clip";
    EXPECT_EQ(pixels.at(31, 15), black);
}

TEST(cCanvasSurfaceLeaseTest, LendsNothingForADeadDcOrAnEmptyClip) {
    sTestSurface pixels;
    const HDC gone = createSurfaceDC(pixels.surface(), POINT{}, RECT{0, 0, 64, 64});
    ASSERT_TRUE(deleteDC(gone));
    EXPECT_EQ(cCanvasSurfaceLease(gone).cairoSurface(), nullptr);

    cSurfaceDC empty(pixels, POINT{}, RECT{5, 5, 5, 5});
    EXPECT_EQ(cCanvasSurfaceLease(empty).cairoSurface(), nullptr);
}

}  // namespace
