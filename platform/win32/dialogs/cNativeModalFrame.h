#pragma once

#include "platform/win32/windows/cWIN32Window.h"

#include "ui/dialogs/cModalFrame.h"
#include "ui/dialogs/cModalFramePeer.h"

#include <memory>
#include <mutex>

namespace zemUI {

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
// with the code of the frame's result, when the window is destroyed.
//
// Owned by its frame; main thread only, except the loop flag, which is kept
// under a lock.
class cNativeModalFrame : public cWIN32Window, public cModalFramePeer {
public:
    explicit cNativeModalFrame(std::shared_ptr<cModalFrame> frame);
    ~cNativeModalFrame() override;

    std::optional<int> runModalLoop() override;

protected:
    unsigned getWindowStyle() const override;
    host::HWND ownerWindow() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;

private:
    std::shared_ptr<cModalFrame> getFrame() const { return mFrame.lock(); }
    void onDisplayableChanged(bool displayable);
    void onDisplayOptionsChanged(ModalFrameDisplayOptions options, ModalFrameDisplayOptions old);
    // The old button's peer loses the default-push-button look, the new
    // one's gains it.
    void onDefaultButtonChanged(std::shared_ptr<cButton> button, std::shared_ptr<cButton> old);
    // The frame's first focus: an OK/Cancel frame's default button focus,
    // else the first of the tab order.
    static void takeFirstFocus(cModalFrame& frame);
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
};

}  // namespace zemUI
