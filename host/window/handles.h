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

// The two 16-bit halves that messages pack into a parameter: positions,
// sizes, a command and its notification, a wheel's turn and its keys.
// makeLParam and makeWParam keep the low 16 bits of each half.
constexpr LPARAM makeLParam(std::int32_t low, std::int32_t high) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16 |
                               (static_cast<std::uint32_t>(low) & 0xFFFFu));
}
constexpr WPARAM makeWParam(std::uint32_t low, std::uint32_t high) {
    return static_cast<WPARAM>((high & 0xFFFFu) << 16 | (low & 0xFFFFu));
}
// The halves as words without sign (LOWORD, HIWORD).
constexpr std::uint16_t loWord(std::uintptr_t value) {
    return static_cast<std::uint16_t>(value & 0xFFFFu);
}
constexpr std::uint16_t hiWord(std::uintptr_t value) {
    return static_cast<std::uint16_t>((value >> 16) & 0xFFFFu);
}
// The halves as signed coordinates (GET_X_LPARAM, GET_Y_LPARAM): a point
// left of or above a screen's origin is negative.
constexpr std::int32_t xOfLParam(LPARAM value) {
    return static_cast<std::int16_t>(loWord(static_cast<std::uintptr_t>(value)));
}
constexpr std::int32_t yOfLParam(LPARAM value) {
    return static_cast<std::int16_t>(hiWord(static_cast<std::uintptr_t>(value)));
}

}  // namespace host
