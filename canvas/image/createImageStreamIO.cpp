/*
 * Chooses a codec from the name alone, without looking at the content.
 */
#include "canvas/image/createImageStreamIO.h"

#include "canvas/image/cBitmapStreamIO.h"
#include "canvas/image/cJpegStreamIO.h"
#include "canvas/image/cKTXStreamIO.h"
#include "canvas/image/cPngStreamIO.h"
#include "canvas/image/cWICStreamIO.h"

namespace zemImaging {

// Each call makes a new codec, which the caller owns. A name without an ending matches none of the
// tests and reaches the last line, so the result is never empty.
std::unique_ptr<cImageStreamIO> createImageStreamIO(const zemCore::cString& name) {
    if (name.endsWithIgnoreCase(".png")) return std::make_unique<cPngStreamIO>();
    if (name.endsWithIgnoreCase(".jpg") || name.endsWithIgnoreCase(".jpeg")) return std::make_unique<cJpegStreamIO>(100);
    if (name.endsWithIgnoreCase(".bmp")) return std::make_unique<cBitmapStreamIO>();
    if (name.endsWithIgnoreCase(".bc1")) return std::make_unique<cBC1StreamIO>();
    if (name.endsWithIgnoreCase(".ktx")) return std::make_unique<cKTXStreamIO>();
    return std::make_unique<cWICStreamIO>();
}

}  // namespace zemImaging
