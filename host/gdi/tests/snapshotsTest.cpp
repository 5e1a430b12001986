/*
 * Takes a snapshot of a window with two coloured children and checks it pixel by pixel, then
 * writes the same window as a PNG and reads that back through cairo to compare the bytes. Windows
 * that are not top-level, and a null handle, must be refused.
 */
#include "host/gdi/snapshots.h"

#include "PaintTestSupport.h"

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <memory>

using namespace host;

namespace {

TEST_F(cPaintTest, SnapshotShowsAWindowTreeAfterItsPaints) {
    const HWND top = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 64, 64});
    const HWND left = make(WS_CHILD | WS_VISIBLE, RECT{8, 8, 32, 56}, top);
    const HWND right = make(WS_CHILD | WS_VISIBLE, RECT{36, 8, 56, 32}, top);
    // The top window has no colour of its own here, so the fixture's background shows around the
    // children.
    mColours = {{left, rgb(255, 0, 0)}, {right, rgb(0, 0, 255)}};

    // No loop run: the snapshot itself sends the due paints.
    const auto snapshot = takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    ASSERT_EQ(snapshot->width, 64);
    ASSERT_EQ(snapshot->height, 64);
    struct sProbe {
        int x, y;
        COLORREF colour;
    };
    // The probes sit on both sides of the edges: the left child ends at x 32, exclusive, so 31 is
    // red and 32 is background.
    for (const auto& probe : {sProbe{0, 0, background}, sProbe{8, 8, rgb(255, 0, 0)}, sProbe{31, 55, rgb(255, 0, 0)},
                              sProbe{32, 20, background}, sProbe{36, 8, rgb(0, 0, 255)},
                              sProbe{55, 31, rgb(0, 0, 255)}, sProbe{55, 32, background},
                              sProbe{63, 63, background}}) {
        SCOPED_TRACE(testing::Message() << probe.x << ", " << probe.y);
        EXPECT_EQ(at(*snapshot, probe.x, probe.y), probe.colour);
        // Pixels are 4 bytes in packed rows, alpha last: for (8, 8) that is byte (8 * 64 + 8) * 4
        // + 3 = 2083.
        EXPECT_EQ(snapshot->pixels[static_cast<std::size_t>(probe.y * 64 + probe.x) * 4 + 3], 255);
    }

    // The PNG holds the same pixels.
    const auto file = std::filesystem::path(testing::TempDir()) / "cPaintTestSnapshot.png";
    ASSERT_TRUE(writeSnapshotPng(top, file));
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> read(
        cairo_image_surface_create_from_png(file.string().c_str()), cairo_surface_destroy);
    // On failure cairo returns a surface in an error state and not null, so the status must be
    // checked before the data is used.
    ASSERT_EQ(cairo_surface_status(read.get()), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(read.get()), 64);
    const unsigned char* rows = cairo_image_surface_get_data(read.get());
    const int stride = cairo_image_surface_get_stride(read.get());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{8, 8}, std::pair{40, 10}, std::pair{60, 60}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        // Cairo's rows are stepped by its own stride, the snapshot's by 64 pixels.
        EXPECT_EQ(std::memcmp(rows + y * stride + x * 4, &snapshot->pixels[static_cast<std::size_t>(y * 64 + x) * 4], 4),
                  0);
    }

    // Only top-level windows have a snapshot.
    EXPECT_FALSE(takeSnapshot(left));
    EXPECT_FALSE(takeSnapshot(nullptr));
    EXPECT_FALSE(writeSnapshotPng(left, file));
}

}  // namespace
