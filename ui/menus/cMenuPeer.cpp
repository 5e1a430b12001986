/*
 * Keeps the process-wide menu peer factory in a function-local static, null until set; the getter
 * lends a pointer without ownership.
 */
#include "ui/menus/cMenuPeer.h"

namespace zemUI {

namespace {
std::shared_ptr<cMenuPeerFactory>& factorySlot() {
    static std::shared_ptr<cMenuPeerFactory> factory;
    return factory;
}
}  // namespace

void setMenuPeerFactory(std::shared_ptr<cMenuPeerFactory> factory) {
    factorySlot() = std::move(factory);
}

cMenuPeerFactory* getMenuPeerFactory() {
    return factorySlot().get();
}

}  // namespace zemUI
