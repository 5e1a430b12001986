#pragma once

#include "platform/win32/input/cNativeKeyEventProducer.h"
#include "platform/win32/input/cNativeMouseEventProducer.h"

#include "host/window/handles.h"
#include "host/window/messages.h"

#include <functional>
#include <memory>

namespace zemUI {
class cComponent;
}

namespace zemUI::detail {

// A peer's window's mouse, wheel and key messages as its component's events
// (the mouse and key producers, the key made on the first key message), the
// timer that ends a wheel sequence half a second after its last notch, and
// whether touch input is in progress over the window. Main thread only.
class cPeerInput {
public:
    explicit cPeerInput(std::weak_ptr<cComponent> component) : mMouseProducer(std::move(component)) {}

    // What the peer answers and decides along the way.
    struct sPeerCalls {
        // A mouse message came (touch is over).
        std::function<void()> mouseCame;
        // A right-button release completed a click, at the message's point.
        std::function<void(host::LPARAM)> rightClicked;
        // Asked once, when the first key comes.
        std::function<bool()> isTextInput;
        // A standard control still sees the mouse messages after the
        // component's listeners.
        bool standardControl = false;
    };
    enum class eHandling {
        // The message answers 0.
        Handled,
        // A key message the component left: the default procedure has it.
        LeftToDefault,
        // No input message, or input the peer handles further.
        NotInput,
    };
    eHandling handle(host::HWND window, const std::shared_ptr<cComponent>& component, host::UINT message,
                     host::WPARAM wParam, host::LPARAM lParam, const sPeerCalls& calls);

    cNativeMouseEventProducer& mouse() { return mMouseProducer; }
    // Offered every key event before the component.
    void setKeyHook(cNativeKeyEventProducer::KeyHook hook);

    // 1 from WM_TOUCH on, 0 from the next mouse message on; whether it
    // changed.
    bool setTouchActive(int active);
    int touchActive() const { return mTouchActive; }

private:
    cNativeMouseEventProducer mMouseProducer;
    std::unique_ptr<cNativeKeyEventProducer> mKeyProducer;
    cNativeKeyEventProducer::KeyHook mKeyHook;
    int mTouchActive = 0;
};

}  // namespace zemUI::detail
