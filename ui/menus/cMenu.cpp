#include "ui/menus/cMenu.h"

#include "ui/menus/cNativeMenuComponent.h"

namespace zemUI {

cMenu::~cMenu() = default;

std::shared_ptr<cNativeMenuComponent> cMenu::createPeer() {
    auto* factory = getNativeMenuFactory();
    if (!factory) return nullptr;
    return factory->createMenuPeer(std::static_pointer_cast<cMenu>(shared_from_this()));
}

}  // namespace zemUI
