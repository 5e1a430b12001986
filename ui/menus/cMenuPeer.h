#pragma once

#include <memory>

namespace zemUI {

class cMenu;
class cMenuBar;
class cMenuItem;

// The native side of a menu node, as the model knows it: it is made from
// the node, holds it weakly and follows its events; the model calls nothing
// on it. The platform's menus (a layer above) implement it and install
// their factory.
class cMenuPeer {
public:
    virtual ~cMenuPeer() = default;
};

// Makes the native peers of the menu nodes, one operation per node class.
class cMenuPeerFactory {
public:
    virtual ~cMenuPeerFactory() = default;
    virtual std::shared_ptr<cMenuPeer> createMenuPeer(const std::shared_ptr<cMenu>& menu) = 0;
    virtual std::shared_ptr<cMenuPeer> createMenuBarPeer(const std::shared_ptr<cMenuBar>& bar) = 0;
    virtual std::shared_ptr<cMenuPeer> createMenuItemPeer(const std::shared_ptr<cMenuItem>& item) = 0;
};

// The process-wide factory (null: nodes get no peers). Set once at start-up
// by the platform layer, or by a test; main thread.
void setMenuPeerFactory(std::shared_ptr<cMenuPeerFactory> factory);
cMenuPeerFactory* getMenuPeerFactory();

}  // namespace zemUI
