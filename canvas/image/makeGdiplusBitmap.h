#pragma once

#include "host/gdi/gdiplus.h"

#include <memory>

namespace zemImaging {

class cImage;

// The image's pixels as a GDI+ bitmap for the GDI+ canvas. Blue-first 8-bit
// images whose rows are 4-byte aligned are wrapped in place (BGR as 24-bit
// RGB, BGRA as 32-bit ARGB, or premultiplied ARGB when the image says its
// colour is multiplied already): the image must then outlive the bitmap and
// keep its buffer. Every other image (grey, red-first, 16-bit components,
// rows not 4-byte aligned) becomes a blue-first 8-bit copy owned by the
// bitmap: 16-bit components by their high byte, grey into all three
// colours, alpha kept. Empty for an image without pixels or when GDI+ is
// not started.
[[nodiscard]] std::unique_ptr<host::cGdiplusBitmap> makeGdiplusBitmap(const cImage& image);

}  // namespace zemImaging
