#pragma once

#include "host/window/handles.h"

#include <string_view>

// The window system's functions that programs look up by name in their
// library (GetProcAddress on "User32.dll" or "Shcore.dll") instead of linking
// them, since older systems lack them: one table, which a test can empty to
// see every "function missing" path. Main thread.
namespace host {

// Cast to the function's own type before calling.
using LookedUpProc = void (*)();

// The function of that name in that library (both as Windows spells them,
// the library's case ignored); null when either is unknown or the table is
// emptied. Known: User32.dll's "EnableNonClientDpiScaling",
// "GetDpiForWindow" and "GetDpiForSystem", Shcore.dll's "GetDpiForMonitor",
// Comctl32.dll's "LoadIconMetric" (icons.h).
[[nodiscard]] LookedUpProc lookUpProc(std::string_view library, std::string_view name);
// False empties the table, true fills it again; for tests.
void setLookedUpProcsAvailable(bool available);

// The functions of the table, with the types they are looked up as.
// EnableNonClientDpiScaling: a top-level window's caption, borders and menu
// bar follow its DPI; false (nothing kept) for a child or a handle that is no
// window.
using EnableNonClientDpiScalingProc = int (*)(HWND hwnd);
int enableNonClientDpiScaling(HWND hwnd);
[[nodiscard]] bool hasNonClientDpiScaling(HWND hwnd);
// GetDpiForSystem: the primary monitor's DPI.
using GetDpiForSystemProc = UINT (*)();
UINT getDpiForSystem();
// GetDpiForWindow: getDpiForWindow of monitors.h.
using GetDpiForWindowProc = UINT (*)(HWND hwnd);
// GetDpiForMonitor: the monitor's DPI in both directions; type is
// MDT_EFFECTIVE_DPI (0) or another Windows type, all answered alike. 0, or
// E_INVALIDARG (0x80070057) for an unknown monitor or a null out-pointer.
using GetDpiForMonitorProc = std::int32_t (*)(void* monitor, int type, UINT* dpiX, UINT* dpiY);
std::int32_t getDpiForMonitorShcore(void* monitor, int type, UINT* dpiX, UINT* dpiY);

}  // namespace host
