/*
 * Checks integrateAdaptive for its value, its error estimate and the number of times it evaluates
 * the integrand. The helper integrate() supplies the values at both ends and the middle, wraps the
 * function in a counter and returns all three results together. Known integrals test the accuracy,
 * while the call counts show whether an interval was accepted at once or halved.
 */
#include "scene/nodes/integrateAdaptive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

using zemGraphics::integrateAdaptive;

// Counts its calls through a pointer, since each halving gets a copy.
struct sCounted {
    std::function<float(float)> f;
    // Points to a local of integrate(), which outlives all the copies because the integration ends
    // before that function returns.
    int* calls;
    float operator()(float x) const {
        ++*calls;
        return f(x);
    }
};

struct sIntegral {
    float value;
    float error;
    int calls;
};

sIntegral integrate(const std::function<float(float)>& f, float a, float b, float tolerance) {
    int calls = 0;
    // Starts at a value that is no valid estimate, so the check for at least 0 also shows that the
    // error was written.
    float error = -1;
    const float value =
        integrateAdaptive(sCounted{f, &calls}, a, b, f(a), f(b), f((a + b) / 2), tolerance, error);
    return {value, error, calls};
}

TEST(integrateAdaptiveTest, MatchesKnownIntegrals) {
    const struct {
        const char* name;
        std::function<float(float)> f;
        float a, b, exact;
    } cases[] = {
        {"x^2 on [0, 2]", [](float x) { return x * x; }, 0, 2, 8.0f / 3},
        {"x^4 on [0, 1]", [](float x) { return x * x * x * x; }, 0, 1, 0.2f},
        {"sin on [0, pi]", [](float x) { return std::sin(x); }, 0, std::numbers::pi_v<float>, 2.0f},
        {"1/x on [1, 100]", [](float x) { return 1 / x; }, 1, 100, std::log(100.0f)},
        {"speed of a quarter circle", [](float) { return 1.0f; }, 0, std::numbers::pi_v<float> / 2,
         std::numbers::pi_v<float> / 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const sIntegral result = integrate(row.f, row.a, row.b, 1e-5f);
        // The allowed deviation is relative to the exact value: 2e-4 for the sine, about 4.6e-4
        // for ln 100.
        EXPECT_NEAR(result.value, row.exact, std::fabs(row.exact) * 1e-4f);
        EXPECT_GE(result.error, 0.0f);
        EXPECT_LT(result.error, 1e-3f);
    }
}

TEST(integrateAdaptiveTest, HalvesOnlyWhereTheEstimatesDisagree) {
    // Boole's rule is exact for x^2 and Simpson's too: accepted at once.
    EXPECT_EQ(integrate([](float x) { return x * x; }, 0, 2, 1e-6f).calls, 2);
    // Simpson's rule is not exact for x^4: at least one halving.
    EXPECT_GT(integrate([](float x) { return x * x * x * x; }, 0, 1, 1e-6f).calls, 2);
    // A loose tolerance accepts the first estimate: (7·0 + 32/256 + 12/16 + 32·81/256 + 7) / 90.
    const sIntegral loose = integrate([](float x) { return x * x * x * x; }, 0, 1, 0.5f);
    EXPECT_EQ(loose.calls, 2);
    EXPECT_FLOAT_EQ(loose.value, (0.125f + 0.75f + 10.125f + 7.0f) / 90);
}

TEST(integrateAdaptiveTest, AZeroOrNegativeIntegrandEndsAtOnce) {
    // A segment whose control points coincide has zero speed everywhere.
    const sIntegral zero = integrate([](float) { return 0.0f; }, 0, 1, 1e-6f);
    EXPECT_EQ(zero.value, 0.0f);
    EXPECT_EQ(zero.error, 0.0f) << "not a number before";
    EXPECT_EQ(zero.calls, 2) << "halved down to steps of 2^-23 before";

    const sIntegral positive = integrate([](float x) { return x * x * x * x; }, 0, 1, 1e-6f);
    const sIntegral negative = integrate([](float x) { return -(x * x * x * x); }, 0, 1, 1e-6f);
    // Exact equality is meant: negating a float loses nothing, so both signs must take the same
    // halvings and differ only in the sign of the result.
    EXPECT_EQ(negative.value, -positive.value) << "was taken after the first estimate before";
    EXPECT_EQ(negative.calls, positive.calls);
    EXPECT_EQ(negative.error, positive.error);
}

}  // namespace
