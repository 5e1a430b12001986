#pragma once

#include "ui/cNativeHandleAccessor.h"
#include "ui/input/OnScreenKeyboard.h"

#include "host/window/inputPane.h"
#include "host/window/messages.h"

#include <memory>

namespace zemUITest {

// The on-screen keyboard on the host's fake for the scope's lifetime,
// prepared for a stand-in main window. The pane's reports wait in the
// calling thread's queue until deliver() runs them; the scope runs what is
// left before it lets the keyboard go, so that no toggle is left in flight
// for the next test.
class cFakeOnScreenKeyboardScope {
public:
    cFakeOnScreenKeyboardScope() {
        mPrevious = host::setOnScreenKeyboardSystem(keyboard);
        zemUI::initializeOnScreenKeyboard(mWindow);
    }
    ~cFakeOnScreenKeyboardScope() {
        deliver();
        zemUI::shutdownOnScreenKeyboard();
        host::setOnScreenKeyboardSystem(mPrevious);
    }
    cFakeOnScreenKeyboardScope(const cFakeOnScreenKeyboardScope&) = delete;
    cFakeOnScreenKeyboardScope& operator=(const cFakeOnScreenKeyboardScope&) = delete;

    void deliver() {
        host::MSG message;
        while (host::peekMessage(message, host::PM_REMOVE)) host::dispatchMessage(message);
    }

    const std::shared_ptr<host::cFakeOnScreenKeyboard> keyboard = std::make_shared<host::cFakeOnScreenKeyboard>();

private:
    // A handle compared, never used.
    class cStandInWindow : public zemUI::cNativeHandleAccessor {
    public:
        host::HWND getNativeHandle() const override {
            static int token;
            return reinterpret_cast<host::HWND>(&token);
        }
    };

    cStandInWindow mWindow;
    std::shared_ptr<host::cOnScreenKeyboardSystem> mPrevious;
};

}  // namespace zemUITest
