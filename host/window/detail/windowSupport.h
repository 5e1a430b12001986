#pragma once

#include "host/window/detail/cMessageSystem.h"
#include "host/window/windowPos.h"

#include <cstdint>
#include <vector>

// Pieces the window, geometry, focus and paint sources share.
namespace host::detail {

inline LPARAM makeLParam(std::int32_t low, std::int32_t high) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16 |
                                                          (static_cast<std::uint32_t>(low) & 0xFFFFu)));
}
// The halves of a packed point, signed as screen coordinates are.
inline std::int32_t lowWord(LPARAM value) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}
inline std::int32_t highWord(LPARAM value) {
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(value) >> 16) & 0xFFFFu);
}

// The parent of a child window; null for others. Takes the lock.
HWND parentOf(HWND hwnd);

// What WM_GETMINMAXINFO starts from for a window: the smallest tracking size
// of a captioned frame, the largest the virtual screen plus the frame, the
// maximised window its monitor's work area plus the frame. Needs the lock.
MINMAXINFO defaultMinMaxInfo(cMessageSystem& system, const sWindow& window);

// The DPI of the monitor that holds most of a screen rectangle. Needs the lock.
UINT dpiOfRect(cMessageSystem& system, const RECT& rect);
void setDpiOfTree(cMessageSystem& system, HWND hwnd, UINT dpi);

// The deepest shown and enabled window under a screen point, as if the
// skipped windows (with their children) were not there. Needs the lock.
HWND windowAt(cMessageSystem& system, POINT screenPoint, const std::vector<HWND>& skipped);

// Asks the window procedure for the client area (WM_NCCALCSIZE) and keeps it.
void recalcClientArea(HWND hwnd, WINDOWPOS* pos);

// Before a window goes: the capture, the focus and the activation leave it and
// its children, with the messages that go with that.
void leaveInputOf(HWND hwnd);

// The top-level window to activate when `leaving` stops being active: its
// owner when that can be activated, else the first other one that can.
// Needs the lock.
// Moves the activation to `target` (null: to none); `how` is WA_ACTIVE or
// WA_CLICKACTIVE. Answers the window that was active.
HWND activateWindow(HWND target, WPARAM how);

HWND nextToActivate(cMessageSystem& system, HWND leaving);
bool canActivate(cMessageSystem& system, HWND hwnd);

}  // namespace host::detail
