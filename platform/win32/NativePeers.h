#pragma once

#include "ui/cNativePeerFactory.h"
#include "ui/menus/cMenuPeer.h"

#include <memory>

namespace zemUI {

// Makes the window system's peer of each component class.
class cWIN32PeerFactory : public cNativePeerFactory {
public:
    std::shared_ptr<cNativeComponent> createComponentPeer(std::shared_ptr<cComponent> component) override;
    std::shared_ptr<cNativeContainer> createContainerPeer(std::shared_ptr<cContainer> container) override;
};

// Makes the native menu peers (cNativeMenu, cNativeMenuBar, cNativeMenuItem)
// of the menu nodes.
class cNativeMenuPeerFactory : public cMenuPeerFactory {
public:
    std::shared_ptr<cMenuPeer> createMenuPeer(const std::shared_ptr<cMenu>& menu) override;
    std::shared_ptr<cMenuPeer> createMenuBarPeer(const std::shared_ptr<cMenuBar>& bar) override;
    std::shared_ptr<cMenuPeer> createMenuItemPeer(const std::shared_ptr<cMenuItem>& item) override;
};

// Installs cWIN32PeerFactory as the factory of every component's peer and
// cNativeMenuPeerFactory as that of every menu node's; the program calls it
// once before it makes its first component or menu.
void installNativePeers();

}  // namespace zemUI
