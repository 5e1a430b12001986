#pragma once

#include "ui/input/cKeyType.h"

namespace zemUI {

class cMenuItem;

// The label a native menu shows for an item: its text, then for an item
// with a key a tab and "Ctrl+", "Shift+" when the shift flag is set and the
// key is not typed with Shift anyway, and the key's display name. The text
// is the item's own or, while a menu opens, the one the update listeners
// left.
cString getMenuItemLabel(const cString& text, KeyType key, bool shift);
cString getMenuItemLabel(const cMenuItem& item);

}  // namespace zemUI
