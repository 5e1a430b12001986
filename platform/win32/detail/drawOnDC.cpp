/*
 * Leases the DC's pixels, wraps them as a drawing surface and runs the caller's drawing between
 * beginDraw and endDraw.
 */
#include "platform/win32/detail/drawOnDC.h"

#include "canvas/cGraphics2D.h"
#include "canvas/sDrawingSurface.h"

#include "host/gdi/canvasSurface.h"

namespace zemUI::detail {

bool drawOnDC(host::HDC dc, const zemMath::Rectangle<int>& updateRect,
              const std::function<zemGraphics::cWindowsGraphics2D&(const zemMath::Dimension2<int>& pixels)>& canvasFor,
              const std::function<void(zemGraphics::cWindowsGraphics2D& canvas)>& draw) {
    // Declared before the surface that borrows its pixels, so it is released last.
    const host::cCanvasSurfaceLease lease(dc);
    if (!lease.cairoSurface()) return false;
    zemGraphics::sDrawingSurface surface{lease.cairoSurface(), lease.width(), lease.height()};
    zemGraphics::cWindowsGraphics2D& canvas = canvasFor({lease.width(), lease.height()});
    canvas.beginDraw(updateRect, &surface);
    try {
        draw(canvas);
    } catch (...) {
        // An exception from endDraw is swallowed here, so that the one from draw reaches the
        // caller.
        try {
            canvas.endDraw();
        } catch (...) {
        }
        throw;
    }
    canvas.endDraw();
    return true;
}

}  // namespace zemUI::detail
