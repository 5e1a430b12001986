#pragma once

#include "ui/menus/cMenuComponent.h"
#include "ui/menus/cMenuPeer.h"

#include "platform/host/menus.h"

#include <memory>

namespace zemUI {

class cComponent;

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

private:
    void handleDisplayableChanging(bool& displayable);
    void handleDisplayableChanged(bool displayable);
    void handleTextChanged(const cString& text);

    std::weak_ptr<cMenuComponent> mNode;
};

// The peer of a node, when it is a native menu peer.
cNativeMenuComponent* nativeMenuPeerOf(const cMenuComponent& node);

}  // namespace zemUI
