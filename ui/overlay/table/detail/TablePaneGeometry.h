#pragma once

#include "canvas/imageset/cImageSet.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

// The table pane's constants and small geometry helpers, shared by the
// files its parts are written in (geometry, drawing, scrolling, input, row
// dragging).
namespace zemUI::detail {

using zemMath::Point2;
using zemMath::Rectangle;

inline constexpr int kTablePaneCheckColumnFlag = 0x01;
inline constexpr int kTablePaneDragHandleFlag = 0x02;
inline constexpr int kTablePaneIndexStripFlag = 0x04;
inline constexpr int kTablePaneIndicatorFlag = 0x08;
inline constexpr int kTablePaneCellInsetFlag = 0x10;
inline constexpr int kTablePaneHeaderFlag = 0x20;
inline constexpr float kTablePaneArrowLength = 16.0f;
inline constexpr float kTablePaneShortestThumb = 20.0f;
inline constexpr float kTablePaneSmallestSideColumn = 44.0f;
inline constexpr const char* kTablePaneIndexLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Left and top edges inside, right and bottom edges outside.
inline bool tablePaneRectHolds(const Rectangle<float>& r, Point2<float> p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

inline float tablePaneRoundedHalfAway(float value) { return std::round(value); }

// All four edges inside.
inline bool tablePaneRectHoldsClosed(const Rectangle<float>& r, Point2<float> p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

inline Point2<float> tablePaneFloatPoint(Point2<int> p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// A box of the size centred in the content rectangle, floored to whole
// pixels: where a mouse must press a button or check box of a cell.
inline bool tablePaneCentredBoxHolds(const Rectangle<float>& content, float width, float height, Point2<float> p) {
    const Rectangle<float> box(std::floor(content.x + content.width / 2 - width / 2),
                               std::floor(content.y + content.height / 2 - height / 2), width, height);
    return tablePaneRectHoldsClosed(box, p);
}

inline constexpr float kTablePaneAutoScrollFactor = 0.8f;
inline constexpr float kTablePaneFastestAutoScroll = 44.0f;
inline constexpr std::uint8_t kTablePaneNotAsked = 2;

// The width of the first image of a side column's set plus 4, at least 44.
inline float tablePaneSideColumnWidth(const std::shared_ptr<cImageSet>& imageSet) {
    if (!imageSet) return kTablePaneSmallestSideColumn;
    return std::max(kTablePaneSmallestSideColumn, static_cast<float>(imageSet->size().width) + 4.0f);
}

}  // namespace zemUI::detail
