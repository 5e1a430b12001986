#pragma once

#include "ui/menus/cMenuComponent.h"
#include "ui/menus/cMenuPeer.h"

#include "host/window/menus.h"

#include <memory>
#include <vector>

namespace zemUI {

class cComponent;
class cNativeMenu;

// The base of the native menu peers: it joins its node's displayable and
// text events when it is made and mirrors the node as an entry of its
// parent's native menu. Holds the node weakly; owned by the node. Main
// thread only.
class cNativeMenuComponent : public cMenuPeer {
public:
    explicit cNativeMenuComponent(const std::shared_ptr<cMenuComponent>& node);

    // The text of the node's entry in its parent's native menu.
    virtual cString labelText() const;
    ~cNativeMenuComponent() override;

    // The native menu that holds the children's entries; null for items and
    // while the node is not displayable.
    virtual host::HMENU getNativeMenu() const { return nullptr; }

protected:
    // With the proposed flag, before the node's flag changes.
    virtual void onDisplayableChanging(bool displayable);
    // After the flag changed; the base forgets nothing.
    virtual void onDisplayableChanged(bool displayable);

    std::shared_ptr<cMenuComponent> getNode() const { return mNode.lock(); }
    // The parent's native menu, or null.
    host::HMENU getParentNativeMenu() const;
    // The node's index in its parent, which is its entry's position while
    // the parent shows all its children.
    host::UINT getIndexInParent() const;
    // Deletes the parent menu's entry with this command id or this submenu
    // (destroying the submenu); a node already taken out of its parent has
    // no index there any more.
    static void deleteEntry(host::HMENU parent, host::UINT commandId, host::HMENU submenu);
    // Performs the first item among the children and below them, in menu
    // order and depth first, whose first or second command id this is, with
    // the focus owner; false when no item has it. Takes its own copy of the
    // children, since performing may change them.
    static bool dispatchAmong(std::vector<std::shared_ptr<cMenuComponent>> children, host::UINT commandId,
                              const std::shared_ptr<cComponent>& focusOwner);
    // The menu among the children or below them whose native menu this is,
    // or null.
    static cNativeMenu* findAmong(const std::vector<std::shared_ptr<cMenuComponent>>& children, host::HMENU menu);
    // Adds the label to what the entry info writes.
    static void setLabel(host::MENUITEMINFOW& info, const cString& label);

private:
    void handleDisplayableChanging(bool& displayable);
    void handleDisplayableChanged(bool displayable);
    void handleTextChanged(const cString& text);

    std::weak_ptr<cMenuComponent> mNode;
};

// The peer of a node, when it is a native menu peer.
cNativeMenuComponent* nativeMenuPeerOf(const cMenuComponent& node);

}  // namespace zemUI
