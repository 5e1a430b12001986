#include "ui/menus/cMenuBar.h"

#include "ui/menus/cMenuPeer.h"

namespace zemUI {

cMenuBar::~cMenuBar() = default;

std::shared_ptr<cMenuPeer> cMenuBar::createPeer() {
    auto* factory = getMenuPeerFactory();
    if (!factory) return nullptr;
    return factory->createMenuBarPeer(std::static_pointer_cast<cMenuBar>(shared_from_this()));
}

void cMenuBar::setWindow(cWindow* window) {
    if (window == mWindow) return;
    mWindow = window;
    windowChanged.fire(mWindow);
}

}  // namespace zemUI
