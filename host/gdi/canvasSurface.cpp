/*
 * Lends a canvas a private Cairo image of a DC's pixels and writes it back when the lease ends.
 * The constructor copies in and the destructor copies out, each looking the DC up under the GDI
 * table lock, which is not held in between.
 */
#include "host/gdi/canvasSurface.h"

#include "host/gdi/detail/GdiTables.h"

#include <cairo.h>

#include <mutex>

namespace host {

cCanvasSurfaceLease::cCanvasSurfaceLease(HDC dc) : mDc(dc) {
    auto& tables = detail::gdiTables();
    std::lock_guard guard(tables.lock);
    detail::sDeviceContext* context = detail::findDC(tables, dc);
    if (!context) return;
    detail::cDrawTarget target(tables, *context);
    // Each early return leaves mSurface null, which makes the destructor do nothing.
    if (target.clip().isEmpty()) return;
    const RECT box = target.clip().bounds();
    // The clip is in target coordinates: an origin at x 100 and a clip from 120 to 300 give width
    // 200, not 180.
    const int width = box.right - context->origin.x;
    const int height = box.bottom - context->origin.y;
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    // What lies under the DC, so that a canvas drawing with alpha blends
    // with it as it would on the DC itself.
    auto* source = static_cast<cairo_surface_t*>(target.surface());
    cairo_surface_flush(source);
    cairo_t* cr = cairo_create(surface);
    // SOURCE copies alpha too, instead of blending onto the blank image.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, -context->origin.x, -context->origin.y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    mSurface = surface;
    mWidth = width;
    mHeight = height;
}

cCanvasSurfaceLease::~cCanvasSurfaceLease() {
    auto* surface = static_cast<cairo_surface_t*>(mSurface);
    if (!surface) return;
    cairo_surface_flush(surface);
    {
        auto& tables = detail::gdiTables();
        std::lock_guard guard(tables.lock);
        // Looked up afresh; if the DC is gone, the pixels are dropped.
        if (detail::sDeviceContext* context = detail::findDC(tables, mDc)) {
            detail::cDrawTarget target(tables, *context);
            // Clipped to what the DC may draw, with its origin at (0, 0).
            auto* cr = static_cast<cairo_t*>(target.context());
            cairo_save(cr);
            // The image already holds the backdrop, so blending it again would apply it twice.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    cairo_surface_destroy(surface);
}

}  // namespace host
