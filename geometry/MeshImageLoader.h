#pragma once

#include "core/text/cString.h"

#include <functional>
#include <memory>

namespace zemImaging {
class cImage;
}  // namespace zemImaging

namespace zemIO {
class cInputStream;
}  // namespace zemIO

namespace ulkGeometry {

// Decodes the image files that mesh files name (textures, normal maps). The
// decoders live in the 2D layer above this library, which installs one at
// start-up; until then the readers leave a mesh's images empty. The loader
// gets the opened file and its name (for the format and for messages) and
// returns the image, or null for a file it cannot decode; what it throws
// leaves the reader that called it. Called on the readers' threads, so it
// must be safe on any thread.
using MeshImageLoader =
    std::function<std::shared_ptr<zemImaging::cImage>(zemIO::cInputStream& file, const zemCore::cString& name)>;

// Replaces the installed loader; an empty function uninstalls it. Any thread.
void setMeshImageLoader(MeshImageLoader loader);
MeshImageLoader getMeshImageLoader();

}  // namespace ulkGeometry
