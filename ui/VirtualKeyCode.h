#pragma once

#include "ui/cKeyType.h"

#include <cstdint>

namespace zemUI {

// The platform's virtual-key code of a key type: the keys whose code in the
// key-type table is not the key's virtual-key code (keypad, cursor and
// function keys, the punctuation keys, Alt, Control, Shift and the editing
// keys) have theirs fixed here; every other key type answers its table code
// (so a key type the table lacks is added with -1). Main thread, as the
// key-type table.
std::int32_t getVirtualKeyCode(KeyType key);

}  // namespace zemUI
