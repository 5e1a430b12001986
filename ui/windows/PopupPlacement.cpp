#include "ui/windows/PopupPlacement.h"

#include "ui/SaturatingSum.h"

#include <cstdint>

namespace zemUI {

namespace {

// Keeps [position, position + extent) popupGap inside [start, start + length),
// the leading edge first.
int keepInside(std::int64_t position, std::int64_t extent, int start, int length) {
    const std::int64_t low = std::int64_t{start} + popupGap;
    const std::int64_t high = std::int64_t{start} + length - popupGap;
    std::int64_t placed = position;
    if (placed < low)
        placed = low;
    if (placed + extent > high)
        placed = high - extent;
    return saturate(placed);
}

}  // namespace

zemMath::Point2<int> placePopup(const zemMath::Rectangle<int>& anchor, int side, const zemMath::Dimension2<int>& size,
                                const zemMath::Rectangle<int>& monitor) {
    // In 64 bits: an anchor or a monitor near the 32-bit limits must not wrap
    // the popup to the other end of the screen.
    const std::int64_t w = size.width;
    const std::int64_t h = size.height;
    std::int64_t x = std::int64_t{anchor.x} + anchor.width / 2 - w / 2;
    std::int64_t y = std::int64_t{anchor.y} + anchor.height / 2 - h / 2;
    switch (side) {
    case 0:
        y = std::int64_t{anchor.y} - h - popupGap;
        break;
    case 2:
        x = std::int64_t{anchor.x} - w - popupGap;
        break;
    case 3:
        x = std::int64_t{anchor.x} + anchor.width + popupGap;
        break;
    default:
        y = std::int64_t{anchor.y} + anchor.height + popupGap;
        break;
    }
    if (w >= monitor.width || h >= monitor.height)
        return {saturate(x), saturate(y)};
    return {keepInside(x, w, monitor.x, monitor.width), keepInside(y, h, monitor.y, monitor.height)};
}

}  // namespace zemUI
