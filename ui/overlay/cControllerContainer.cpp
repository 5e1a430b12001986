/*
 * Passes requests that reach the root on as events and keeps no popup state of its own, so a
 * request has an effect only when a listener acts on it.
 */
#include "ui/overlay/cControllerContainer.h"

namespace zemUI {

cControllerContainer::cControllerContainer() : cOverlayControlContainer(zemMath::Rectangle<int>(0, 0, 10, 10)) {}

cControllerContainer::~cControllerContainer() = default;

// Held weakly, so the tree does not keep its component alive.
std::shared_ptr<cComponent> cControllerContainer::getHostComponent() { return mHostComponent.lock(); }

void cControllerContainer::notifyContentChanged() { contentChangedEvent.fire(); }

void cControllerContainer::presentPopup(const std::shared_ptr<cOverlayControlContainer>& owner,
                                        const std::shared_ptr<cOverlayControl>& popup,
                                        OverlayControlPopupBehavior behavior) {
    popupRequestedEvent.fire(owner, popup, behavior);
}

void cControllerContainer::requestDismissPopup(const std::shared_ptr<cOverlayControl>& popup) {
    popupDismissRequestedEvent.fire(popup);
}

}  // namespace zemUI
