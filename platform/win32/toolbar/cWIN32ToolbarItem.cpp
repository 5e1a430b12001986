/*
 * Manages the life of the component that stands for one toolbar item and copies its size to the
 * model. buildComponent drops the old component, lets the subclass create another and joins its
 * size changes; releaseComponent undoes this in reverse.
 */
#include "platform/win32/toolbar/cWIN32ToolbarItem.h"

#include "ui/cComponent.h"
#include "ui/menus/cMenu.h"
#include "ui/toolbar/cToolbarItem.h"

namespace zemUI {

cWIN32ToolbarItem::cWIN32ToolbarItem(std::weak_ptr<cToolbarItem> item) : mItem(std::move(item)) {}

// Does not call componentReleased, which would no longer reach a subclass here. A subclass that
// joins widgets must call releaseComponent in its own destructor.
cWIN32ToolbarItem::~cWIN32ToolbarItem() {
    if (mComponent) mComponent->preferredSizeChanged.disconnect(this, &cWIN32ToolbarItem::onComponentPreferredSizeChanged);
}

host::HWND cWIN32ToolbarItem::getNativeHandle() const {
    return mComponent ? mComponent->getNativeHandle() : nullptr;
}

void cWIN32ToolbarItem::showPopupMenu(std::shared_ptr<cMenu> menu) {
    if (!mComponent) return;
    const Rectangle<int>& bounds = mComponent->getBounds();
    // For a component 41 wide and 24 high the point is (20, 24): the middle of the lower edge,
    // rounded down.
    mComponent->showPopupMenu(std::move(menu), {bounds.width / 2, bounds.height});
}

std::shared_ptr<cComponent> cWIN32ToolbarItem::buildComponent(unsigned displayMode) {
    releaseComponent();
    if (!mItem.lock()) return nullptr;
    mDisplayMode = displayMode;
    mComponent = createComponent();
    if (!mComponent) return nullptr;
    // Joined before the panel's layout joins: the item's size must be new
    // when the layout hears of the change.
    mComponent->preferredSizeChanged.connect(this, &cWIN32ToolbarItem::onComponentPreferredSizeChanged);
    updateItemSize();
    return mComponent;
}

void cWIN32ToolbarItem::releaseComponent() {
    if (!mComponent) return;
    // The subclass leaves its widgets first, while the component still exists.
    componentReleased();
    mComponent->preferredSizeChanged.disconnect(this, &cWIN32ToolbarItem::onComponentPreferredSizeChanged);
    mComponent.reset();
}

void cWIN32ToolbarItem::updateItemSize() {
    auto item = mItem.lock();
    if (!item || !mComponent) return;
    const Dimension2<int> size = mComponent->getPreferredSize();
    item->setSize(size);
    item->setFixedSize(size);
}

void cWIN32ToolbarItem::onComponentPreferredSizeChanged(const Dimension2<int>&, const Dimension2<int>&) {
    updateItemSize();
}

}  // namespace zemUI
