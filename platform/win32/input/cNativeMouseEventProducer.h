#pragma once

#include "host/window/handles.h"

#include <memory>

namespace zemUI {

class cComponent;

// Turns the mouse messages of a peer's window into the component's mouse
// events: points in logical units of the window's scale, the button from the
// message's key flags, modifiers from the keyboard (never Alt), and the
// pointer's entering (with a leave notice asked for) and leaving. Part of
// its peer; main thread only.
class cNativeMouseEventProducer {
public:
    // True when the message was a mouse message and has been delivered, in
    // logical units of the window's DPI.
    bool handleMessage(cComponent& component, host::HWND window, host::UINT message, host::WPARAM wParam,
                       host::LPARAM lParam);

    // A press, release or double click of the left, right or middle button.
    static bool isButtonMessage(host::UINT message);

private:
    void deliver(cComponent& component, host::HWND window, float scale, host::UINT message, host::WPARAM wParam,
                 host::LPARAM lParam);
    void deliverWheel(cComponent& component, host::HWND window, float scale, host::WPARAM wParam,
                      host::LPARAM lParam);
};

}  // namespace zemUI
