#pragma once

#include "canvas/image/cImageStreamIO.h"
#include "core/text/cString.h"

#include <memory>

namespace zemImaging {

// The codec for a file or resource name, by its ending in any case: ".png"
// PNG, ".jpg" and ".jpeg" JPEG (quality 100), ".bmp" BMP (writing only),
// ".bc1" and ".ktx" the compressed formats, anything else the platform's
// reader (reading files only).
std::unique_ptr<cImageStreamIO> createImageStreamIO(const zemCore::cString& name);

}  // namespace zemImaging
