#pragma once

#include "ui/input/cKeyType.h"

namespace zemUI::detail {

// The key types that come in runs without a character of their own: the
// keypad digits 0 to 9 (74 to 83) and the function keys F1 to F24 (84 to 107).
inline constexpr KeyType firstKeypadDigit = 74;
inline constexpr KeyType firstFunctionKey = 84;

}  // namespace zemUI::detail
