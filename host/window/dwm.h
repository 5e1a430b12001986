#pragma once

#include "host/window/handles.h"

#include <cstdint>

// The desktop window manager's attributes of a window (DwmSetWindowAttribute
// and DwmGetWindowAttribute), kept with the window for as long as it lives.
// Only 32-bit values are known; the X11 display reads the dark one.
namespace host {

using HRESULT = std::int32_t;
using DWORD = std::uint32_t;

inline constexpr DWORD DWMWA_NCRENDERING_POLICY = 2;
inline constexpr DWORD DWMWA_USE_IMMERSIVE_DARK_MODE = 20;

inline constexpr std::uint32_t DWMNCRP_USEWINDOWSTYLE = 0;
inline constexpr std::uint32_t DWMNCRP_DISABLED = 1;
inline constexpr std::uint32_t DWMNCRP_ENABLED = 2;

// Sets a 4-byte attribute value: 0 (S_OK); E_INVALIDARG (0x80070057) for
// another size or no value, 0x80070578 (an invalid window handle) for a
// handle that is no window.
HRESULT dwmSetWindowAttribute(HWND hwnd, DWORD attribute, const void* value, DWORD size);
// Reads back a value set before: 0, or 0x80070490 (not found) when none was.
HRESULT dwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size);

}  // namespace host
