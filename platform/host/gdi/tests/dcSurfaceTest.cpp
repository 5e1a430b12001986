#include "platform/host/gdi/dcSurface.h"

#include "GdiTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

using namespace host;

namespace {

constexpr COLORREF red = rgb(255, 0, 0);
constexpr COLORREF blue = rgb(0, 0, 255);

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
    int expectedWidth;    // of the cDCSurface
    int expectedHeight;
};

class cDCSurfaceTest : public testing::TestWithParam<sSurfaceCase> {};

// A fill far beyond the surface lands exactly on the DC's clip box, and
// user (0, 0) is the DC's origin.
TEST_P(cDCSurfaceTest, DrawsAtTheOriginOfTheDCInsideItsClip) {
    const auto& row = GetParam();
    sTestSurface pixels;
    cSurfaceDC dc(pixels, row.origin, row.clip);
    if (row.ownClip.right > row.ownClip.left)
        intersectClipRect(dc, row.ownClip.left, row.ownClip.top, row.ownClip.right, row.ownClip.bottom);

    {
        cDCSurface surface(dc);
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
    Cases, cDCSurfaceTest,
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
TEST(cDCSurfaceTest, KeepsToAClipRegionOfAnyShape) {
    sTestSurface pixels(rgb(0, 0, 255));
    cSurfaceDC dc(pixels);
    const POINT corners[] = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    const HRGN shape = createPolygonRgn(corners, ALTERNATE);
    selectClipRgn(dc, shape);
    deleteObject(shape);
    {
        cDCSurface surface(dc);
        ASSERT_NE(surface.cairoSurface(), nullptr);
        fill(surface.cairoSurface(), 0, 0, 64, 64, 1, 0, 0);
    }
    EXPECT_EQ(pixels.count(red), 20 * 10 + 10 * 10);
    EXPECT_EQ(pixels.at(15, 15), blue) << "inside the bounding box, outside the shape";
    EXPECT_EQ(pixels.at(5, 15), red);
}

TEST(cDCSurfaceTest, ReachesOnlyThe32BitBitmapOfAMemoryDCInItsOwnRowOrder) {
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
        cDCSurface surface(dc);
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
    EXPECT_EQ(cDCSurface(dc).cairoSurface(), nullptr) << "24-bit pixels are no Cairo surface";
    selectObject(dc, old);
    deleteObject(bitmap);
    deleteObject(narrow);
    deleteDC(dc);
    EXPECT_EQ(cDCSurface(dc).cairoSurface(), nullptr) << "a stale DC";
}

}  // namespace
