#pragma once

#include "ui/windows/cWindow.h"
#include "ui/input/InputEventTypes.h"

#include "core/EventBase.h"
#include "core/threads/cRunnable.h"
#include "core/threads/cThreadBoundary.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace zemUI {

class cButton;
class cKeyEvent;
class cNativeHandleAccessor;

// 0: the normal title bar; 1: no title bar, a thin border.
using ModalFrameDisplayOptions = int;

// The window of every dialog: shown over an owner that stays disabled while
// it is up, ending with a result (1 accepted, the default; 2 declined;
// 3 cancelled). runModal shows it and runs a nested message loop until it
// closes; showModal shows it and calls a completion when it is hidden. Tab
// and Shift+Tab move the focus through the tab order; Escape cancels.
//
// Lives in a std::shared_ptr. Its state belongs to the main thread;
// runModal and showModal may be called from any thread and wait while the
// main thread runs them.
class cModalFrame : public cWindow {
public:
    cModalFrame(const cString& title, std::shared_ptr<cWindow> owner);
    // Hosted in the native window of the parent (held weakly) instead of
    // over an owner.
    cModalFrame(const cString& title, std::shared_ptr<cNativeHandleAccessor> parent);
    // A window of a derived class, or none, is an owner: a window converts to
    // both kinds of pointer, and only the explicit accessor means a host.
    template <typename Window>
        requires std::derived_from<Window, cWindow>
    cModalFrame(const cString& title, std::shared_ptr<Window> owner)
        : cModalFrame(title, std::shared_ptr<cWindow>(std::move(owner))) {}
    cModalFrame(const cString& title, std::nullptr_t) : cModalFrame(title, std::shared_ptr<cWindow>()) {}
    ~cModalFrame() override;

    zemCore::EventBase<ModalFrameDisplayOptions, ModalFrameDisplayOptions> displayOptionsChanged;  // new, old
    zemCore::EventBase<std::shared_ptr<cButton>, std::shared_ptr<cButton>> defaultButtonChanged;   // new, old

    std::shared_ptr<cNativeComponent> createPeer() override;
    // After the window's handling: shown, the first of the tab order takes
    // the focus; hidden, the completion hears the result.
    void onDisplayableChanged(bool displayable) override;

    // Only key events of the typed kind: Tab steps the focus, Escape cancels.
    virtual void keyPressed(const cKeyEvent& event, KeyEventAction& action);
    // Store their result, then ask to close.
    virtual void accept();
    virtual void cancel();
    virtual void decline();

    // Shows the frame and waits in a nested loop until it has closed: 1, 2
    // or 3 as it was closed by accept, decline or cancel, else the current
    // result; 2 at once when the frame's loop already runs; 3 when called
    // from another thread and the call could not reach the main thread.
    zemCore::ExitStatus runModal();
    // Shows the frame and returns; the completion runs when it is hidden.
    void showModal(std::function<void(zemCore::ExitStatus)> completion);

    zemCore::ExitStatus getResult() const { return mResult; }
    // The owner while it lives, else the application's main window unless
    // that is this frame; null then.
    std::shared_ptr<cWindow> getOwnerWindow() const;
    void setOwnerWindow(std::shared_ptr<cWindow> owner);
    // The parent given at construction while it lives; null for a frame
    // over an owner.
    std::shared_ptr<cNativeHandleAccessor> getParentAccessor() const { return mParentAccessor.lock(); }
    ModalFrameDisplayOptions getDisplayOptions() const { return mDisplayOptions; }
    void setDisplayOptions(ModalFrameDisplayOptions options);
    std::shared_ptr<cButton> getDefaultButton() const { return mDefaultButton; }
    void setDefaultButton(std::shared_ptr<cButton> button);
    // Before the index; at or past the end (size_t(-1) too) appends.
    void addToTabOrder(std::shared_ptr<cComponent> component, std::size_t index);
    // Nothing when the component is not in the tab order.
    void removeFromTabOrder(const std::shared_ptr<cComponent>& component);
    const std::vector<std::shared_ptr<cComponent>>& getTabOrder() const { return mTabOrder; }

    // The loop's end code for a result and back, as the peer and runModal
    // map them.
    [[nodiscard]] static int loopCodeForResult(zemCore::ExitStatus result);
    [[nodiscard]] static zemCore::ExitStatus resultForLoopCode(int code);

protected:
    void setResult(zemCore::ExitStatus result) { mResult = result; }
    // Stores the result, then asks the window to close.
    void closeWithResult(zemCore::ExitStatus result);
    // The focus for the first of the tab order when there is one.
    void focusFirstInTabOrder();

private:
    void onKeyEvent(const cKeyEvent& event, KeyEventAction& action);
    void stepFocus(const cKeyEvent& event, KeyEventAction& action);
    zemCore::ExitStatus runModalOnMainThread();
    static bool needsBoundary();

    std::weak_ptr<cWindow> mOwner;
    std::weak_ptr<cNativeHandleAccessor> mParentAccessor;
    ModalFrameDisplayOptions mDisplayOptions = 0;
    std::shared_ptr<cButton> mDefaultButton;
    zemCore::ExitStatus mResult = 1;
    std::function<void(zemCore::ExitStatus)> mCompletion;
    std::vector<std::shared_ptr<cComponent>> mTabOrder;
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace zemUI
