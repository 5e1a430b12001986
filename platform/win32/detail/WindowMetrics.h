#pragma once

#include "core/math/Dimension2.h"
#include "core/math/Inset.h"

#include "host/window/handles.h"

#include <string_view>

namespace zemUI::detail {

// The text's extent in the window's own font (WM_GETFONT), in logical units
// of the DPI; (0, 0) without a font or when it cannot be measured; a size
// that overflows counts as INT_MAX.
[[nodiscard]] zemMath::Dimension2<int> textExtentInWindow(host::HWND window, std::u16string_view text, unsigned dpi);

// The window's frame around its client area in logical units of the DPI;
// zero without a window.
[[nodiscard]] zemMath::Inset<int> frameInsetsOfWindow(host::HWND window, unsigned dpi);

// The window's rectangle in its parent's client coordinates (the screen's
// for a top-level); false for a handle that is no window.
[[nodiscard]] bool windowRectInParent(host::HWND window, host::RECT& rect);

// Places the window at the rectangle (in its parent's client pixels) with
// only what changed: SWP_NOSIZE for a move, SWP_NOMOVE for a resize. During
// a DPI change it gets its full rectangle again, unless it is being
// rescaled (cDpiChangeRecords), which its own handler places.
void placeWindow(host::HWND window, const host::RECT& rect);

}  // namespace zemUI::detail
