#pragma once

#include "ui/windows/cWindow.h"

#include "core/EventBase.h"
#include "core/math/Rectangle.h"

#include <memory>

namespace zemUI {

// A borderless window that pops up beside an anchor (a toolbar button's
// popup, a completion list, the product's popups) and, when asked, goes away
// when the user activates something else. It starts hidden, with its peer;
// the peer places it against the anchor whenever it is shown and whenever
// repositionRequested fires.
//
// Made with create; its creator keeps it. Main thread only.
class cPopupWindow : public cWindow {
public:
    // Sides of the anchor rectangle.
    static constexpr int sideAbove = 0;
    static constexpr int sideBelow = 1;
    static constexpr int sideLeft = 2;
    static constexpr int sideRight = 3;

    // closeOnDeactivate: closes when the activation moves elsewhere;
    // topmost: a topmost native window (a popup that is not topmost becomes
    // a child of the owner set with setOwner); activatable: false keeps the
    // native window from ever taking the activation.
    [[nodiscard]] static std::shared_ptr<cPopupWindow> create(std::shared_ptr<cContainer> owner,
                                                              bool closeOnDeactivate, bool topmost, bool activatable);

    cPopupWindow(std::shared_ptr<cContainer> owner, bool closeOnDeactivate, bool topmost, bool activatable);
    // Tells ownerChanged listeners that the owner is gone.
    ~cPopupWindow() override;

    zemCore::EventBase<bool> closeOnDeactivateChanged;
    // Fired by code that moved or resized what the popup is shown against.
    zemCore::EventBase<> repositionRequested;
    zemCore::EventBase<std::shared_ptr<cContainer>, std::shared_ptr<cContainer>> ownerChanged;  // new, old

    std::shared_ptr<cNativeComponent> createPeer() override;

    bool isCloseOnDeactivate() const { return mCloseOnDeactivate; }
    void setCloseOnDeactivate(bool closeOnDeactivate);
    bool isTopmost() const { return mTopmost; }
    bool isActivatable() const { return mActivatable; }
    std::shared_ptr<cContainer> getOwner() const { return mOwner.lock(); }
    // A popup that is not topmost also takes the owner as its parent (the
    // link only: the owner does not list it), so it is effectively visible
    // only while the owner is. The owner is held weakly, as the anchor is:
    // whoever keeps the popup is usually kept by the owner's window.
    void setOwner(std::shared_ptr<cContainer> owner);

    // The anchor is held weakly: it usually holds the popup. The rectangle is
    // relative to the anchor; (0, 0, 0, 0) means the whole anchor.
    void setAnchor(const std::shared_ptr<cComponent>& anchor, const Rectangle<int>& rect);
    std::shared_ptr<cComponent> getAnchor() const { return mAnchor.lock(); }
    const Rectangle<int>& getAnchorRect() const { return mAnchorRect; }
    int getPreferredSide() const { return mPreferredSide; }
    void setPreferredSide(int side) { mPreferredSide = side; }

private:
    bool mCloseOnDeactivate;
    const bool mTopmost;
    const bool mActivatable;
    std::weak_ptr<cContainer> mOwner;
    std::weak_ptr<cComponent> mAnchor;
    Rectangle<int> mAnchorRect;
    int mPreferredSide = sideBelow;
};

}  // namespace zemUI
