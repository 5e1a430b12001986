#pragma once

#include "core/text/cString.h"

namespace Lumivor {

// "Label Size: n", the text an area's structure label shows while the label
// size is being chosen (KVRProperty::LabelsAlwaysShown), in the interface's
// language.
[[nodiscard]] zemCore::cString labelSizePreview(int size);

}  // namespace Lumivor
