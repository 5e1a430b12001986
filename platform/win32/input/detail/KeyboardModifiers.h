#pragma once

#include "ui/input/InputEventTypes.h"

namespace zemUI {

// Alt, Control and Shift as the keyboard state holds them now, for the
// events the native producers make. Main thread.
[[nodiscard]] ModifierFlags keyboardModifiers();

}  // namespace zemUI
