#pragma once

#include "host/window/handles.h"

// What a 2D canvas draws on when a window hands it a DC: a Cairo image
// surface (cairo_surface_t*, held as void* so that no header of ours names
// Cairo) whose (0, 0) is the DC's (0, 0). It starts as a copy of what lies
// under the DC and goes back through the DC's clip when the lease ends, so a
// canvas never draws outside what the DC may draw (a child's paint DC stays
// inside its window and what its ancestors leave visible).
namespace host {

// Covers the DC from its (0, 0) to the right and bottom edges of its clip.
// The DC must outlive the lease; for the DC's thread. The surface is
// reference counted: a canvas that keeps it after the lease keeps only
// pixels that no longer reach the DC.
class cCanvasSurfaceLease {
public:
    explicit cCanvasSurfaceLease(HDC dc);
    ~cCanvasSurfaceLease();
    cCanvasSurfaceLease(const cCanvasSurfaceLease&) = delete;
    cCanvasSurfaceLease& operator=(const cCanvasSurfaceLease&) = delete;

    // Null when the DC is not live or its clip is empty.
    [[nodiscard]] void* cairoSurface() const { return mSurface; }
    [[nodiscard]] int width() const { return mWidth; }
    [[nodiscard]] int height() const { return mHeight; }

private:
    HDC mDc;
    void* mSurface = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace host
