#pragma once

#include "core/math/Color4.h"

#include <functional>
#include <memory>

namespace zemImaging {
class cImage;
}
namespace zemVolumeApp {
class cCrossSectionScene;
}

namespace Lumivor {

// Draws the view into a new image at its own size, cleared with the colour
// given or, for null, the view's own background; null when it cannot.
using tViewImageRenderer = std::function<std::unique_ptr<zemImaging::cImage>(const zemMath::Color4<float>* background)>;

// The save command of the view areas: asks for a file over the main window
// ("PNG Image", then "JPEG Image"), renders the view and writes it. A name
// ending in "png" (any case) gets a transparent background; every other
// name the view's background in three channels, written by the codec of its
// ending. The scene's plane lines, when one is given, are hidden for the
// render and shown again as they were.
//
// Nothing escapes the command: a render or write that fails shows its
// message in an error box, and the file is written beside the target and
// renamed over it, so an earlier file stays whole. A cancel does nothing.
// Main thread only.
void saveViewImage(const tViewImageRenderer& render, zemVolumeApp::cCrossSectionScene* planeLines);

}  // namespace Lumivor
