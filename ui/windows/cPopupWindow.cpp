#include "ui/windows/cPopupWindow.h"

#include "ui/cNativePeerFactory.h"

#include <utility>

namespace zemUI {

std::shared_ptr<cPopupWindow> cPopupWindow::create(std::shared_ptr<cContainer> owner, bool closeOnDeactivate,
                                                   bool topmost, bool activatable) {
    auto popup = std::make_shared<cPopupWindow>(std::move(owner), closeOnDeactivate, topmost, activatable);
    popup->ensurePeer();
    return popup;
}

cPopupWindow::cPopupWindow(std::shared_ptr<cContainer> owner, bool closeOnDeactivate, bool topmost,
                           bool activatable)
    : mCloseOnDeactivate(closeOnDeactivate), mTopmost(topmost), mActivatable(activatable), mOwner(owner) {
    setVisible(false);
}

cPopupWindow::~cPopupWindow() {
    ownerChanged.fire(nullptr, mOwner.lock());
    mOwner.reset();
}

std::shared_ptr<cNativeComponent> cPopupWindow::createPeer() {
    return getNativePeerFactory().createPopupWindowPeer(std::static_pointer_cast<cPopupWindow>(shared_from_this()),
                                                        mCloseOnDeactivate, mTopmost, mActivatable);
}

void cPopupWindow::setCloseOnDeactivate(bool closeOnDeactivate) {
    if (closeOnDeactivate == mCloseOnDeactivate)
        return;
    mCloseOnDeactivate = closeOnDeactivate;
    closeOnDeactivateChanged.fire(closeOnDeactivate);
}

void cPopupWindow::setOwner(std::shared_ptr<cContainer> owner) {
    auto old = std::exchange(mOwner, owner).lock();
    if (!mTopmost)
        setParent(owner);
    ownerChanged.fire(std::move(owner), std::move(old));
}

void cPopupWindow::setAnchor(const std::shared_ptr<cComponent>& anchor, const Rectangle<int>& rect) {
    mAnchor = anchor;
    mAnchorRect = rect;
}

}  // namespace zemUI
