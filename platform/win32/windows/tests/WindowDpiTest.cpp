/*
 * Checks the conversion of rectangles from logical units to pixels and back, the 96 DPI case
 * passing through unchanged.
 */
#include "platform/win32/windows/WindowDpi.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using zemMath::Rectangle;

TEST(scaleRectToDpiTest, ScalesEachFieldAndKeepsAnOverflowingSize) {
    const struct {
        int dpi;
        Rectangle<int> in;
        Rectangle<int> out;
    } cases[] = {
        {144, {10, 10, 20, 20}, {15, 15, 30, 30}},
        {96, {3, -4, 5, 6}, {3, -4, 5, 6}},
        {192, {-3, 0, 7, 1}, {-6, 0, 14, 2}},
        // 1.5 × 1 pixel rounds half away from zero.
        {144, {1, -1, 1, 3}, {2, -2, 2, 5}},
        {144, {0, 0, INT_MAX, INT_MAX}, {0, 0, INT_MAX, INT_MAX}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.dpi);
        EXPECT_EQ(zemUI::scaleRectToDpi(item.dpi, item.in), item.out);
    }
    // Going down multiplies by 96 / 144, so 15 becomes 10 and 30 becomes 20, which undoes the
    // first case of the table above.
    EXPECT_EQ(zemUI::scaleRectFromDpi(144, {15, 15, 30, 30}), (Rectangle<int>{10, 10, 20, 20}));
    // Going down never overflows: INT_MAX × 96 / 144, rounded.
    EXPECT_EQ(zemUI::scaleRectFromDpi(144, {0, 0, INT_MAX, 3}), (Rectangle<int>{0, 0, 1431655765, 2}));
}

}  // namespace
