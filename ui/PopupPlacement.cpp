#include "ui/PopupPlacement.h"

#include <cstdint>

namespace zemUI {

namespace {

// Keeps [position, position + extent) popupGap inside [start, start + length),
// the leading edge first.
int keepInside(int position, int extent, int start, int length) {
    const std::int64_t low = std::int64_t{start} + popupGap;
    const std::int64_t high = std::int64_t{start} + length - popupGap;
    std::int64_t placed = position;
    if (placed < low)
        placed = low;
    if (placed + extent > high)
        placed = high - extent;
    return static_cast<int>(placed);
}

}  // namespace

zemMath::Point2<int> placePopup(const zemMath::Rectangle<int>& anchor, int side, const zemMath::Dimension2<int>& size,
                                const zemMath::Rectangle<int>& monitor) {
    const int w = size.width;
    const int h = size.height;
    int x = anchor.x + anchor.width / 2 - w / 2;
    int y = anchor.y + anchor.height / 2 - h / 2;
    switch (side) {
    case 0:
        y = anchor.y - h - popupGap;
        break;
    case 2:
        x = anchor.x - w - popupGap;
        break;
    case 3:
        x = anchor.x + anchor.width + popupGap;
        break;
    default:
        y = anchor.y + anchor.height + popupGap;
        break;
    }
    if (w >= monitor.width || h >= monitor.height)
        return {x, y};
    return {keepInside(x, w, monitor.x, monitor.width), keepInside(y, h, monitor.y, monitor.height)};
}

}  // namespace zemUI
