#pragma once

#include "platform/host/handles.h"

// The pixels under a device context as a Cairo image surface, for the 2D
// canvases, which draw with Cairo themselves rather than through GDI calls.
namespace host {

// A cairo_surface_t (kept as void* so that no header of ours names Cairo)
// over the 32-bit pixels a DC draws on: the DC's (0, 0) is the surface's
// (0, 0), and the surface reaches no pixel outside the bounding box of the
// DC's clip (the system clip of a window's paint DC included), so drawing
// past the DC's window lands nowhere. Taken when made: later clip changes
// of the DC do not follow. Null for a DC that is not live, one without
// 32-bit pixels (a 24-bit bitmap) or with nothing left to draw on.
//
// The pixels are the DC's own, drawn in place; the surface must not be
// drawn on once the DC is released or its bitmap deselected. For the DC's
// thread; one per paint.
class cDCSurface {
public:
    explicit cDCSurface(HDC dc);
    cDCSurface(const cDCSurface&) = delete;
    cDCSurface& operator=(const cDCSurface&) = delete;
    ~cDCSurface();

    [[nodiscard]] void* cairoSurface() const { return mSurface; }
    // From the DC's (0, 0) to the right and bottom edges of the clip box;
    // 0 without a surface.
    [[nodiscard]] int width() const { return mWidth; }
    [[nodiscard]] int height() const { return mHeight; }

private:
    void* mSurface = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace host
