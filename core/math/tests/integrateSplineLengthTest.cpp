#include "core/math/integrateSplineLength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using zemMath::integrateSplineLength;

namespace {

struct sIntegralCase {
    const char* what;
    std::function<float(float)> speed;
    float from;
    float to;
    double exact;
};

}  // namespace

TEST(integrateSplineLengthTest, MeetsTheToleranceOnIntegralsWithClosedForms) {
    const double pi = std::numbers::pi;
    const sIntegralCase cases[] = {
        {"constant", [](float) { return 5.0f; }, 0.0f, 1.0f, 5.0},
        {"parabola (t, t²)", [](float t) { return std::sqrt(1 + 4 * t * t); }, 0.0f, 1.0f,
         std::sqrt(5.0) / 2 + std::asinh(2.0) / 4},
        // A quarter circle of radius 3 with an uneven parametrisation: angle t², t in [0, sqrt(pi/2)].
        {"circle arc", [](float t) { return 3 * 2 * t; }, 0.0f, static_cast<float>(std::sqrt(pi / 2)), 3 * pi / 2},
        // An ellipse traced at speed sqrt(a² sin² + b² cos²) over a full turn; its
        // perimeter for a = 2, b = 1 is 9.688448220547675 (complete elliptic integral).
        {"ellipse", [](float t) { return std::sqrt(4 * std::sin(t) * std::sin(t) + std::cos(t) * std::cos(t)); },
         0.0f, static_cast<float>(2 * pi), 9.688448220547675},
        // A curve that stops and turns back at t = 0.3: speed |t - 0.3| has a kink there.
        {"kink", [](float t) { return std::abs(t - 0.3f); }, 0.0f, 1.0f, 0.045 + 0.245},
        {"cusp start", [](float t) { return std::sqrt(t); }, 0.0f, 1.0f, 2.0 / 3},
    };
    for (const auto& c : cases) {
        for (float tolerance : {1e-2f, 1e-4f, 1e-5f}) {
            SCOPED_TRACE(testing::Message() << c.what << ", tolerance " << tolerance);
            // The endpoints themselves are floats: the exact value shifts by
            // their rounding, at most a few units in the last place.
            EXPECT_NEAR(integrateSplineLength(c.speed, c.from, c.to, tolerance), c.exact,
                        tolerance + 4e-7 * std::abs(c.exact));
        }
    }
}

TEST(integrateSplineLengthTest, ReversedBoundsGiveTheNegatedLength) {
    const auto speed = [](float t) { return 1 + t; };
    EXPECT_NEAR(integrateSplineLength(speed, 0, 2, 1e-6f), 4.0f, 1e-6f);
    EXPECT_NEAR(integrateSplineLength(speed, 2, 0, 1e-6f), -4.0f, 1e-6f);
    EXPECT_EQ(integrateSplineLength(speed, 1, 1, 1e-6f), 0.0f);
}

TEST(integrateSplineLengthTest, UnreachableOrMissingToleranceStillEnds) {
    // Below single precision, zero and not a number: the best the floats hold.
    const auto speed = [](float t) { return std::sqrt(1 + 4 * t * t); };
    const double exact = std::sqrt(5.0) / 2 + std::asinh(2.0) / 4;
    for (float tolerance : {1e-12f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(tolerance);
        EXPECT_NEAR(integrateSplineLength(speed, 0, 1, tolerance), exact, 1e-6);
    }
}

TEST(integrateSplineLengthTest, NotANumberSpeedGivesNotANumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(integrateSplineLength([nan](float) { return nan; }, 0, 1, 1e-3f)));
}
