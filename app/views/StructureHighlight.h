#pragma once

#include <memory>

namespace zemMorphidex {
class cStructure;
}

namespace Lumivor {

// The index list's highlight: the colour of KVRProperty::HighlightColor as
// custom colour of the structure's object and of each of its parts' objects in
// the current dataset (KVRProperty::ActiveDataset); under the no-colour value
// each object keeps the colour it shows now (its custom colour, else its
// default). Structures without an object are skipped.
void applyHighlightColorToParts(const std::shared_ptr<zemMorphidex::cStructure>& structure);

}  // namespace Lumivor
