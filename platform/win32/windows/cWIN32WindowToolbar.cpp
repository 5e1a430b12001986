// The toolbar's side of the window: its panel's place and the strip its
// offset keeps clear.
#include "platform/win32/windows/cWIN32Window.h"

#include "platform/win32/toolbar/cWIN32Toolbar.h"

#include "ui/toolbar/cToolbar.h"

#include <algorithm>
#include <memory>

namespace zemUI {

std::shared_ptr<cContainer> cWIN32Window::getToolbarPanel() const {
    const auto toolbar = mJoinedToolbar.lock();
    return toolbar ? toolbar->getPanel() : nullptr;
}

void cWIN32Window::applyInsets() {
    Inset<int> insets = mFrameInsets;
    auto window = getWindow();
    const auto toolbar = window ? window->getToolbar() : nullptr;
    // The toolbar's offset keeps the content clear of it, whether its panel
    // exists yet or not.
    if (const auto native = mJoinedToolbar.lock(); native && toolbar) {
        const int strip = native->getContentOffset().y;
        if (toolbar->getPosition() != 0)
            insets.bottom += strip;
        else
            insets.top += strip;
    }
    setNativeInsets(insets);
    placeToolbarPanel();
}

void cWIN32Window::placeToolbarPanel() {
    auto window = getWindow();
    auto panel = getToolbarPanel();
    if (!window || !panel)
        return;
    const Rectangle<int>& bounds = window->getBounds();
    const int width = std::max(0, bounds.width - mFrameInsets.left - mFrameInsets.right);
    // The panel's own limits hold its height: the toolbar row and the
    // panel's insets. Its new bounds give the toolbar's offset.
    const int height = panel->getLayoutMinimumSize().height;
    const auto toolbar = window->getToolbar();
    const int y = toolbar && toolbar->getPosition() != 0 ? bounds.height - mFrameInsets.bottom - height
                                                         : mFrameInsets.top;
    // The panel's layout takes its widest width from the panel's own width:
    // the new width must be allowed before the panel can take it.
    panel->applyMaximumSize({width, height});
    panel->setBounds({mFrameInsets.left, y, width, height});
}

void cWIN32Window::joinToolbar(const std::shared_ptr<cToolbar>& toolbar) {
    const auto native = toolbar ? std::dynamic_pointer_cast<cWIN32Toolbar>(toolbar->getNativeToolbar()) : nullptr;
    if (native) {
        native->panelChanged.connect(this, &cWIN32Window::onToolbarPanelChanged);
        native->contentOffsetChanged.connect(this, &cWIN32Window::onToolbarOffsetChanged);
    }
    mJoinedToolbar = native;
}

void cWIN32Window::leaveToolbar() {
    if (const auto native = mJoinedToolbar.lock()) {
        native->panelChanged.disconnect(this, &cWIN32Window::onToolbarPanelChanged);
        native->contentOffsetChanged.disconnect(this, &cWIN32Window::onToolbarOffsetChanged);
    }
    mJoinedToolbar.reset();
}

void cWIN32Window::onToolbarChanged(std::shared_ptr<cToolbar> toolbar, std::shared_ptr<cToolbar>) {
    // The old toolbar has a new native toolbar already: this window leaves
    // the one it joined.
    leaveToolbar();
    joinToolbar(toolbar);
    applyInsets();
}

void cWIN32Window::onToolbarPanelChanged(std::shared_ptr<cContainer>) {
    placeToolbarPanel();
}

void cWIN32Window::onToolbarOffsetChanged(const Point2<int>&) {
    applyInsets();
}

void cWIN32Window::onContentBoundsChanged(const Rectangle<int>&, const Rectangle<int>&) {
    placeToolbarPanel();
}

}  // namespace zemUI
