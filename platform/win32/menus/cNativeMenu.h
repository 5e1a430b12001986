#pragma once

#include "platform/win32/menus/cNativeMenuComponent.h"

#include <cstdint>
#include <memory>

namespace zemUI {

class cMenu;

// The peer of a menu: a native popup menu, entered into its parent's native
// menu as a submenu, or tracked on its own as a context menu. Its entries
// notify by position. Main thread only.
class cNativeMenu : public cNativeMenuComponent {
public:
    explicit cNativeMenu(const std::shared_ptr<cMenu>& menu);
    ~cNativeMenu() override;

    host::HMENU getNativeMenu() const override { return mMenu; }

    // Performs the first item, in menu order and depth first, whose first
    // or second command id this is, with the focus owner; false when no
    // item has it.
    bool dispatchCommand(host::UINT commandId, const std::shared_ptr<cComponent>& focusOwner);
    // The menu, this one or one below, whose native menu this is.
    cNativeMenu* findMenu(host::HMENU menu);
    // Before the native menu opens: its items show what their update
    // listeners say (the undo items what a focused text field says).
    void prepareToOpen(const std::shared_ptr<cComponent>& focusOwner);

protected:
    void onDisplayableChanging(bool displayable) override;
    void onDisplayableChanged(bool displayable) override;

private:
    std::uint16_t mCommandId;
    host::HMENU mMenu = nullptr;
    // The native menu is a submenu entry of the parent's native menu.
    bool mInParentMenu = false;
};

}  // namespace zemUI
