/*
 * Makes the native menu bar when its node becomes displayable, attaches it to the node's window,
 * and detaches and destroys it when the node is hidden. The menu's data carries the accelerator
 * table's handle, written before the menu is attached. Command and menu lookups start at the bar's
 * children and go down through the base's helpers.
 */
#include "platform/win32/menus/cNativeMenuBar.h"

#include "platform/win32/menus/cNativeMenu.h"
#include "platform/win32/menus/cWIN32AcceleratorTable.h"

#include "ui/windows/cWindow.h"
#include "ui/menus/cMenuBar.h"

namespace zemUI {

cNativeMenuBar::cNativeMenuBar(const std::shared_ptr<cMenuBar>& bar) : cNativeMenuComponent(bar) {}

cNativeMenuBar::~cNativeMenuBar() {
    if (mMenu) host::destroyMenu(mMenu);
}

void cNativeMenuBar::onDisplayableChanging(bool displayable) {
    const host::HWND window = getWindowHandle();
    if (displayable) {
        if (!mMenu) mMenu = host::createMenu();
        refreshMenuData();
        if (window) host::setMenu(window, mMenu);
    } else if (mMenu) {
        // A window must never hold a destroyed menu, so it lets go first.
        if (window) host::setMenu(window, nullptr);
        host::destroyMenu(mMenu);
    }
    // Windows does not repaint a changed bar by itself, so both directions end with a redraw.
    redraw();
}

void cNativeMenuBar::onDisplayableChanged(bool displayable) {
    if (!displayable) mMenu = nullptr;
}

// Without a bar or a window the command is still looked up, with a null focus owner.
bool cNativeMenuBar::dispatchCommand(host::UINT commandId) {
    auto bar = std::static_pointer_cast<cMenuBar>(getNode());
    cWindow* window = bar ? bar->getWindow() : nullptr;
    return dispatchCommand(commandId, window ? window->getFocusOwner() : nullptr);
}

bool cNativeMenuBar::dispatchCommand(host::UINT commandId, const std::shared_ptr<cComponent>& focusOwner) {
    auto bar = std::static_pointer_cast<cMenuBar>(getNode());
    return bar && dispatchAmong(bar->getMenuComponents(), commandId, focusOwner);
}

cNativeMenu* cNativeMenuBar::findMenu(host::HMENU menu) {
    auto bar = std::static_pointer_cast<cMenuBar>(getNode());
    // Hidden menus have a null handle, so null is not looked for.
    return bar && menu ? findAmong(bar->getMenuComponents(), menu) : nullptr;
}

host::HWND cNativeMenuBar::getWindowHandle() const {
    auto bar = std::static_pointer_cast<cMenuBar>(getNode());
    cWindow* window = bar ? bar->getWindow() : nullptr;
    return window ? window->getNativeHandle() : nullptr;
}

void cNativeMenuBar::redraw() {
    if (const host::HWND window = getWindowHandle()) host::drawMenuBar(window);
}

void cNativeMenuBar::refreshMenuData() {
    if (!mMenu) return;
    host::MENUINFO data;
    data.fMask = host::MIM_MENUDATA;
    // The data holds a copy of the handle as a number. It does not follow the table, so it has to
    // be written again whenever accelerators are added or removed.
    data.dwMenuData = reinterpret_cast<std::uintptr_t>(cWIN32AcceleratorTable::instance().getHandle());
    host::setMenuInfo(mMenu, data);
}

}  // namespace zemUI
