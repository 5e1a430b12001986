/*
 * Answers each request for a menu node's peer with a new shared native object built around that
 * node; nothing is cached, so two calls for the same node give two separate peers.
 */
#include "platform/win32/menus/cNativeMenuPeerFactory.h"

#include "platform/win32/menus/cNativeMenu.h"
#include "platform/win32/menus/cNativeMenuBar.h"
#include "platform/win32/menus/cNativeMenuItem.h"

namespace zemUI {

std::shared_ptr<cMenuPeer> cNativeMenuPeerFactory::createMenuPeer(const std::shared_ptr<cMenu>& menu) {
    return std::make_shared<cNativeMenu>(menu);
}

std::shared_ptr<cMenuPeer> cNativeMenuPeerFactory::createMenuBarPeer(const std::shared_ptr<cMenuBar>& bar) {
    return std::make_shared<cNativeMenuBar>(bar);
}

std::shared_ptr<cMenuPeer> cNativeMenuPeerFactory::createMenuItemPeer(const std::shared_ptr<cMenuItem>& item) {
    return std::make_shared<cNativeMenuItem>(item);
}

}  // namespace zemUI
