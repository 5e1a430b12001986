#pragma once

#include "platform/win32/windows/cWIN32Window.h"

#include "ui/windows/cPopupWindow.h"

#include <memory>

namespace zemUI {

// The window system's peer of a popup: a bordered popup window owned by its
// owner's window (tool window, control parent, no parent notification; on top
// when topmost; never activated when not activatable). It places the popup
// beside its anchor whenever the popup is shown and when asked to, and
// closes it when the activation goes elsewhere and the popup asks for that.
// Owned by its popup; main thread only.
class cWIN32PopupWindow : public cWIN32Window {
public:
    // Closing on deactivation is read from the popup when it matters: it
    // may change while the popup shows.
    cWIN32PopupWindow(std::shared_ptr<cPopupWindow> popup, bool topmost, bool activatable);
    ~cWIN32PopupWindow() override;

    // Against the anchor on the preferred side, kept inside the anchor's
    // monitor; nothing without an anchor.
    void placeAgainstAnchor();

protected:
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

    const bool mTopmost;
    const bool mActivatable;
};

}  // namespace zemUI
