/*
 * Sorts a window's messages for its peer: the wheel timer first, then the mouse producer, then the
 * key producer. The answer says whether the message is done with, left to the default procedure or
 * still the peer's to handle. The touch flag kept by setTouchActive decides whether a leave
 * message reaches the mouse producer.
 */
#include "platform/win32/detail/cPeerInput.h"

#include "ui/cComponent.h"

#include <utility>

namespace zemUI::detail {

namespace {

// The window timer that ends a wheel sequence, and how long it waits.
constexpr host::UINT_PTR kWheelEndTimer = 0x5745;
constexpr host::UINT kWheelEndDelayMs = 500;

}  // namespace

cPeerInput::eHandling cPeerInput::handle(host::HWND window, const std::shared_ptr<cComponent>& component,
                                         host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                         const sPeerCalls& calls) {
    // The range works because Windows numbers these messages in one run; the wheel message lies
    // past its end and is named separately. WM_MOUSELEAVE is in neither, so a leave does not count
    // as the mouse coming.
    const bool mouseMessage =
        (message >= host::WM_MOUSEMOVE && message <= host::WM_MBUTTONDBLCLK) || message == host::WM_MOUSEWHEEL;
    if (mouseMessage) calls.mouseCame();
    if (message == host::WM_TIMER && wParam == kWheelEndTimer) {
        // Window timers repeat until killed, so without this the sequence would be ended again
        // every half second.
        host::killTimer(window, kWheelEndTimer);
        mMouseProducer.endWheel();
        return eHandling::Handled;
    }
    // A leave that touch caused is no pointer leaving.
    const bool mouse = (message != host::WM_MOUSELEAVE || mTouchActive == 0) &&
                       mMouseProducer.handleMessage(window, message, wParam, lParam);
    if (mouse && message == host::WM_RBUTTONUP && mMouseProducer.latestReleaseClicked()) calls.rightClicked(lParam);
    // A wheel sequence ends once no wheel message came for half a second.
    if (mouse && message == host::WM_MOUSEWHEEL) host::setTimer(window, kWheelEndTimer, kWheelEndDelayMs, nullptr);
    // For a standard control the mouse message falls through to NotInput, so the peer can still
    // pass it on.
    if (mouse && !calls.standardControl) return eHandling::Handled;
    if (message == host::WM_KEYDOWN || message == host::WM_SYSKEYDOWN || message == host::WM_KEYUP ||
        message == host::WM_SYSKEYUP || message == host::WM_CHAR) {
        if (!mKeyProducer) {
            mKeyProducer = std::make_unique<cNativeKeyEventProducer>(calls.isTextInput());
            mKeyProducer->setKeyHook(mKeyHook);
        }
        return mKeyProducer->handleMessage(component, message, wParam, lParam) ? eHandling::Handled
                                                                               : eHandling::LeftToDefault;
    }
    return eHandling::NotInput;
}

// The hook is kept as well as passed on, because the key producer may not exist yet; handle gives
// it the kept hook on making it.
void cPeerInput::setKeyHook(cNativeKeyEventProducer::KeyHook hook) {
    mKeyHook = hook;
    if (mKeyProducer) mKeyProducer->setKeyHook(std::move(hook));
}

bool cPeerInput::setTouchActive(int active) {
    if (active == mTouchActive) return false;
    mTouchActive = active;
    return true;
}

}  // namespace zemUI::detail
