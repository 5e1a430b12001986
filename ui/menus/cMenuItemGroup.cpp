#include "ui/menus/cMenuItemGroup.h"

#include "ui/menus/cMenuItem.h"

namespace zemUI {

cMenuItemGroup::~cMenuItemGroup() = default;

std::vector<std::shared_ptr<cMenuItem>> cMenuItemGroup::getItems() const { return mItems.live(); }

void cMenuItemGroup::addItem(const std::shared_ptr<cMenuItem>& item) {
    mItems.add(item);
    // The member holds the group while it listens, so `this` outlives the
    // listener; the member's address tells it apart from the others.
    const cMenuItem* member = item.get();
    item->checkedChanged.addListener(listenerKey(), [this, member](bool checked) { onMemberChecked(*member, checked); });
}

void cMenuItemGroup::onMemberChecked(const cMenuItem& member, bool checked) {
    mItems.purge();
    if (!checked) return;
    mItems.turnOffAllBut(
        &member, [](const cMenuItem& item) { return item.isChecked(); },
        [](cMenuItem& item) { item.setChecked(false); });
}

}  // namespace zemUI
