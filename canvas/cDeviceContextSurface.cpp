/*
 * Shares one block of pixels between GDI and Cairo. The constructor copies the rectangle into a
 * DIB and wraps the DIB's memory as a Cairo surface; the destructor copies the drawn pixels back
 * and frees everything. The surface goes into mContext last, so a step that fails earlier leaves
 * context() null and the destructor releases only what had been made.
 */
#include "canvas/cDeviceContextSurface.h"

#include <cairo.h>

#include <cstdint>

namespace zemGraphics {

cDeviceContextSurface::cDeviceContextSurface(host::HDC dc, const host::RECT& area) : mTarget(dc), mArea(area) {
    const std::int32_t width = area.right - area.left;
    const std::int32_t height = area.bottom - area.top;
    if (!dc || width <= 0 || height <= 0) return;
    host::BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first, as Cairo keeps its rows
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    mBitmap = host::createDIBSection(nullptr, info, host::DIB_RGB_COLORS, &bits);
    mMemoryDC = host::createCompatibleDC(nullptr);
    if (!mBitmap || !bits || !mMemoryDC) return;
    // The blits reach the DIB's pixels only while it is selected here; the bitmap it displaces is
    // kept for the destructor.
    mPreviousBitmap = host::selectObject(mMemoryDC, mBitmap);
    // The canvas blends onto what lies there already.
    host::bitBlt(mMemoryDC, 0, 0, width, height, dc, area.left, area.top, host::SRCCOPY);
    // Both keep blue, green, red and premultiplied alpha per 32-bit pixel.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits),
                                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    // Cairo reports failure through an error surface, not a null pointer.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    mContext = {surface, width, height};
}

cDeviceContextSurface::~cDeviceContextSurface() {
    if (auto* surface = static_cast<cairo_surface_t*>(mContext.cairoSurface)) {
        // Pending Cairo drawing must reach the shared memory before GDI reads it.
        cairo_surface_flush(surface);
        host::bitBlt(mTarget, mArea.left, mArea.top, mContext.width, mContext.height, mMemoryDC, 0, 0, host::SRCCOPY);
        cairo_surface_destroy(surface);
    }
    if (mMemoryDC) {
        // GDI cannot delete a bitmap that is still selected into a DC.
        if (mPreviousBitmap) host::selectObject(mMemoryDC, mPreviousBitmap);
        host::deleteDC(mMemoryDC);
    }
    if (mBitmap) host::deleteObject(mBitmap);
}

}  // namespace zemGraphics
