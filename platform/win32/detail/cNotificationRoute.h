#pragma once

#include "host/window/handles.h"
#include "host/window/messages.h"

namespace zemUI::detail {

// Where a notification that a window gets for one of its child controls
// goes: WM_NOTIFY by its sender (the window's own answer 0), the scroll
// messages by their control (the window's own -1, its own scroll bars 0, a
// control's answer 0 ends the message there), WM_COMMAND, WM_DRAWITEM and
// the control-colour messages by their control.
class cNotificationRoute {
public:
    enum class eKind {
        // No notification, or none for a child control.
        None,
        // The window answers itself, with `answer`.
        Own,
        // The control's peer has it.
        Control,
    };

    static cNotificationRoute of(host::UINT message, host::LPARAM lParam, host::HWND window);

    eKind kind = eKind::None;
    host::LRESULT answer = 0;
    host::HWND control = nullptr;
    // Only the control's answer 0 counts as handled.
    bool handledOnlyByZero = false;
};

}  // namespace zemUI::detail
