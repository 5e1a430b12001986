#pragma once

#include "platform/host/handles.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The pixels under a device context as a Cairo image surface, for the 2D
// canvases, which draw with Cairo themselves rather than through GDI calls.
namespace host {

// A cairo_surface_t (kept as void* so that no header of ours names Cairo)
// for drawing what a DC would draw on its 32-bit pixels: the DC's (0, 0) is
// the surface's (0, 0), and the surface covers the bounding box of the DC's
// clip (the system clip of a window's paint DC included). It holds a copy of
// those pixels; the destructor writes back only the pixels inside the clip
// region, however shaped (a clipping parent's DC leaves its children out),
// so drawing past the DC's window lands nowhere. The clip is taken when
// made: later clip changes of the DC do not follow. Null for a DC that is
// not live, one without 32-bit pixels (a 24-bit bitmap) or with nothing
// left to draw on.
//
// Destroy it before the DC is released or its bitmap deselected. A canvas
// may keep its own reference to the surface longer; what it draws then goes
// nowhere. For the DC's thread; one per paint.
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
    // Where the surface's (0, 0) lies in the DC's pixels, their row
    // distance, and the clip's rectangles relative to the surface.
    std::uint8_t* mTarget = nullptr;
    std::ptrdiff_t mTargetStride = 0;
    std::vector<RECT> mClipRects;
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace host
