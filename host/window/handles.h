#pragma once

#include <cstdint>

// The handle, integer and pixel-geometry types that the host's window, message
// and drawing calls speak.
// Small on purpose: any header may include it to name a window or a message
// parameter without pulling in the message system that grows behind them.
namespace host {

struct sOpaqueWindow;
// A window handle; only compared and passed back, never dereferenced. Handles
// of destroyed windows are never given out again.
using HWND = sOpaqueWindow*;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;

// A device context: a place to draw, with the GDI objects selected into it.
struct sOpaqueDeviceContext;
using HDC = sOpaqueDeviceContext*;

// Pixel geometry as the window and drawing calls speak it: rectangles exclude
// their right and bottom edges.
struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

}  // namespace host
