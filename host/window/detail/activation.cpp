/*
 * Picks the next active window by reading the window table, changing nothing.
 */
#include "host/window/detail/activation.h"

namespace host::detail {

bool canActivate(cMessageSystem& system, HWND hwnd) {
    const auto* window = system.findWindow(hwnd);
    // Comparing both bits at once demands visible and not disabled; a window with both set fails.
    return window != nullptr && window->parent == nullptr && !window->messageOnly && !window->destroying &&
           (window->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

HWND nextToActivate(cMessageSystem& system, HWND leaving) {
    const auto* window = system.findWindow(leaving);
    if (window != nullptr && canActivate(system, window->ownerWindow))
        return window->ownerWindow;
    // Topmost first; WS_EX_NOACTIVATE bars a window here, but not an owner above.
    for (const HWND other : system.topLevels())
        if (other != leaving && canActivate(system, other) &&
            (system.findWindow(other)->exStyle & WS_EX_NOACTIVATE) == 0)
            return other;
    return nullptr;
}

}  // namespace host::detail
