#pragma once

#include "platform/win32/menus/cNativeMenuComponent.h"

#include <memory>

namespace zemUI {

class cMenuBar;
class cNativeMenu;

// The peer of a window's menu bar: the window's native menu bar, whose menu
// data holds the application's accelerator table for the message loop.
// Main thread only.
class cNativeMenuBar : public cNativeMenuComponent {
public:
    explicit cNativeMenuBar(const std::shared_ptr<cMenuBar>& bar);
    ~cNativeMenuBar() override;

    host::HMENU getNativeMenu() const override { return mMenu; }

    // Performs the item with the command id with the focus owner of the
    // bar's window; false when no item has it.
    bool dispatchCommand(host::UINT commandId);
    // Performs the item, in menu order and depth first, whose first or
    // second command id this is, with the focus owner; false when no item
    // has it.
    bool dispatchCommand(host::UINT commandId, const std::shared_ptr<cComponent>& focusOwner);
    // The menu below the bar whose native menu this is, or null.
    cNativeMenu* findMenu(host::HMENU menu);
    // Writes the accelerator table's current handle into the menu data.
    void refreshMenuData();
    // Redraws the bar's window's menu bar; nothing while the bar is on no
    // shown window.
    void redraw();

protected:
    void onDisplayableChanging(bool displayable) override;
    void onDisplayableChanged(bool displayable) override;

private:
    // The native window of the bar's window, or null.
    host::HWND getWindowHandle() const;

    host::HMENU mMenu = nullptr;
};

}  // namespace zemUI
