#pragma once

// Measures of the window system that input handling and icons ask for. Any
// thread.
namespace host {

// How far, in pixels, the pointer may move from a press before the press
// becomes a drag: across, and up and down.
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
// The sides of an icon in pixels, and of a small one.
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;

// The measure; 0 for one this system does not know.
[[nodiscard]] int getSystemMetrics(int index);

}  // namespace host
