#include "platform/win32/detail/cNotificationRoute.h"

#include "host/gdi/controls/standardControls.h"

namespace zemUI::detail {

cNotificationRoute cNotificationRoute::of(host::UINT message, host::LPARAM lParam, host::HWND window) {
    host::HWND control = nullptr;
    switch (message) {
        case host::WM_NOTIFY: {
            const auto* header = reinterpret_cast<const host::NMHDR*>(lParam);
            if (!header) return {};
            // The window's own notifications go nowhere.
            if (header->hwndFrom == window) return {.kind = eKind::Own, .answer = 0};
            control = header->hwndFrom;
            break;
        }
        case host::WM_HSCROLL:
        case host::WM_VSCROLL:
            control = reinterpret_cast<host::HWND>(lParam);
            // -1 for a scroll message of this very window; its own scroll
            // bars (no control) are handled here.
            if (control == window || !control) return {.kind = eKind::Own, .answer = control ? -1 : 0};
            // A control that answers 0 ends the message there.
            return {.kind = eKind::Control, .control = control, .handledOnlyByZero = true};
        case host::WM_COMMAND:
        case host::WM_CTLCOLOREDIT:
        case host::WM_CTLCOLORBTN:
        case host::WM_CTLCOLORSTATIC:
            control = reinterpret_cast<host::HWND>(lParam);
            break;
        case host::WM_DRAWITEM:
            if (lParam != 0) control = reinterpret_cast<const host::DRAWITEMSTRUCT*>(lParam)->hwndItem;
            break;
        default:
            return {};
    }
    if (!control || control == window) return {};
    return {.kind = eKind::Control, .control = control};
}

}  // namespace zemUI::detail
