/*
 * Pins down normalize, normalized, equalsWithin and += on float vectors. normalize works in place
 * and returns the length it found, while normalized leaves its source as it was, so one table row
 * can check both.
 */
#include "core/math/Vector3.h"

#include <gtest/gtest.h>

#include <limits>

using zemMath::Vector3;

namespace {

constexpr float floatNaN = std::numeric_limits<float>::quiet_NaN();

struct sNormalizeCase {
    Vector3<float> in;
    float length;
    Vector3<float> out;
};

}  // namespace

TEST(Vector3Test, NormalizeReturnsTheLengthAndLeavesAUnitVector) {
    const sNormalizeCase cases[] = {
        {{0, 0, 0}, 0, {0, 0, 0}},       // zero stays zero
        {{3, 0, 4}, 5, {0.6f, 0, 0.8f}},  // 3-4-5 triangle
        {{0, -2, 0}, 2, {0, -1, 0}},
        {{1e-23f, 0, 0}, 0, {1e-23f, 0, 0}},  // the square underflows: a zero length, unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        Vector3<float> v = c.in;
        EXPECT_FLOAT_EQ(v.normalize(), c.length);
        EXPECT_TRUE(v.equalsWithin(c.out, 1e-6f));
        EXPECT_TRUE(c.in.normalized().equalsWithin(c.out, 1e-6f));
    }
}

// The NaN length is no zero length, so the division still happens and carries NaN into y, which
// started as 1.
TEST(Vector3Test, NormalizeOfANotANumberLengthStillDivides) {
    Vector3<float> v{floatNaN, 1, 1};
    EXPECT_TRUE(std::isnan(v.normalize()));
    EXPECT_TRUE(std::isnan(v.y));
}

TEST(Vector3Test, EqualsWithinIsPerComponentAndRefusesNotANumber) {
    const Vector3<float> v{1, 2, 3};
    EXPECT_TRUE(v.equalsWithin(v, 0));
    // Near 3 the floats are 2^-22 apart, so this literal lies two steps above 3 and a tolerance of
    // 0 tells them apart.
    EXPECT_FALSE(v.equalsWithin({1, 2, 3.0000005f}, 0));
    // The differences are exactly 0.5, so the bound itself counts as within.
    EXPECT_TRUE(v.equalsWithin({1.5f, 1.5f, 3.5f}, 0.5f));
    EXPECT_FALSE(v.equalsWithin({1.5f, 1.5f, 3.6f}, 0.5f));
    const Vector3<float> withNaN{1, floatNaN, 3};
    EXPECT_FALSE(withNaN.equalsWithin(withNaN, 1));
}

TEST(Vector3Test, AddsInPlacePerComponent) {
    Vector3<float> v{1, 2, 3};
    v += {10, 20, 30};
    EXPECT_EQ(v, (Vector3<float>{11, 22, 33}));
}
