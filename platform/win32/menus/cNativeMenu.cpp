/*
 * Keeps a native popup menu in step with its node's displayable flag: the menu is made and entered
 * into the parent's before the flag turns on, and destroyed before it turns off. The handle is
 * forgotten in the second event, after the flag has changed. Commands and menu handles are looked
 * up by walking the node's children through the base's helpers, which come back here for submenus.
 * The command id is held for the peer's whole life.
 */
#include "platform/win32/menus/cNativeMenu.h"

#include "platform/win32/menus/cNativeMenuBar.h"
#include "platform/win32/menus/cNativeMenuItem.h"
#include "platform/win32/menus/cWIN32AcceleratorTable.h"

#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuBar.h"

namespace zemUI {

cNativeMenu::cNativeMenu(const std::shared_ptr<cMenu>& menu)
    : cNativeMenuComponent(menu), mCommandId(cWIN32AcceleratorTable::instance().nextCommandId()) {}

cNativeMenu::~cNativeMenu() {
    // Its node is gone by now, so whether it is still an entry of its parent
    // comes from the peer's own record: such a menu goes with the parent's
    // native menu, which destroys its submenus.
    if (mMenu && !mInParentMenu) host::destroyMenu(mMenu);
    cWIN32AcceleratorTable::instance().releaseCommandId(mCommandId);
}

void cNativeMenu::onDisplayableChanging(bool displayable) {
    const host::HMENU parent = getParentNativeMenu();
    if (displayable) {
        if (mMenu) return;
        mMenu = host::createPopupMenu();
        host::MENUINFO style;
        style.fMask = host::MIM_STYLE;
        // With this style Windows reports a choice as WM_MENUCOMMAND, with the menu and the
        // position, instead of WM_COMMAND with an id.
        style.dwStyle = host::MNS_NOTIFYBYPOS;
        host::setMenuInfo(mMenu, style);
        if (parent) {
            host::MENUITEMINFOW entry;
            entry.fMask = host::MIIM_SUBMENU | host::MIIM_ID;
            setLabel(entry, labelText());
            entry.hSubMenu = mMenu;
            entry.wID = mCommandId;
            // Stays false when there is no parent or the insertion fails; the destructor then has
            // to destroy the menu itself.
            mInParentMenu = host::insertMenuItem(parent, getIndexInParent(), true, entry);
        }
    } else if (mMenu) {
        // Deleting the entry destroys the submenu with the entries below.
        if (parent)
            deleteEntry(parent, mCommandId, mMenu);
        else
            host::destroyMenu(mMenu);
    }
    auto node = getNode();
    if (auto bar = node ? node->getMenuBar() : nullptr)
        if (auto* barPeer = dynamic_cast<cNativeMenuBar*>(nativeMenuPeerOf(*bar))) barPeer->redraw();
}

// Clearing both together keeps the destructor from destroying the menu a second time and lets the
// next showing make a new one.
void cNativeMenu::onDisplayableChanged(bool displayable) {
    if (displayable) return;
    mMenu = nullptr;
    mInParentMenu = false;
}

bool cNativeMenu::dispatchCommand(host::UINT commandId, const std::shared_ptr<cComponent>& focusOwner) {
    auto node = std::static_pointer_cast<cMenu>(getNode());
    return node && dispatchAmong(node->getMenuComponents(), commandId, focusOwner);
}

cNativeMenu* cNativeMenu::findMenu(host::HMENU menu) {
    // mMenu is null while the menu is hidden, so a null handle would otherwise match.
    if (!menu) return nullptr;
    if (menu == mMenu) return this;
    auto node = std::static_pointer_cast<cMenu>(getNode());
    return node ? findAmong(node->getMenuComponents(), menu) : nullptr;
}

void cNativeMenu::prepareToOpen(const std::shared_ptr<cComponent>& focusOwner) {
    auto node = std::static_pointer_cast<cMenu>(getNode());
    if (!node) return;
    // Works on a copy of the children, since the update listeners called on the way may change the
    // menu. Submenus are skipped here.
    for (const auto& child : std::vector(node->getMenuComponents()))
        if (auto* item = dynamic_cast<cNativeMenuItem*>(nativeMenuPeerOf(*child))) item->showUpdatedState(focusOwner);
}

}  // namespace zemUI
