#include "ui/menus/MenuItemLabel.h"

#include "ui/input/KeyDisplayName.h"
#include "ui/menus/cMenuItem.h"

namespace zemUI {

cString getMenuItemLabel(const cString& text, KeyType key, bool shift) {
    if (key == 0) return text;
    cString label = text + "\tCtrl+";
    if (shift && !keyImpliesShift(key)) label += "Shift+";
    return label + keyDisplayName(key);
}

cString getMenuItemLabel(const cMenuItem& item) {
    return getMenuItemLabel(item.getText(), item.getKey(), item.isShift());
}

}  // namespace zemUI
