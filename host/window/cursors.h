#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace host {

// The standard cursors (LoadCursorW with no instance): the value shown is
// the id itself.
inline constexpr std::uintptr_t IDC_ARROW = 32512;
inline constexpr std::uintptr_t IDC_IBEAM = 32513;
inline constexpr std::uintptr_t IDC_WAIT = 32514;
inline constexpr std::uintptr_t IDC_CROSS = 32515;
inline constexpr std::uintptr_t IDC_SIZEWE = 32644;
inline constexpr std::uintptr_t IDC_SIZENS = 32645;
inline constexpr std::uintptr_t IDC_SIZEALL = 32646;
inline constexpr std::uintptr_t IDC_HAND = 32649;

// A cursor made from a picture, kept under its handle until destroyed; the
// window system shows it for the handle. 0 is no cursor.
using CursorHandle = std::uint64_t;

struct sCustomCursor {
    CursorHandle handle = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Rows top-down without gaps, each pixel blue, green, red, alpha.
    std::vector<std::uint8_t> pixels;
    // The pixel that points, from the top-left corner.
    std::int32_t hotX = 0;
    std::int32_t hotY = 0;
};

// Keeps the picture as a new cursor and answers its record; null, keeping
// nothing, when a side is not positive or the pixels are not width × height
// × 4 bytes. Any thread.
std::shared_ptr<const sCustomCursor> makeCustomCursor(std::int32_t width, std::int32_t height,
                                                      std::vector<std::uint8_t> pixels, std::int32_t hotX,
                                                      std::int32_t hotY);
// Null when there is no such cursor (any more). Any thread.
std::shared_ptr<const sCustomCursor> findCustomCursor(CursorHandle handle);
// False when there was no such cursor. Records handed out stay readable.
bool destroyCustomCursor(CursorHandle handle);

}  // namespace host
