#pragma once

#include "ui/input/cKeyType.h"

namespace zemUI {

// The text that names a key type in a menu's accelerator label: the
// character itself for upper-case letters, digits and , . / < > ?; "^",
// "Down Arrow", "Enter", "Del", "Left Arrow", "Minus", "Plus", "Right
// Arrow", "Space" and "Up Arrow" for the named keys; the key's own
// character for the keypad's × and the symbol keys 170 to 183; "Undefined"
// for every other key (the function keys and Escape among them). Main
// thread, as the key-type table.
cString keyDisplayName(KeyType key);

// Whether the key is typed with Shift on its own: the keys whose character
// is <, > or ?, and the minus and plus keys (43, 52). Their accelerators
// need Shift and their labels say no "Shift+" of their own.
bool keyImpliesShift(KeyType key);

}  // namespace zemUI
