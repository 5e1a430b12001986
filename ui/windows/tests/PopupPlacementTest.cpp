/*
 * Checks placePopup with a table of anchors, sides, popup sizes and monitors, comparing the
 * returned top-left corner with numbers worked out by hand. The function gets plain rectangles and
 * returns a point, so no window or peer is needed. The rows go from free placement through being
 * pushed back inside the monitor to popups too large for it and coordinates near the limits of
 * int.
 */
#include "ui/windows/PopupPlacement.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace zemUI;
using zemMath::Dimension2;
using zemMath::Point2;
using zemMath::Rectangle;

TEST(PopupPlacementTest, SitsBesideTheAnchorAndStaysInsideTheMonitor) {
    struct sCase {
        const char* name;
        Rectangle<int> anchor;
        // 0 is above, 1 below, 2 left and 3 right of the anchor; another number is placed as 1.
        int side;
        Dimension2<int> size;
        Rectangle<int> monitor;
        Point2<int> expected;
    };
    const Rectangle<int> screen{0, 0, 1920, 1080};
    // Lies left of the origin, so a popup kept inside it has a negative x: -1280 + 6 = -1274.
    const Rectangle<int> left{-1280, 0, 1280, 720};
    // Narrower than the popups: they are not moved into it.
    const Rectangle<int> narrow{0, 0, 100, 1080};
    constexpr int maxInt = std::numeric_limits<int>::max();
    constexpr int minInt = std::numeric_limits<int>::min();
    // Below an anchor at (500, 300, 50, 20), a 200 × 100 popup gets x = 500 + 25 - 100 = 425 and y
    // = 300 + 20 + 6 = 326. At the bottom edge 1050 + 20 + 6 = 1076 would overflow the screen, so
    // y becomes 1080 - 100 - 6 = 974.
    const sCase cases[] = {
        // Centred along the side, 6 away from the anchor.
        {"below", {500, 300, 50, 20}, 1, {200, 100}, screen, {425, 326}},
        {"above", {500, 300, 50, 20}, 0, {200, 100}, screen, {425, 194}},
        {"left", {500, 300, 50, 20}, 2, {200, 100}, screen, {294, 260}},
        {"right", {500, 300, 50, 20}, 3, {200, 100}, screen, {556, 260}},
        {"unknown side as below", {500, 300, 50, 20}, 9, {200, 100}, screen, {425, 326}},
        {"odd sizes halve truncated", {500, 300, 51, 21}, 3, {201, 101}, screen, {557, 260}},
        // x = 100 + 25 - 100 = 25, moved right to the monitor's left edge plus 6.
        {"below near the left edge", {100, 100, 50, 20}, 1, {200, 100}, {50, 0, 1000, 800}, {56, 126}},
        {"below at the bottom edge", {500, 1050, 50, 20}, 1, {200, 100}, screen, {425, 974}},
        {"above at the top edge", {500, 10, 50, 20}, 0, {200, 100}, screen, {425, 6}},
        {"right at the right edge", {1850, 300, 50, 20}, 3, {200, 100}, screen, {1714, 260}},
        {"left at the left edge of a left monitor", {-1270, 300, 50, 20}, 2, {200, 100}, left, {-1274, 260}},
        {"leading edge wins over a tight fit", {500, 300, 50, 20}, 1, {1910, 100}, screen, {4, 326}},
        {"as wide as the monitor stays put", {500, 300, 50, 20}, 1, {1920, 100}, screen, {-435, 326}},
        {"as high as the monitor stays put", {500, 300, 50, 20}, 3, {200, 1080}, screen, {556, -230}},
        // Near the 32-bit limits the place saturates instead of wrapping to
        // the other end.
        {"right of an anchor at the upper limit", {maxInt - 10, 300, 50, 20}, 3, {200, 100}, narrow, {maxInt, 260}},
        {"left of an anchor at the lower limit", {minInt + 10, 300, 50, 20}, 2, {200, 100}, narrow, {minInt, 260}},
        {"kept inside a monitor at the upper limit", {0, 300, 50, 20}, 1, {10, 100}, {maxInt - 3, 0, 100, 1080},
         {maxInt, 326}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placed = placePopup(c.anchor, c.side, c.size, c.monitor);
        EXPECT_EQ(placed.x, c.expected.x);
        EXPECT_EQ(placed.y, c.expected.y);
    }
}

}  // namespace
