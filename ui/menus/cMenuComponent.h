#pragma once

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <memory>

namespace zemUI {

using zemCore::cString;
using zemCore::EventBase;

class cMenuBar;
class cMenuContainer;
class cMenuPeer;

// A node of a menu tree: a menu bar, a menu or an item. Parents own their
// children; a child knows its parent weakly. The model never touches the
// platform: its peer, made on demand, follows it through the events below.
// Main thread only; always held by shared_ptr.
class cMenuComponent : public std::enable_shared_from_this<cMenuComponent> {
public:
    cMenuComponent() = default;
    explicit cMenuComponent(const cString& text);
    cMenuComponent(const cMenuComponent&) = delete;
    cMenuComponent& operator=(const cMenuComponent&) = delete;
    virtual ~cMenuComponent();

    EventBase<bool> displayableChanged;
    // Listeners may overwrite the proposed value; a value left equal to the
    // current flag cancels the change.
    EventBase<bool&> displayableChanging;
    EventBase<const cString&> textChanged;
    // (new parent, old parent); either may be null.
    EventBase<std::shared_ptr<cMenuContainer>, std::shared_ptr<cMenuContainer>> parentChanged;

    // Makes the peer when there is none (a container then also its
    // children's, in order). Without installed native peers it stays null.
    virtual void ensurePeer();
    // A new peer for this node, made by the installed native menu factory;
    // null when none is installed.
    virtual std::shared_ptr<cMenuPeer> createPeer() = 0;
    const std::shared_ptr<cMenuPeer>& getPeer() const { return mPeer; }

    cString getText() const { return mText; }
    // The label; an "&" marks the mnemonic and reaches the peer unchanged.
    void setText(const cString& text);

    bool isDisplayable() const { return mDisplayable; }
    void setDisplayable(bool displayable);

    std::shared_ptr<cMenuContainer> getParent() const { return mParent.lock(); }
    // The nearest ancestor that is a menu bar, or null.
    std::shared_ptr<cMenuBar> getMenuBar() const;

private:
    friend class cMenuContainer;
    void setParent(const std::shared_ptr<cMenuContainer>& parent);

    bool mDisplayable = false;
    cString mText;
    std::shared_ptr<cMenuPeer> mPeer;
    std::weak_ptr<cMenuContainer> mParent;
};

}  // namespace zemUI
