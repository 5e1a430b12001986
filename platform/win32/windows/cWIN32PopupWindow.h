#pragma once

#include "platform/win32/windows/cWIN32Window.h"

#include "ui/windows/cPopupWindow.h"

#include "host/time/clock.h"

#include <memory>
#include <optional>

namespace zemUI {

// The window system's peer of a popup: a bordered popup window owned by its
// owner's window (tool window, control parent, no parent notification; on top
// when topmost; never activated when not activatable). It places the popup
// beside its anchor (centred on the owner's monitor without one) whenever the
// popup is shown, when asked to and when the owner moves or changes its
// window state, and closes it when the activation goes elsewhere and the
// popup asks for that. A show within 500 ms of the last hide (the message
// clock) is refused: the click that closed the popup by deactivation must
// not open it again. While an activatable popup is up its owner's top-level
// takes no events. Accelerators go to the owner's window, and the popup's
// focus owner becomes the owner window's too while the popup is up; once it
// is down, the owner window's focus owner is what it was before.
// Owned by its popup; main thread only.
class cWIN32PopupWindow : public cWIN32Window {
public:
    // Closing on deactivation is read from the popup when it matters: it
    // may change while the popup shows.
    cWIN32PopupWindow(std::shared_ptr<cPopupWindow> popup, bool topmost, bool activatable);
    ~cWIN32PopupWindow() override;

    // Against the anchor on the preferred side, kept inside the anchor's
    // monitor; without an anchor centred on the owner's monitor.
    void placeAgainstAnchor();

protected:
    // "ZEM_cPopupWindow".
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
    unsigned getExtendedWindowStyle() const override;
    host::HWND ownerWindow() const override;
    int getShowCommand() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    std::shared_ptr<cPopupWindow> getPopup() const;
    // The window being activated is the popup's own or its anchor's.
    bool keepsPopup(host::HWND activated) const;
    void onPopupDisplayableChanged(bool displayable);
    void onPopupVisibleChanged(bool visible);
    void onVisibleWillChange(bool& visible) override;
    void onOwnerChanged(std::shared_ptr<cContainer> owner, std::shared_ptr<cContainer> old);
    // Focus inside the popup is its owner's focus owner as well, until the
    // popup is down.
    void onPopupFocusOwnerChanged(std::shared_ptr<cComponent> component);
    // The owner's window acts again for what it did before the popup lent
    // it a component: its menus (Edit > Undo) and accelerators are its own.
    void giveFocusOwnerBack();
    void followOwner(const std::shared_ptr<cContainer>& owner);
    void leaveOwner();
    void onOwnerBoundsChanged(const Rectangle<int>&, const Rectangle<int>&);
    void onOwnerWindowStateChanged(int);
    void centreOnOwnersMonitor(cPopupWindow& popup);
    // While the popup is up its owner's top-level window keeps its caption
    // active and, for an activatable popup, its top-level takes no events;
    // both end once it is not.
    void updateOwnerWhileUp();

    const bool mTopmost;
    const bool mActivatable;
    // When the popup was last about to hide; none since a show.
    std::optional<host::cClock::TimePoint> mHiddenAt;
    // The owner's top-level whose events are off while this popup is up;
    // weak, as the popup's owner is.
    std::weak_ptr<cComponent> mOwnerTopLevel;
    // The owner's top-level window whose active popup this one is.
    std::weak_ptr<cComponent> mShownOver;
    // The owner's top-level that acts for the popup's focused component,
    // and its own focus owner before; weak, as the owner is.
    std::weak_ptr<cComponent> mFocusLentTo;
    std::weak_ptr<cComponent> mOwnersFocusOwner;
    // The owner followed, and its events.
    std::weak_ptr<cContainer> mFollowedOwner;
    zemCore::cConnectionSet mOwnerEvents;
};

}  // namespace zemUI
