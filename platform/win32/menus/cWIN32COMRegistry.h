#pragma once

#include "host/window/messages.h"

#include <memory>
#include <vector>

namespace zemUI {

class cNativeHandleAccessor;

// Windows that get the first refusal of key messages (WM_KEYDOWN to 0x109)
// addressed to them or to a window below them, before the message loop
// dispatches them: the window of an embedded component that handles its own
// keys. Registrations are weak, so a window that went is skipped. One per
// process, made on first use and held by a shared pointer so that the loop
// keeps it alive while it offers a message. Main thread only.
class cWIN32COMRegistry {
public:
    static std::shared_ptr<cWIN32COMRegistry> instance();

    void registerWindow(std::weak_ptr<cNativeHandleAccessor> window);
    // Sends the key message to the first registered window that is its
    // window or an ancestor of it and answers true when one answered
    // non-zero; later ones are not asked. False for other messages.
    bool offerKeyMessage(const host::MSG& message);

private:
    std::vector<std::weak_ptr<cNativeHandleAccessor>> mWindows;  // in registration order
};

}  // namespace zemUI
