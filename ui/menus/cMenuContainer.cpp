#include "ui/menus/cMenuContainer.h"

#include "ui/menus/cMenuItem.h"

#include "core/cExceptionBase.h"

#include <algorithm>

namespace zemUI {

cMenuContainer::cMenuContainer() {
    displayableChanged.connect(this, &cMenuContainer::onDisplayableChanged);
}

cMenuContainer::cMenuContainer(const cString& text) : cMenuComponent(text) {
    displayableChanged.connect(this, &cMenuContainer::onDisplayableChanged);
}

cMenuContainer::~cMenuContainer() = default;

void cMenuContainer::ensurePeer() {
    cMenuComponent::ensurePeer();
    for (const auto& child : std::vector(mChildren)) child->ensurePeer();
}

void cMenuContainer::insertMenuComponent(std::shared_ptr<cMenuComponent> child, std::size_t index) {
    if (!child) return;
    if (std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end())
        throw zemCore::cExceptionBase("MenuComponent added twice to container");
    // Taken before anything changes: a container outside a shared_ptr fails
    // here with bad_weak_ptr and stays as it was.
    auto self = std::static_pointer_cast<cMenuContainer>(shared_from_this());

    if (index >= mChildren.size()) {
        mChildren.push_back(child);
        index = mChildren.size() - 1;
    } else {
        mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(index), child);
    }
    child->setParent(self);
    if (getPeer()) child->ensurePeer();
    child->setDisplayable(isDisplayable());
    childAdded.fire(child, index);
}

void cMenuContainer::addSeparator() {
    insertMenuComponent(std::make_shared<cMenuItem>(MenuItemKind::Plain), kAppend);
}

void cMenuContainer::removeMenuComponent(const std::shared_ptr<cMenuComponent>& child) {
    const std::size_t index = indexOfMenuComponent(child);
    if (index < mChildren.size()) removeMenuComponentAt(index);
}

void cMenuContainer::removeMenuComponentAt(std::size_t index) {
    if (index >= mChildren.size()) return;
    auto child = mChildren[index];
    mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->isDisplayable()) child->setDisplayable(false);
    child->setParent(nullptr);
    childRemoved.fire(child, index);
}

void cMenuContainer::removeAllMenuComponents() {
    while (!mChildren.empty()) removeMenuComponentAt(mChildren.size() - 1);
}

std::size_t cMenuContainer::indexOfMenuComponent(const std::shared_ptr<cMenuComponent>& child) const {
    return static_cast<std::size_t>(std::find(mChildren.begin(), mChildren.end(), child) - mChildren.begin());
}

void cMenuContainer::onDisplayableChanged(bool displayable) {
    // A copy: a child's listeners may change the menu while it is walked.
    for (const auto& child : std::vector(mChildren)) child->setDisplayable(displayable);
}

}  // namespace zemUI
