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

// The monitor a screen rectangle is on, by the one rule that placing,
// maximising and scaling share: the monitor sharing the largest area with it
// (the first of equals); for a rectangle without area, the monitor holding
// its corner. Null when it meets none. Needs the lock.
const sMonitor* overlappedMonitor(cMessageSystem& system, const RECT& rect);
// overlappedMonitor, or else the monitor nearest the rectangle's centre.
// Needs the lock.
const sMonitor& monitorOfRect(cMessageSystem& system, const RECT& rect);
// The DPI of monitorOfRect. Needs the lock.
UINT dpiOfRect(cMessageSystem& system, const RECT& rect);
void setDpiOfTree(cMessageSystem& system, HWND hwnd, UINT dpi);

// The deepest shown and enabled window under a screen point, as if the
// skipped windows (with their children) were not there. Needs the lock.
HWND windowAt(cMessageSystem& system, POINT screenPoint, const std::vector<HWND>& skipped);

// Asks the window procedure for the client area (WM_NCCALCSIZE) and keeps it.
void recalcClientArea(HWND hwnd, WINDOWPOS* pos);

}  // namespace host::detail
