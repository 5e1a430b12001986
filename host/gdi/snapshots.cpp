/*
 * Copies a top-level window's back buffer into memory and can encode that copy as a PNG through
 * Cairo. Writing starts by taking a snapshot, so it fails for the same windows.
 */
#include "host/gdi/snapshots.h"

#include "host/gdi/detail/cBackBuffers.h"

#include "host/window/paint.h"
#include "host/window/windows.h"

#include <cairo.h>

#include <cstring>
#include <memory>

namespace host {

std::optional<sSnapshot> takeSnapshot(HWND topLevel) {
    // A child's root is another window, so child handles are turned away here.
    if (topLevel == nullptr || getAncestor(topLevel, GA_ROOT) != topLevel)
        return std::nullopt;
    updateWindow(topLevel);
    sSnapshot snapshot;
    // The copy also fills in width and height; an empty result means there is nothing to show.
    snapshot.pixels = detail::cBackBuffers::instance().copyOf(topLevel, snapshot.width, snapshot.height);
    if (snapshot.pixels.empty())
        return std::nullopt;
    return snapshot;
}

bool writeSnapshotPng(HWND topLevel, const std::filesystem::path& file) {
    auto snapshot = takeSnapshot(topLevel);
    if (!snapshot)
        return false;
    // Cairo's ARGB32 is premultiplied native-endian 0xAARRGGBB: on the
    // little-endian machines we build for, the bytes of our BGRA pixels.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, snapshot->width);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, snapshot->width, snapshot->height), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards.
    cairo_surface_flush(surface.get());
    unsigned char* rows = cairo_image_surface_get_data(surface.get());
    // Copied row by row because Cairo sets its own stride, while snapshot rows are packed: at
    // width 100, row 2 starts at byte 800.
    for (std::int32_t y = 0; y < snapshot->height; ++y)
        std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * stride,
                    &snapshot->pixels[static_cast<std::size_t>(y) * snapshot->width * 4],
                    static_cast<std::size_t>(snapshot->width) * 4);
    cairo_surface_mark_dirty(surface.get());
    return cairo_surface_write_to_png(surface.get(), file.string().c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace host
