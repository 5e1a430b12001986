/*
 * Lends a device context's pixels to cairo. The constructor copies the clipped part of the DC into
 * an ARGB32 image surface, the drawing happens there, and the destructor copies the clip
 * rectangles back into the DC. If there is nothing to draw on, mSurface is not set and the
 * destructor does nothing. The DC's pixels must outlive the object, as mTarget points straight
 * into them.
 */
#include "platform/host/gdi/dcSurface.h"

#include "platform/host/gdi/detail/GdiTables.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A memory DC draws into its selected bitmap, any other into its own surface. Bitmaps that are not
// 32 bits deep are turned away, because the copying counts four bytes to a pixel.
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
    // Held until the constructor returns, so the DC and its bitmap stay as found while their
    // pixels are copied.
    std::lock_guard guard(tables.lock);
    const detail::sDeviceContext* dc = detail::findDC(tables, handle);
    if (!dc) return;
    const auto pixels = devicePixels(tables, *dc);
    if (!pixels || !pixels->firstRow || pixels->width <= 0 || pixels->height <= 0) return;

    detail::cPixelRegion clip(RECT{0, 0, pixels->width, pixels->height});
    if (dc->systemClip) clip.intersect(*dc->systemClip);
    if (dc->state.clip) clip.intersect(*dc->state.clip);
    if (clip.isEmpty()) return;
    // The surface covers only the clip's bounding box, which keeps the copies small when little is
    // to be redrawn.
    const RECT box = clip.bounds();

    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // cairo returns an object even on failure, and it is released like any other.
        cairo_surface_destroy(surface);
        return;
    }
    // With the box at (10, 20) and a stride of -400 this is firstRow - 8000 + 40. The sign of the
    // stride alone handles bottom-up bitmaps.
    mTarget = pixels->firstRow + static_cast<std::ptrdiff_t>(box.top) * pixels->stride +
              static_cast<std::ptrdiff_t>(box.left) * 4;
    mTargetStride = pixels->stride;
    // What lies there already shows under what is drawn with alpha.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row, since cairo's stride and the DC's can differ in size and sign.
    for (int y = 0; y < height; ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, mTarget + y * mTargetStride,
                    static_cast<std::size_t>(width) * 4);
    cairo_surface_mark_dirty(surface);
    for (RECT rect : clip.rectangles()) {
        rect.left -= box.left;
        rect.right -= box.left;
        rect.top -= box.top;
        rect.bottom -= box.top;
        mClipRects.push_back(rect);
    }
    // User (0, 0) is the DC's origin, which lies this far into the box.
    cairo_surface_set_device_offset(surface, dc->origin.x - box.left, dc->origin.y - box.top);
    mSurface = surface;
    // Measured from the DC's origin, not from the box, to match the user coordinates set by the
    // offset above.
    mWidth = box.right - dc->origin.x;
    mHeight = box.bottom - dc->origin.y;
}

cDCSurface::~cDCSurface() {
    if (!mSurface) return;
    auto* surface = static_cast<cairo_surface_t*>(mSurface);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The box can hold pixels outside a clip of several rectangles. Copying only the rectangles
    // leaves those untouched in the DC, whatever was drawn over them.
    for (const RECT& rect : mClipRects)
        for (int y = rect.top; y < rect.bottom; ++y)
            std::memcpy(mTarget + y * mTargetStride + static_cast<std::ptrdiff_t>(rect.left) * 4,
                        data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(rect.left) * 4,
                        static_cast<std::size_t>(rect.right - rect.left) * 4);
    cairo_surface_destroy(surface);
}

}  // namespace host
