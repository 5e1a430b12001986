#pragma once

#include "canvas/sDrawingSurface.h"

#include "platform/host/gdi/gdi.h"

namespace zemGraphics {

// Lets a canvas draw on a rectangle of a GDI device context (a window's paint
// or window DC): a 32-bit DIB of the rectangle's size, filled with what the
// DC shows there, handed to the canvas as its native context; the destructor
// copies the DIB back, within the DC's own clip. The canvas's (0, 0) is the
// rectangle's top-left corner. The DC must outlive it. Main thread only.
class cDeviceContextSurface {
public:
    cDeviceContextSurface(host::HDC dc, const host::RECT& area);
    ~cDeviceContextSurface();
    cDeviceContextSurface(const cDeviceContextSurface&) = delete;
    cDeviceContextSurface& operator=(const cDeviceContextSurface&) = delete;

    // For beginDraw; null when the area is empty or GDI refused the DIB.
    sDrawingSurface* context() { return mContext.cairoSurface ? &mContext : nullptr; }

private:
    host::HDC mTarget;
    host::RECT mArea;
    host::HDC mMemoryDC = nullptr;
    host::HBITMAP mBitmap = nullptr;
    host::HGDIOBJ mPreviousBitmap = nullptr;
    sDrawingSurface mContext;
};

}  // namespace zemGraphics
