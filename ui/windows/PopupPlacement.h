#pragma once

#include "core/math/Dimension2.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"

namespace zemUI {

// The gap between a popup and its anchor, and the margin a popup keeps from
// its monitor's edges, in logical units.
inline constexpr int popupGap = 6;

// Where a popup of `size` goes next to `anchor` on `side` (0 above, 1 below,
// 2 left, 3 right; any other value as below), centred along that side with
// integer halves truncated, then moved to stay popupGap inside `monitor` on
// every edge; it is not flipped to the other side. A popup as wide or as high
// as the monitor is not moved into it. All rectangles in one unit (logical
// screen units).
[[nodiscard]] zemMath::Point2<int> placePopup(const zemMath::Rectangle<int>& anchor, int side,
                                              const zemMath::Dimension2<int>& size,
                                              const zemMath::Rectangle<int>& monitor);

}  // namespace zemUI
