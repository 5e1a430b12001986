#pragma once

#include "host/gdi/gdi.h"
#include "host/gdi/gdiplus.h"

#include <memory>

namespace zemUI::detail {

// A GDI+ bitmap (32-bit premultiplied) holding a copy of the bitmap's
// pixels at that size; none when GDI+ is not started, a size is not
// positive or the bitmap's rows are not width × 4 bytes apart.
[[nodiscard]] std::unique_ptr<host::cGdiplusBitmap> bitmapFromHBITMAP(host::HBITMAP bitmap, int width, int height);

// Brightens (a positive amount) or darkens the rectangle: the source, the
// bitmap when given (its pixels from (0, 0) to the rectangle's right and
// bottom) or else a copy of the rectangle's pixels, is drawn back into the
// rectangle, cleared first to transparent, with the amount added to red,
// green and blue (1 makes white, -1 black). Without a source image the
// rectangle stays cleared. Needs GDI+ started. Main thread only.
void adjustBrightness(host::HDC dc, const host::RECT& rect, host::HBITMAP bitmap, float amount);

}  // namespace zemUI::detail
