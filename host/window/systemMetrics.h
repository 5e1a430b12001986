#pragma once

// Measures of the window system that input handling asks for. Any thread.
namespace host {

// How far, in pixels, the pointer may move from a press before the press
// becomes a drag: across, and up and down.
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;

// The measure; 0 for one this system does not know.
[[nodiscard]] int getSystemMetrics(int index);

}  // namespace host
