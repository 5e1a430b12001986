/*
 * Mirrors a menu bar node as the native menu of the window it sits in. The window is looked up
 * through the node on each use, so a bar without a window still builds its menu but attaches and
 * redraws nothing. Commands go to the child peers in order until one takes them, and menu handles
 * are resolved the same way.
 */
#include "platform/win32/cNativeMenuBar.h"

#include "platform/win32/cNativeMenu.h"
#include "platform/win32/cNativeMenuItem.h"
#include "platform/win32/cWIN32AcceleratorTable.h"

#include "ui/cWindow.h"
#include "ui/menus/cMenuBar.h"

namespace zemUI {

cNativeMenuBar::cNativeMenuBar(const std::shared_ptr<cMenuBar>& bar) : cNativeMenuComponent(bar) {}

cNativeMenuBar::~cNativeMenuBar() {
    if (mMenu) host::destroyMenu(mMenu);
}

// The accelerator handle is stored before the menu is attached, so the window never shows a bar
// without it. The redraw at the end serves both directions, as the system does not repaint a
// changed menu bar by itself.
void cNativeMenuBar::onDisplayableChanging(bool displayable) {
    const host::HWND window = getWindowHandle();
    if (displayable) {
        if (!mMenu) mMenu = host::createMenu();
        refreshMenuData();
        if (window) host::setMenu(window, mMenu);
    } else if (mMenu) {
        // The window that shows it has no menu bar afterwards.
        host::destroyMenu(mMenu);
    }
    redraw();
}

// Clearing the handle after the change keeps the destructor from destroying the same menu twice.
void cNativeMenuBar::onDisplayableChanged(bool displayable) {
    if (!displayable) mMenu = nullptr;
}

// Takes the focus owner from the bar's window; a bar outside any window passes null.
bool cNativeMenuBar::dispatchCommand(host::UINT commandId) {
    auto bar = std::static_pointer_cast<cMenuBar>(getNode());
    cWindow* window = bar ? bar->getWindow() : nullptr;
    return dispatchCommand(commandId, window ? window->getFocusOwner() : nullptr);
}

bool cNativeMenuBar::dispatchCommand(host::UINT commandId, const std::shared_ptr<cComponent>& focusOwner) {
    auto bar = std::static_pointer_cast<cMenuBar>(getNode());
    if (!bar) return false;
    // The list is copied because a performed item may change the bar. Items placed directly in the
    // bar are served as well as those inside menus.
    for (const auto& child : std::vector(bar->getMenuComponents())) {
        auto* peer = nativeMenuPeerOf(*child);
        if (auto* menu = dynamic_cast<cNativeMenu*>(peer)) {
            if (menu->dispatchCommand(commandId, focusOwner)) return true;
        } else if (auto* item = dynamic_cast<cNativeMenuItem*>(peer)) {
            if (item->hasCommandId(commandId)) {
                item->perform(focusOwner);
                return true;
            }
        }
    }
    return false;
}

cNativeMenu* cNativeMenuBar::findMenu(host::HMENU menu) {
    auto bar = std::static_pointer_cast<cMenuBar>(getNode());
    if (!bar || !menu) return nullptr;
    for (const auto& child : bar->getMenuComponents()) {
        if (auto* peer = dynamic_cast<cNativeMenu*>(nativeMenuPeerOf(*child)))
            if (auto* found = peer->findMenu(menu)) return found;
    }
    return nullptr;
}

host::HWND cNativeMenuBar::getWindowHandle() const {
    auto bar = std::static_pointer_cast<cMenuBar>(getNode());
    cWindow* window = bar ? bar->getWindow() : nullptr;
    return window ? window->getNativeHandle() : nullptr;
}

void cNativeMenuBar::redraw() {
    if (const host::HWND window = getWindowHandle()) host::drawMenuBar(window);
}

// Stores the accelerator table's handle of this moment as the menu's data; a handle that changes
// later shows up only after another call. Before the native menu exists there is nothing to do.
void cNativeMenuBar::refreshMenuData() {
    if (!mMenu) return;
    host::MENUINFO data;
    data.fMask = host::MIM_MENUDATA;
    data.dwMenuData = reinterpret_cast<std::uintptr_t>(cWIN32AcceleratorTable::application().getHandle());
    host::setMenuInfo(mMenu, data);
}

}  // namespace zemUI
