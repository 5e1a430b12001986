#pragma once

#include "ui/input/cKeyType.h"

namespace zemUITest {

// The key type of Escape, which cancels a dialog.
inline constexpr zemUI::KeyType kEscape = 27;

}  // namespace zemUITest
