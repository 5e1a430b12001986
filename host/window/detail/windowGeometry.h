#pragma once

#include "host/window/detail/cMessageSystem.h"
#include "host/window/windowPos.h"

#include <vector>

// Where windows are and how big they may be, for the window, geometry, focus
// and paint sources.
namespace host::detail {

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

}  // namespace host::detail
