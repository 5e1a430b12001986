#pragma once

#include "core/math/Rectangle.h"

#include "host/window/handles.h"
#include "host/window/procedures.h"

namespace zemUI {

// The window's DPI as the system's looked-up GetDpiForWindow reports it; 96
// for a handle that is no window or when the function is missing.
[[nodiscard]] unsigned getWindowDpi(host::HWND window);

// A function of User32.dll looked up by name; null when it is missing.
[[nodiscard]] host::LookedUpProc getUser32Proc(const char* name);

// Logical pixels (96 DPI) to the DPI's device pixels and back: each of x, y,
// width and height by MulDiv (rounding half away from zero). A width or
// height whose conversion overflows keeps its input, so an unbounded
// INT_MAX size stays unbounded.
[[nodiscard]] zemMath::Rectangle<int> scaleRectToDpi(int dpi, const zemMath::Rectangle<int>& logical);
[[nodiscard]] zemMath::Rectangle<int> scaleRectFromDpi(int dpi, const zemMath::Rectangle<int>& device);

}  // namespace zemUI
