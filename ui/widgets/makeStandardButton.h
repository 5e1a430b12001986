#pragma once

#include "core/text/cString.h"

#include <memory>

namespace zemUI {

class cButton;

enum class StandardButton : int {
    OK = 1,
    Cancel = 2,
    Browse = 3,
    Apply = 4,
};

// A dialog button of the fixed size 75 x 23 with its standard text;
// empty for a kind outside 1 to 4.
[[nodiscard]] std::shared_ptr<cButton> makeStandardButton(StandardButton kind);

// The fixed English caption of a standard button: "OK", "Cancel",
// "Browse", "Apply", and for 5 and 6 the light switch's "Stop Light" and
// "Stop Dark"; empty for any other kind.
[[nodiscard]] zemCore::cString standardButtonCaption(int kind);

}  // namespace zemUI
