/*
 * Swaps an item's label between two texts by listening to its own checkedChanged, so a check
 * change made by perform() or by a group updates the label alike.
 */
#include "ui/menus/cTextToggleMenuItem.h"

namespace zemUI {

cTextToggleMenuItem::cTextToggleMenuItem(const cString& text)
    : cMenuItem(text, MenuItemKind::TextToggle), mUncheckedText(text) {
    checkedChanged.connect(this, &cTextToggleMenuItem::onCheckedChanged);
}

cTextToggleMenuItem::cTextToggleMenuItem(const cString& text, KeyType key)
    : cMenuItem(text, key, MenuItemKind::TextToggle), mUncheckedText(text) {
    checkedChanged.connect(this, &cTextToggleMenuItem::onCheckedChanged);
}

cTextToggleMenuItem::~cTextToggleMenuItem() = default;

void cTextToggleMenuItem::setCheckedText(const cString& text) {
    if (mCheckedText == text) return;
    mCheckedText = text;
    // While unchecked the new text is only stored; the next check shows it.
    if (isChecked()) setText(mCheckedText);
}

void cTextToggleMenuItem::onCheckedChanged(bool checked) {
    setText(checked ? mCheckedText : mUncheckedText);
}

}  // namespace zemUI
