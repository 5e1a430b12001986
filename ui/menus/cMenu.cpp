#include "ui/menus/cMenu.h"

#include "ui/menus/cMenuPeer.h"

namespace zemUI {

cMenu::~cMenu() = default;

std::shared_ptr<cMenuPeer> cMenu::createPeer() {
    auto* factory = getMenuPeerFactory();
    if (!factory) return nullptr;
    return factory->createMenuPeer(std::static_pointer_cast<cMenu>(shared_from_this()));
}

}  // namespace zemUI
