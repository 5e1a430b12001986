#include "ui/menus/cMenuBar.h"

#include "ui/menus/cNativeMenuComponent.h"

namespace zemUI {

cMenuBar::~cMenuBar() = default;

std::shared_ptr<cNativeMenuComponent> cMenuBar::createPeer() {
    auto* factory = getNativeMenuFactory();
    if (!factory) return nullptr;
    return factory->createMenuBarPeer(std::static_pointer_cast<cMenuBar>(shared_from_this()));
}

void cMenuBar::setWindow(cWindow* window) {
    if (window == mWindow) return;
    mWindow = window;
    windowChanged.fire(mWindow);
}

}  // namespace zemUI
