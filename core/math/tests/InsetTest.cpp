/*
 * Checks the rectangle that an Inset leaves of a given size.
 */
#include "core/math/Inset.h"

#include <gtest/gtest.h>

using zemMath::Dimension2;
using zemMath::Inset;
using zemMath::Rectangle;

TEST(InsetTest, ContentRectangleLiesInsideTheEdges) {
    // Width is 100 - 1 - 3 = 96 and height 50 - 2 - 4 = 44.
    EXPECT_EQ(Inset<int>(1, 2, 3, 4).contentRectangle(Dimension2<int>(100, 50)), Rectangle<int>(1, 2, 96, 44));
    EXPECT_EQ(Inset<int>(0, 0, 0, 0).contentRectangle(Dimension2<int>(7, 9)), Rectangle<int>(0, 0, 7, 9));
    // Edges wider than the area give a negative width, 10 - 6 - 6 = -2, with no clamping to zero.
    EXPECT_EQ(Inset<int>(6, 0, 6, 0).contentRectangle(Dimension2<int>(10, 5)), Rectangle<int>(6, 0, -2, 5));
    EXPECT_EQ(Inset<float>(0.5f, 1, 0.5f, 1).contentRectangle(Dimension2<float>(10, 5)),
              Rectangle<float>(0.5f, 1, 9, 3));
}
