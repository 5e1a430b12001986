#include "ui/windows/cWindow.h"

#include "ui/SaturatingSum.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "ui/menus/cMenuBar.h"
#include "ui/toolbar/cToolbar.h"

#include <cstdint>

#include <utility>

namespace zemUI {

cWindow::cWindow() : cContainer(true) {}

cWindow::cWindow(const cString& title) : cContainer(true), mTitle(title) {}

cWindow::~cWindow() {
    // Whoever else holds the bar must not reach this window through it.
    if (mMenuBar) mMenuBar->setWindow(nullptr);
}

void cWindow::onDisplayableChanged(bool displayable) {
    cContainer::onDisplayableChanged(displayable);
    if (mToolbar)
        mToolbar->setDisplayable(displayable);
    if (mMenuBar) mMenuBar->setDisplayable(displayable);
    if (!displayable)
        return;
    if (mPlacementMode != 0)
        place(mPlacementMode);
    mCloseRequested = false;
}

void cWindow::setMenuBar(std::shared_ptr<cMenuBar> menuBar) {
    if (menuBar == mMenuBar) return;
    auto old = std::move(mMenuBar);
    if (old) {
        old->setDisplayable(false);
        old->setWindow(nullptr);
    }
    mMenuBar = std::move(menuBar);
    if (mMenuBar) {
        mMenuBar->setWindow(this);
        mMenuBar->ensurePeer();
        mMenuBar->setDisplayable(isDisplayable());
    }
    menuBarChanged.fire(mMenuBar, old);
}

void cWindow::setFocusOwner(std::shared_ptr<cComponent> component) {
    const auto old = mFocusOwner.lock();
    if (component == old)
        return;
    if (old)
        old->focusChanged.fire(false);
    mFocusOwner = component;
    focusOwnerChanged.fire(component);
    if (component)
        component->focusChanged.fire(true);
}

void cWindow::setToolbar(std::shared_ptr<cToolbar> toolbar) {
    if (toolbar == mToolbar)
        return;
    auto self = std::static_pointer_cast<cWindow>(shared_from_this());
    auto old = mToolbar;
    if (old) {
        old->setDisplayable(false);
        old->setWindow(nullptr);
    }
    mToolbar = toolbar;
    if (toolbar) {
        toolbar->setWindow(self);
        toolbar->setDisplayable(isDisplayable());
    }
    toolbarChanged.fire(toolbar, old);
}

void cWindow::setTitle(const cString& title) {
    if (title == mTitle)
        return;
    mTitle = title;
    titleChanged.fire(mTitle);
}

void cWindow::setModified(bool modified) {
    if (modified == mModified)
        return;
    mModified = modified;
    modifiedChanged.fire(modified);
}

void cWindow::setBackgroundImage(std::shared_ptr<zemImaging::cImage> image) {
    if (image == mBackgroundImage)
        return;
    mBackgroundImage = std::move(image);
    backgroundImageChanged.fire(mBackgroundImage);
}

void cWindow::setBackgroundPolicy(ResizePolicy policy) {
    if (policy == mBackgroundPolicy)
        return;
    mBackgroundPolicy = policy;
    backgroundPolicyChanged.fire(policy);
}

void cWindow::setActive(bool active) {
    if (active == mActive)
        return;
    activeWillChange.fire(active);
    if (active == mActive)
        return;
    mActive = active;
    activeChanged.fire(active);
}

void cWindow::requestClose() {
    if (mCloseRequested)
        return;
    bool proposed = true;
    closeRequestedWillChange.fire(proposed);
    if (!proposed)
        return;
    mCloseRequested = true;
    closeRequestedChanged.fire(true);
}

void cWindow::setClosable(bool closable) {
    if (closable == mClosable)
        return;
    mClosable = closable;
    closableChanged.fire(closable);
}

void cWindow::setResizable(bool resizable) {
    if (resizable == mResizable)
        return;
    mResizable = resizable;
    resizableChanged.fire(resizable);
}

void cWindow::setFullScreen(bool fullScreen) {
    if (fullScreen == mFullScreen)
        return;
    mFullScreen = fullScreen;
    fullScreenChanged.fire(fullScreen);
}

void cWindow::setWindowState(int state) {
    if (state == mWindowState)
        return;
    windowStateWillChange.fire(state);
    if (state == mWindowState)
        return;
    mWindowState = state;
    windowStateChanged.fire(state);
}

void cWindow::enableAutoPlacement() {
    if (mPlacementMode == 1)
        return;
    mPlacementMode = 1;
    placementModeChanged.fire(1);
}

void cWindow::performWithPeer(const std::function<void()>& action, const std::function<void()>& completion) {
    if (!getPeer())
        return;
    action();
    if (completion)
        completion();
}

void cWindow::setWindowOwner(const std::shared_ptr<cComponent>& owner) {
    mOwner = owner;
}

void cWindow::place(int mode) {
    if (mode != 1 && mode != 2)
        return;
    const auto owner = mOwner.lock();
    const bool ownerIsWindow = dynamic_cast<cWindow*>(owner.get()) != nullptr;
    std::shared_ptr<cContainer> ownerTop;
    if (owner && !ownerIsWindow)
        ownerTop = owner->getTopLevelContainer();
    Rectangle<int> area;
    if (ownerTop && ownerTop.get() != this) {
        const Point2<int> inTop = owner->getLocationRelativeTo(ownerTop);
        area = {saturate(std::int64_t{inTop.x} + ownerTop->getBounds().x),
                saturate(std::int64_t{inTop.y} + ownerTop->getBounds().y), owner->getBounds().width,
                owner->getBounds().height};
    } else {
        const cMonitorDescriptor monitor(ownerIsWindow ? static_cast<const cComponent&>(*owner) : *this);
        if (monitor.isEmpty())
            return;
        area = monitor.getLogicalBounds();
    }
    const Rectangle<int>& bounds = getBounds();
    const std::int64_t x = std::int64_t{area.x} + area.width / 2 - bounds.width / 2;
    const std::int64_t y = mode == 1 ? std::int64_t{area.y} + area.height / 2 - bounds.height / 2
                                     : std::int64_t{area.y} + area.height / 3 - bounds.height / 2;
    // The sums in 64 bits, so that no rectangle near the 32-bit limits wraps.
    setBounds({saturate(x), saturate(y), bounds.width, bounds.height});
}

void cWindow::runWithPeer(const std::function<void()>& action, const std::function<void()>& completion) {
    if (!getPeer()) return;
    if (action) action();
    if (completion) completion();
}

}  // namespace zemUI
