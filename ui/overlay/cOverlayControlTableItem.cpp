/*
 * Implements a table row that reaches its pane through a weak link, locked anew at each use, so a
 * pane that is gone leads to the container's answer, null or false. A new user value runs from
 * storage through a hook to a layout request, while a new colour only invalidates.
 */
#include "ui/overlay/cOverlayControlTableItem.h"

#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/overlay/table/cOverlayControlTablePane.h"

namespace zemUI {

cOverlayControlTableItem::cOverlayControlTableItem() : cOverlayControlContainer({0, 0, 10, 10}) {}

void cOverlayControlTableItem::setSelectable(bool selectable) { mSelectable = selectable; }

bool cOverlayControlTableItem::wantsCellRectLayout() { return false; }

void cOverlayControlTableItem::userDataChanged() {}

std::shared_ptr<cOverlayControlContainer> cOverlayControlTableItem::getRootAncestor() {
    // With a parent, the pane is not asked at all; a pane without a root falls through to the
    // container's answer.
    if (const auto pane = mTablePane.lock(); pane && !getParent()) {
        if (auto root = pane->getRootAncestor()) return root;
    }
    return cOverlayControlContainer::getRootAncestor();
}

bool cOverlayControlTableItem::beginDrag(std::shared_ptr<cOverlayControl> dragged, zemMath::Point2<int> point) {
    // Passed as a copy, since the pane may still need it below.
    if (cOverlayControlContainer::beginDrag(dragged, point)) return true;
    const auto pane = mTablePane.lock();
    if (!pane) return false;
    // Moves the point by the item's place in the pane: (3, 4) in an item at (0, 60) becomes (3,
    // 64).
    const zemMath::Rectangle<int> b = pane->getBoundsOfControl(shared_from_this());
    return pane->beginDrag(std::move(dragged), zemMath::Point2<int>(point.x + b.x, point.y + b.y));
}

std::shared_ptr<cComponent> cOverlayControlTableItem::getHostComponent() {
    // The item's own chain comes first here, and the pane is only the fallback.
    if (auto host = cOverlayControlContainer::getHostComponent()) return host;
    const auto pane = mTablePane.lock();
    return pane ? pane->getHostComponent() : nullptr;
}

void cOverlayControlTableItem::layout(cOverlayControlRenderer& renderer) { layoutChildren(renderer, true); }

void cOverlayControlTableItem::handleTouch(const TouchEventArg& event) {
    const std::shared_ptr<cOverlayControl>& touched = getTouchedChild();
    if (event.action == TouchAction::Tapped && touched && touched->isVisible() &&
        dynamic_cast<const cOverlayControlTextRegion*>(touched.get())) {
        clearKeyboardFocus();
        return;
    }
    cOverlayControlContainer::handleTouch(event);
}

void cOverlayControlTableItem::setUserData(const std::any& userData) {
    // Stored before the hook runs, so an override of userDataChanged already reads the new value.
    mUserData = userData;
    userDataChanged();
    setNeedsLayout();
}

void cOverlayControlTableItem::setTablePane(const std::shared_ptr<cOverlayControlTablePane>& pane) {
    mTablePane = pane;
}

void cOverlayControlTableItem::setBackgroundColor(const zemMath::Color4<float>& color) {
    setCustomColor(5, color);
    invalidate();
}

void cOverlayControlTableItem::setBorderColor(const zemMath::Color4<float>& color) {
    setCustomColor(10, color);
    invalidate();
}

}  // namespace zemUI
