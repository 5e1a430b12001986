/*
 * Checks that a box keeps its two corners as given, even inverted ones, for float and unsigned int
 * coordinates, and that a filled box differs from a default one.
 */
#include "core/math/cBoundingBox.h"

#include <gtest/gtest.h>

#include <limits>

using zemMath::cBoundingBox;
using zemMath::Vector3;

TEST(cBoundingBoxTest, HoldsItsCornersForBothCoordinateTypes) {
    // The empty box the geometry code starts from: minimum above maximum.
    const float big = std::numeric_limits<float>::max();
    const cBoundingBox<float> empty({big, big, big}, {-big, -big, -big});
    EXPECT_GT(empty.minimum.x, empty.maximum.x);
    const cBoundingBox<unsigned int> voxels({1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(voxels.maximum, (Vector3<unsigned int>{4, 5, 6}));
    EXPECT_NE(voxels, cBoundingBox<unsigned int>());
}
