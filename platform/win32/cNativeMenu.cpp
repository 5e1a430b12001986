/*
 * Mirrors a menu node as a native popup menu and, where the parent has a native menu, as an entry
 * in it. The native side is built or destroyed while the node's displayable flag is changing, and
 * the handle is forgotten only once the change is done. Commands and menu handles are resolved by
 * walking the node's children and their peers depth first, so the node tree, not the native menu,
 * decides who answers.
 */
#include "platform/win32/cNativeMenu.h"

#include "platform/win32/cNativeMenuBar.h"
#include "platform/win32/cNativeMenuItem.h"
#include "platform/win32/cWIN32AcceleratorTable.h"

#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuBar.h"

namespace zemUI {

cNativeMenu::cNativeMenu(const std::shared_ptr<cMenu>& menu)
    : cNativeMenuComponent(menu), mCommandId(cWIN32AcceleratorTable::application().takeCommandId()) {}

cNativeMenu::~cNativeMenu() {
    // A menu still in its parent goes with the parent's native menu.
    if (mMenu && !getParentNativeMenu()) host::destroyMenu(mMenu);
}

void cNativeMenu::onDisplayableChanging(bool displayable) {
    const host::HMENU parent = getParentNativeMenu();
    if (displayable) {
        // A menu that is already built is left alone; going on would insert a second entry into
        // the parent.
        if (mMenu) return;
        mMenu = host::createPopupMenu();
        host::MENUINFO style;
        style.fMask = host::MIM_STYLE;
        // With this style the system reports a choice as a menu handle and a position instead of a
        // command id; findMenu leads from such a handle back to its peer.
        style.dwStyle = host::MNS_NOTIFYBYPOS;
        host::setMenuInfo(mMenu, style);
        // Without a native parent the popup stands alone: it has no entry anywhere, and its own
        // peer must destroy it.
        if (parent) {
            host::MENUITEMINFOW entry;
            entry.fMask = host::MIIM_STRING | host::MIIM_SUBMENU | host::MIIM_ID;
            const cString label = labelText();
            entry.dwTypeData.assign(label.wideChars(), static_cast<std::size_t>(label.length()));
            entry.hSubMenu = mMenu;
            entry.wID = mCommandId;
            host::insertMenuItem(parent, getIndexInParent(), true, entry);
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

// The handle outlives onDisplayableChanging(false), which has destroyed the menu by then, and is
// cleared here.
void cNativeMenu::onDisplayableChanged(bool displayable) {
    if (!displayable) mMenu = nullptr;
}

bool cNativeMenu::dispatchCommand(host::UINT commandId, const std::shared_ptr<cComponent>& focusOwner) {
    auto node = std::static_pointer_cast<cMenu>(getNode());
    if (!node) return false;
    // Loops over a copy of the list, because performing an item may add or remove entries. The
    // first match in menu order ends the search.
    for (const auto& child : std::vector(node->getMenuComponents())) {
        auto* peer = nativeMenuPeerOf(*child);
        if (auto* item = dynamic_cast<cNativeMenuItem*>(peer)) {
            if (item->hasCommandId(commandId)) {
                item->perform(focusOwner);
                return true;
            }
        } else if (auto* submenu = dynamic_cast<cNativeMenu*>(peer)) {
            if (submenu->dispatchCommand(commandId, focusOwner)) return true;
        }
    }
    return false;
}

cNativeMenu* cNativeMenu::findMenu(host::HMENU menu) {
    if (!menu) return nullptr;
    if (menu == mMenu) return this;
    auto node = std::static_pointer_cast<cMenu>(getNode());
    if (!node) return nullptr;
    for (const auto& child : node->getMenuComponents()) {
        if (auto* submenu = dynamic_cast<cNativeMenu*>(nativeMenuPeerOf(*child)))
            if (auto* found = submenu->findMenu(menu)) return found;
    }
    return nullptr;
}

// Refreshes only the items directly in this menu; submenus are not entered. The copied list keeps
// the loop valid should an update change the entries.
void cNativeMenu::prepareToOpen() {
    auto node = std::static_pointer_cast<cMenu>(getNode());
    if (!node) return;
    for (const auto& child : std::vector(node->getMenuComponents()))
        if (auto* item = dynamic_cast<cNativeMenuItem*>(nativeMenuPeerOf(*child))) item->showUpdatedState();
}

}  // namespace zemUI
