#pragma once

#include "core/text/cString.h"

#include <memory>

namespace zemCore {
class cProgress;
}  // namespace zemCore
namespace zemIO {
class cInputStream;
class cInputStreamProducer;
}  // namespace zemIO

namespace zemGraphics {

class cSeparator;

// Reads a Wavefront OBJ model as a separator named after the model whose
// children are one cTriangleMeshNode per material part, in the order the
// parts are first used; each node is named after its material and draws with
// its own material enabled and set from the MTL values, and with the part's
// images as its textures. Without a stream the name is opened through the
// producer; the producer (may be null) resolves the material and image
// files. The progress (may be null) goes from 0 to 1. Throws the reader's
// cExceptionBase naming the file and line. Any thread: the nodes are new and
// seen by nobody else until returned.
std::shared_ptr<cSeparator> readObjModel(const zemCore::cString& name, zemIO::cInputStream* stream,
                                         zemIO::cInputStreamProducer* producer, zemCore::cProgress* progress);

}  // namespace zemGraphics
