/*
 * Picks an image reader and writer from the end of the name alone, ignoring case, and hands its
 * ownership to the caller.
 */
#include "canvas/createImageStreamIO.h"

#include "canvas/cBitmapStreamIO.h"
#include "canvas/cJpegStreamIO.h"
#include "canvas/cKTXStreamIO.h"
#include "canvas/cPngStreamIO.h"
#include "canvas/cWICStreamIO.h"

namespace zemImaging {

std::unique_ptr<cImageStreamIO> createImageStreamIO(const zemCore::cString& name) {
    if (name.endsWithIgnoreCase(".png")) return std::make_unique<cPngStreamIO>();
    if (name.endsWithIgnoreCase(".jpg") || name.endsWithIgnoreCase(".jpeg")) return std::make_unique<cJpegStreamIO>(100);
    if (name.endsWithIgnoreCase(".bmp")) return std::make_unique<cBitmapStreamIO>();
    if (name.endsWithIgnoreCase(".bc1")) return std::make_unique<cBC1StreamIO>();
    if (name.endsWithIgnoreCase(".ktx")) return std::make_unique<cKTXStreamIO>();
    // Names matching no ending above, such as an empty one or "a.png.tmp", end up here.
    return std::make_unique<cWICStreamIO>();
}

}  // namespace zemImaging
