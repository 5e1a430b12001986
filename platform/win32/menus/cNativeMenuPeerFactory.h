#pragma once

#include "ui/menus/cMenuPeer.h"

#include <memory>

namespace zemUI {

// Makes the native menu peers (cNativeMenu, cNativeMenuBar, cNativeMenuItem)
// of the menu nodes.
class cNativeMenuPeerFactory : public cMenuPeerFactory {
public:
    std::shared_ptr<cMenuPeer> createMenuPeer(const std::shared_ptr<cMenu>& menu) override;
    std::shared_ptr<cMenuPeer> createMenuBarPeer(const std::shared_ptr<cMenuBar>& bar) override;
    std::shared_ptr<cMenuPeer> createMenuItemPeer(const std::shared_ptr<cMenuItem>& item) override;
};

}  // namespace zemUI
