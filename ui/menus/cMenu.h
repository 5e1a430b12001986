#pragma once

#include "ui/menus/cMenuContainer.h"

namespace zemUI {

// A menu or submenu; its text is the title in the menu bar or on the
// submenu's entry. Also what a component shows as its context menu.
class cMenu : public cMenuContainer {
public:
    cMenu() = default;
    explicit cMenu(const cString& title) : cMenuContainer(title) {}
    ~cMenu() override;

    std::shared_ptr<cMenuPeer> createPeer() override;
};

}  // namespace zemUI
