/*
 * Checks that Color4 equality compares all four components by floating-point rules.
 */
#include "core/math/Color4.h"

#include <gtest/gtest.h>

#include <limits>

using zemMath::Color4;

TEST(Color4Test, EqualOnlyWhenEveryComponentIsEqual) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Color4<float> base{0.1f, 0.2f, 0.3f, 1.0f};
    EXPECT_EQ(base, (Color4<float>{0.1f, 0.2f, 0.3f, 1.0f}));
    // Each entry differs from base in a single component, so a comparison that skips one component
    // fails here.
    const Color4<float> unequal[] = {{0.2f, 0.2f, 0.3f, 1.0f},
                                     {0.1f, 0.3f, 0.3f, 1.0f},
                                     {0.1f, 0.2f, 0.4f, 1.0f},
                                     {0.1f, 0.2f, 0.3f, 0.5f}};
    for (const auto& other : unequal) {
        SCOPED_TRACE(testing::Message() << other.red << " " << other.green << " " << other.blue << " " << other.alpha);
        EXPECT_NE(base, other);
    }
    const Color4<float> withNaN{nan, 0.2f, 0.3f, 1.0f};
    // Not-a-number is unequal even to itself, which a bytewise comparison would miss.
    EXPECT_NE(withNaN, withNaN);
}
