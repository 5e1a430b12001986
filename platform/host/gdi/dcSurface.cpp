#include "platform/host/gdi/dcSurface.h"

#include "platform/host/gdi/detail/GdiTables.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace host {

namespace {

// The DC's pixels in device coordinates: the first row, the distance
// between rows (negative for a bottom-up bitmap) and the size.
struct sDevicePixels {
    std::uint8_t* firstRow = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

std::optional<sDevicePixels> devicePixels(detail::sGdiTables& tables, const detail::sDeviceContext& dc) {
    if (!dc.memory) {
        const sPixelSurface& surface = dc.surface;
        return sDevicePixels{surface.pixels, surface.stride, surface.width, surface.height};
    }
    detail::sGdiObject* object = detail::findObject(tables, dc.state.bitmap, detail::GdiKind::Bitmap);
    if (!object || object->bitmap.bitCount != 32) return std::nullopt;
    detail::sBitmapObject& bitmap = object->bitmap;
    // A bottom-up bitmap is the same rows walked backwards.
    return sDevicePixels{bitmap.row(0), bitmap.topDown ? bitmap.stride : -bitmap.stride, bitmap.width,
                         bitmap.height};
}

}  // namespace

cDCSurface::cDCSurface(HDC handle) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    const detail::sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return;
    const auto pixels = devicePixels(tables, *dc);
    if (!pixels || !pixels->firstRow || pixels->width <= 0 || pixels->height <= 0) return;

    detail::cPixelRegion clip(RECT{0, 0, pixels->width, pixels->height});
    if (dc->systemClip) clip.intersect(*dc->systemClip);
    if (dc->state.clip) clip.intersect(*dc->state.clip);
    if (clip.isEmpty()) return;
    const RECT box = clip.bounds();

    std::uint8_t* corner = pixels->firstRow + static_cast<std::ptrdiff_t>(box.top) * pixels->stride +
                           static_cast<std::ptrdiff_t>(box.left) * 4;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(corner, CAIRO_FORMAT_ARGB32, box.right - box.left, box.bottom - box.top,
                                            static_cast<int>(pixels->stride));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    // User (0, 0) is the DC's origin, which lies this far into the box.
    cairo_surface_set_device_offset(surface, dc->origin.x - box.left, dc->origin.y - box.top);
    mSurface = surface;
    mWidth = box.right - dc->origin.x;
    mHeight = box.bottom - dc->origin.y;
}

cDCSurface::~cDCSurface() {
    if (!mSurface) return;
    auto* surface = static_cast<cairo_surface_t*>(mSurface);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

}  // namespace host
