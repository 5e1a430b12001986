#include "host/gdi/canvasSurface.h"

#include "GdiTestSupport.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

using namespace host;

namespace {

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
        const unsigned char* under = data + 3 * stride + 2 * 4;
        EXPECT_EQ(under[1], 255) << "green under the DC at (2, 3)";
        EXPECT_EQ(under[2], 0);
        paintAll(lease.cairoSurface(), 1, 0, 0);
        EXPECT_EQ(pixels.count(red), 0) << "nothing reaches the DC before the lease ends";
    }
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

void fill(void* surface, double x, double y, double w, double h, double r, double g, double b) {
    cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(surface));
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_destroy(cr);
}

struct sSurfaceCase {
    const char* name;
    POINT origin;
    RECT clip;            // the DC's system clip, in its own coordinates
    RECT ownClip;         // intersected afterwards; empty: none
    RECT expectedBox;     // what a fill far past every edge reaches, on the surface
    int expectedWidth;    // of the lease
    int expectedHeight;
};

class cCanvasSurfaceLeaseCaseTest : public testing::TestWithParam<sSurfaceCase> {};

// A fill far beyond the surface lands exactly on the DC's clip box, and
// user (0, 0) is the DC's origin.
TEST_P(cCanvasSurfaceLeaseCaseTest, DrawsAtTheOriginOfTheDCInsideItsClip) {
    const auto& row = GetParam();
    sTestSurface pixels;
    cSurfaceDC dc(pixels, row.origin, row.clip);
    if (row.ownClip.right > row.ownClip.left)
        intersectClipRect(dc, row.ownClip.left, row.ownClip.top, row.ownClip.right, row.ownClip.bottom);

    {
        cCanvasSurfaceLease surface(dc);
        ASSERT_NE(surface.cairoSurface(), nullptr);
        EXPECT_EQ(surface.width(), row.expectedWidth);
        EXPECT_EQ(surface.height(), row.expectedHeight);
        fill(surface.cairoSurface(), -1000, -1000, 3000, 3000, 1, 0, 0);
        fill(surface.cairoSurface(), 0, 0, 1, 1, 0, 0, 1);
    }

    RECT reached = pixels.boundsOf(red);
    if (pixels.at(row.origin.x, row.origin.y) == blue) {
        reached.left = std::min<int>(reached.left, row.origin.x);
        reached.top = std::min<int>(reached.top, row.origin.y);
    }
    EXPECT_EQ(reached, row.expectedBox);
    EXPECT_EQ(pixels.at(row.origin.x, row.origin.y), blue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, cCanvasSurfaceLeaseCaseTest,
    testing::Values(sSurfaceCase{"WholeSurface", {0, 0}, {-1000, -1000, 1000, 1000}, {}, {0, 0, 64, 64}, 64, 64},
                    // A child window's paint DC: placed at its window, cut to it.
                    sSurfaceCase{"Child", {10, 20}, {0, 0, 30, 12}, {}, {10, 20, 40, 32}, 30, 12},
                    // Its own clip narrows what the window allows.
                    sSurfaceCase{"OwnClip", {10, 20}, {0, 0, 30, 12}, {0, 0, 5, 4}, {10, 20, 15, 24}, 5, 4},
                    // A child reaching past the surface's right and bottom edges.
                    sSurfaceCase{"PastTheEdge", {50, 60}, {0, 0, 30, 30}, {}, {50, 60, 64, 64}, 14, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A clipping parent's DC leaves its children out: the clip is no rectangle,
// and what lies in its bounding box outside it stays as it was.
TEST(cCanvasSurfaceLeaseCaseTest, KeepsToAClipRegionOfAnyShape) {
    sTestSurface pixels(rgb(0, 0, 255));
    cSurfaceDC dc(pixels);
    const POINT corners[] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    const HRGN shape = createPolygonRgn(corners, ALTERNATE);
    selectClipRgn(dc, shape);
    deleteObject(shape);
    {
        cCanvasSurfaceLease surface(dc);
        ASSERT_NE(surface.cairoSurface(), nullptr);
        fill(surface.cairoSurface(), 0, 0, 64, 64, 1, 0, 0);
    }
    EXPECT_EQ(pixels.count(red), 20 * 10 + 10 * 10);
    EXPECT_EQ(pixels.at(15, 15), blue) << "inside the bounding box, outside the shape";
    EXPECT_EQ(pixels.at(5, 15), red);
}

TEST(cCanvasSurfaceLeaseCaseTest, ReachesTheBitmapOfAMemoryDCInItsOwnRowOrderAndDepth) {
    const HDC dc = createCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    BITMAPINFO info;
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = 8;  // bottom-up
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = createDIBSection(dc, info, DIB_RGB_COLORS, &bits);
    ASSERT_NE(bitmap, nullptr);
    const HGDIOBJ old = selectObject(dc, bitmap);
    {
        cCanvasSurfaceLease surface(dc);
        ASSERT_NE(surface.cairoSurface(), nullptr);
        EXPECT_EQ(surface.width(), 8);
        fill(surface.cairoSurface(), 2, 1, 1, 1, 0, 0, 1);
    }
    // Row 1 from the top is stored sixth of eight.
    const auto* stored = static_cast<const std::uint8_t*>(bits) + (6 * 8 + 2) * 4;
    EXPECT_EQ(stored[0], 255);
    EXPECT_EQ(stored[2], 0);

    info.bmiHeader.biBitCount = 24;
    const HBITMAP narrow = createDIBSection(dc, info, DIB_RGB_COLORS, &bits);
    selectObject(dc, narrow);
    {
        cCanvasSurfaceLease surface(dc);
        ASSERT_NE(surface.cairoSurface(), nullptr);
        fill(surface.cairoSurface(), 2, 1, 1, 1, 0, 0, 1);
    }
    // Three bytes a pixel, rows of 24 bytes.
    const auto* packed = static_cast<const std::uint8_t*>(bits) + 6 * 24 + 2 * 3;
    EXPECT_EQ(packed[0], 255);
    EXPECT_EQ(packed[2], 0);
    selectObject(dc, old);
    deleteObject(bitmap);
    deleteObject(narrow);
    deleteDC(dc);
    EXPECT_EQ(cCanvasSurfaceLease(dc).cairoSurface(), nullptr) << "a stale DC";
}

}  // namespace
