#include "ui/menus/cMenuItemGroup.h"

#include "ui/menus/cMenuItem.h"

#include <algorithm>

namespace zemUI {

cMenuItemGroup::~cMenuItemGroup() = default;

std::vector<std::shared_ptr<cMenuItem>> cMenuItemGroup::getItems() const {
    std::vector<std::shared_ptr<cMenuItem>> items;
    for (const auto& weak : mItems)
        if (auto item = weak.lock()) items.push_back(std::move(item));
    return items;
}

void cMenuItemGroup::addItem(const std::shared_ptr<cMenuItem>& item) {
    dropExpired();
    mItems.push_back(item);
    // The member holds the group while it listens, so `this` outlives the
    // listener; the member's address tells it apart from the others.
    const cMenuItem* member = item.get();
    item->checkedChanged.addListener(listenerKey(), [this, member](bool checked) { onMemberChecked(*member, checked); });
}

void cMenuItemGroup::removeItem(const cMenuItem& item) {
    // Also called from the member's destructor, when its own weak entry has
    // already expired: drop by address as well as by expiry.
    std::erase_if(mItems, [&item](const std::weak_ptr<cMenuItem>& weak) {
        auto locked = weak.lock();
        return !locked || locked.get() == &item;
    });
}

void cMenuItemGroup::dropExpired() {
    std::erase_if(mItems, [](const std::weak_ptr<cMenuItem>& weak) { return weak.expired(); });
}

void cMenuItemGroup::onMemberChecked(const cMenuItem& member, bool checked) {
    dropExpired();
    if (!checked) return;
    for (const auto& other : getItems())
        if (other.get() != &member && other->isChecked()) other->setChecked(false);
}

}  // namespace zemUI
