#pragma once

namespace zemGraphics {

// The native drawing context a window, an offscreen image or a test hands to
// cWindowsGraphics2D::beginDraw: a Cairo image surface (cairo_surface_t*,
// kept opaque so that no header of ours names Cairo) and its size in pixels.
// The caller owns the surface and keeps it alive while a canvas is bound to
// it; a canvas keeps its own reference for as long as it draws there.
struct sDrawingSurface {
    void* cairoSurface = nullptr;
    int width = 0;
    int height = 0;
};

}  // namespace zemGraphics
