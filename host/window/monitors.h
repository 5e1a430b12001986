#pragma once

#include "host/window/handles.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Monitors as the display reports them: each a rectangle of the virtual
// screen, a work area and a DPI. Until a display reports its own there is one
// monitor of 1920 × 1080 at 96 DPI. A top-level window takes the DPI of the
// monitor it mostly lies on; a child window its top-level window's.
namespace host {

struct sOpaqueMonitor;
using HMONITOR = sOpaqueMonitor*;

inline constexpr UINT MONITOR_DEFAULTTONULL = 0;
inline constexpr UINT MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr UINT MONITOR_DEFAULTTONEAREST = 2;

inline constexpr UINT MONITORINFOF_PRIMARY = 1;
inline constexpr UINT USER_DEFAULT_SCREEN_DPI = 96;

struct MONITORINFO {
    RECT rcMonitor;
    RECT rcWork;
    UINT dwFlags = 0;
};

inline constexpr std::size_t CCHDEVICENAME = 32;

// With the device name of the monitor's display adapter output: "\\.\DISPLAY"
// and the monitor's place in the order reported, counted from 1.
struct MONITORINFOEXW : MONITORINFO {
    char16_t szDevice[CCHDEVICENAME] = {};
};

// What a display reports of one monitor; the first is the primary one.
struct sMonitorSetup {
    RECT rect;
    RECT work;  // an empty work area is the whole rectangle
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
};

// Replaces the monitors (an empty list is refused). Top-level windows whose
// DPI changes get WM_DPICHANGED (wParam the new DPI in both halves, lParam a
// RECT of the suggested new window rectangle) and then every top-level window
// gets WM_DISPLAYCHANGE (wParam 32 bits per pixel, lParam the primary
// monitor's width and height in its low and high words). Answers false
// when refused.
bool setMonitors(const std::vector<sMonitorSetup>& monitors);

[[nodiscard]] HMONITOR monitorFromPoint(POINT point, UINT flags);
// The monitor with the largest share of the rectangle.
[[nodiscard]] HMONITOR monitorFromRect(const RECT& rect, UINT flags);
[[nodiscard]] HMONITOR monitorFromWindow(HWND hwnd, UINT flags);
[[nodiscard]] bool getMonitorInfo(HMONITOR monitor, MONITORINFO& info);
[[nodiscard]] bool getMonitorInfo(HMONITOR monitor, MONITORINFOEXW& info);
// Monitors in the order reported; the callback answers false to stop.
void enumDisplayMonitors(const std::function<bool(HMONITOR, const RECT&)>& callback);

[[nodiscard]] UINT getDpiForMonitor(HMONITOR monitor);
// 96 for a handle that is no window.
[[nodiscard]] UINT getDpiForWindow(HWND hwnd);

}  // namespace host
