#pragma once

#include "core/text/cString.h"

namespace zemUI {

// A label as a native control shows it literally: every "&" doubled (the
// controls read a lone one as the mark of a mnemonic), then every "&&&&"
// back to "&&", so that a label that already had "&&" keeps exactly that.
[[nodiscard]] zemCore::cString escapeAmpersands(const zemCore::cString& text);

}  // namespace zemUI
