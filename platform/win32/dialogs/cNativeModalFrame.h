#pragma once

#include "platform/win32/windows/cWIN32Window.h"

#include "ui/dialogs/cModalFrame.h"
#include "ui/dialogs/cModalFramePeer.h"
#include "ui/input/InputEventTypes.h"

#include "core/cConnectionSet.h"

#include <memory>
#include <mutex>

namespace zemUI {

class cKeyEvent;

// The window system's peer of a modal frame: a window owned by the frame's
// owner window, with a caption and system menu (display option 0) or a thin
// border only (1), no sizing frame. While it is up the owner is disabled;
// a close that goes through enables the owner again before the window goes.
// A frame hosted in a parent's native window tells that window to disable
// itself ("ZEM_DisableWindow", sent until it answers 10, at most ten times)
// and disables it; closing detaches the frame's window from it, enables it
// and tells it so ("ZEM_EnableWindow"). When the application becomes active
// the window's parent or owner comes to the foreground.
// Its runModalLoop runs the application's message loop nested and ends it,
// with the code of the frame's result, when the window is destroyed; a
// frame hidden while its window is up is closed first (WM_CLOSE), and when
// that close is refused the window goes all the same, the owner given back
// and the loop ended. The activation key presses an enabled default button.
//
// Owned by its frame; main thread only, except the loop flag, which is kept
// under a lock.
class cNativeModalFrame : public cWIN32Window, public cModalFramePeer {
public:
    explicit cNativeModalFrame(std::shared_ptr<cModalFrame> frame);
    ~cNativeModalFrame() override;

    std::optional<int> runModalLoop() override;
    // The window the frame's window is owned by: the parent accessor's
    // while it lives, else the owner window's; null without either.
    host::HWND getOwnerWindowHandle() const;
    // The frame insets are taken from the window at its next paint.
    void invalidateFrameInsets() { mInsetsDirty = true; }

protected:
    // "ZEM_cModalFrame".
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
    unsigned getExtendedWindowStyle() const override;
    host::HWND ownerWindow() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    std::shared_ptr<cModalFrame> getFrame() const { return mFrame.lock(); }
    // Hidden with its window up: WM_CLOSE first.
    void onDisplayableWillChange(bool& displayable);
    void onDisplayableChanged(bool displayable);
    // The activation key presses an enabled default button and is consumed.
    void onKey(const cKeyEvent& event, KeyEventAction& action);
    // The owner given back and the loop ended (once per showing) as the
    // window goes.
    void windowGone();
    void onDisplayOptionsChanged(ModalFrameDisplayOptions options, ModalFrameDisplayOptions old);
    // The old button's peer loses the default-push-button look, the new
    // one's gains it.
    void onDefaultButtonChanged(std::shared_ptr<cButton> button, std::shared_ptr<cButton> old);
    // The frame's first focus: an OK/Cancel frame's default button focus,
    // else the first of the tab order.
    void takeFirstFocus(cModalFrame& frame);
    void enableOwner();
    void disableParent(host::HWND parent);
    // Detaches the frame's window from it first when asked.
    void enableParent(bool detach);

    std::weak_ptr<cModalFrame> mFrame;
    // The window this frame disabled, given back when the frame closes.
    std::weak_ptr<cWindow> mDisabledOwner;
    // The parent's window this frame disabled; enabled again on close.
    host::HWND mDisabledParent = nullptr;
    std::mutex mLoopLock;
    bool mLoopRunning = false;
    // The loop of this showing was told to end already.
    bool mQuitPosted = false;
    bool mInsetsDirty = true;
    zemCore::cConnectionSet mFrameEvents;
};

}  // namespace zemUI
