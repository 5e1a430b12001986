/*
 * Ties a menu node to its entry in the parent's native menu. The node's events arrive at the
 * private handlers, which filter them and call the hooks that subclasses override. The static
 * helpers search a list of children for a command id or a native menu, descending through the
 * submenu peers, which call the same helpers for their own children. The node is held weakly, so
 * methods lock it first and do nothing, or return an empty value, once it is gone.
 */
#include "platform/win32/menus/cNativeMenuComponent.h"

#include "platform/win32/menus/cNativeMenu.h"
#include "platform/win32/menus/cNativeMenuItem.h"

#include "ui/menus/cMenuContainer.h"

namespace zemUI {

cNativeMenuComponent::cNativeMenuComponent(const std::shared_ptr<cMenuComponent>& node) : mNode(node) {
    // The node owns the peer, so these connections never outlive it.
    node->displayableChanging.connect(this, &cNativeMenuComponent::handleDisplayableChanging);
    node->displayableChanged.connect(this, &cNativeMenuComponent::handleDisplayableChanged);
    node->textChanged.connect(this, &cNativeMenuComponent::handleTextChanged);
}

cNativeMenuComponent::~cNativeMenuComponent() = default;

cString cNativeMenuComponent::labelText() const {
    auto node = getNode();
    return node ? node->getText() : cString();
}

void cNativeMenuComponent::onDisplayableChanging(bool) {}

void cNativeMenuComponent::onDisplayableChanged(bool) {}

// Null when the node is gone, has no parent, or its parent has no native peer or no native menu at
// the moment. Subclasses take null to mean that there is no entry to change.
host::HMENU cNativeMenuComponent::getParentNativeMenu() const {
    auto node = getNode();
    auto parent = node ? node->getParent() : nullptr;
    auto* peer = parent ? nativeMenuPeerOf(*parent) : nullptr;
    return peer ? peer->getNativeMenu() : nullptr;
}

host::UINT cNativeMenuComponent::getIndexInParent() const {
    auto node = getNode();
    auto parent = node ? node->getParent() : nullptr;
    return parent ? static_cast<host::UINT>(parent->indexOfMenuComponent(node)) : 0;
}

void cNativeMenuComponent::deleteEntry(host::HMENU parent, host::UINT commandId, host::HMENU submenu) {
    const int count = host::getMenuItemCount(parent);
    for (int position = 0; position < count; ++position) {
        host::MENUITEMINFOW info;
        info.fMask = host::MIIM_ID | host::MIIM_SUBMENU;
        if (!host::getMenuItemInfo(parent, static_cast<host::UINT>(position), true, info)) continue;
        // Submenu entries carry a command id too, so a plain item must match the id and have no
        // submenu, while a submenu is recognised by its handle alone.
        if (submenu ? info.hSubMenu == submenu : (info.hSubMenu == nullptr && info.wID == commandId)) {
            host::deleteMenu(parent, static_cast<host::UINT>(position), host::MF_BYPOSITION);
            // Deleting shifts the later positions and makes the count stale, so the search ends
            // here.
            return;
        }
    }
}

bool cNativeMenuComponent::dispatchAmong(std::vector<std::shared_ptr<cMenuComponent>> children, host::UINT commandId,
                                         const std::shared_ptr<cComponent>& focusOwner) {
    for (const auto& child : children) {
        auto* peer = nativeMenuPeerOf(*child);
        // A child without a native peer gives null in both casts and is passed over.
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

cNativeMenu* cNativeMenuComponent::findAmong(const std::vector<std::shared_ptr<cMenuComponent>>& children,
                                             host::HMENU menu) {
    for (const auto& child : children) {
        if (auto* submenu = dynamic_cast<cNativeMenu*>(nativeMenuPeerOf(*child)))
            if (auto* found = submenu->findMenu(menu)) return found;
    }
    return nullptr;
}

// Adds to the mask instead of setting it, so a caller's other fields are still written; a mask
// assigned after this call would drop the label.
void cNativeMenuComponent::setLabel(host::MENUITEMINFOW& info, const cString& label) {
    info.fMask |= host::MIIM_STRING;
    info.dwTypeData.assign(label.wideChars(), static_cast<std::size_t>(label.length()));
}

void cNativeMenuComponent::handleDisplayableChanging(bool& displayable) {
    auto node = getNode();
    // A proposal equal to the current flag is no change. Letting it through would, for example,
    // insert a second entry for an item already shown.
    if (node && displayable != node->isDisplayable()) onDisplayableChanging(displayable);
}

void cNativeMenuComponent::handleDisplayableChanged(bool displayable) {
    onDisplayableChanged(displayable);
}

// Writes labelText() and not the text passed in, because an item's label also depends on its key.
// The entry is addressed by position, so a hidden node, which has no entry, must stop here or a
// sibling's label would be overwritten.
void cNativeMenuComponent::handleTextChanged(const cString&) {
    auto node = getNode();
    const host::HMENU parent = getParentNativeMenu();
    if (!node || !node->isDisplayable() || !parent) return;
    host::MENUITEMINFOW info;
    setLabel(info, labelText());
    host::setMenuItemInfo(parent, getIndexInParent(), true, info);
}

// Null when the node has no peer or one of another kind.
cNativeMenuComponent* nativeMenuPeerOf(const cMenuComponent& node) {
    return dynamic_cast<cNativeMenuComponent*>(node.getPeer().get());
}

}  // namespace zemUI
