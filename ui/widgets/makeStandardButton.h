#pragma once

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

}  // namespace zemUI
