#pragma once

#include "ui/input/cKeyType.h"

#include <cstdint>

namespace zemUI {

// The platform's virtual-key code of a key type: the keys whose code in the
// key-type table is not the key's virtual-key code (keypad, cursor and
// function keys, the punctuation keys, Alt, Control, Shift and the editing
// keys) have theirs fixed here; every other key type answers its table code
// (so a key type the table lacks is added with -1). Main thread, as the
// key-type table.
std::int32_t getVirtualKeyCode(KeyType key);

// The key type of a virtual-key code, the inverse for the same keys (the
// comma, period and slash keys give their shifted key types 42, 31 and 54);
// Pause, Select, Print, Execute, Help and the keypad separator give 0; any
// other code its key type by character code (keyTypeFromCode). Main thread.
KeyType virtualKeyToKeyType(std::int32_t virtualKey);

}  // namespace zemUI
