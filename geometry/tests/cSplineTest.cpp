#include "geometry/cCatmullRomSpline.h"
#include "geometry/cCubicSpline.h"

#include "core/math/Vector3.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <cmath>

using ulkGeometry::cCatmullRomSpline;
using ulkGeometry::cCubicSpline;
using zemMath::Vector3;

namespace {

using V = Vector3<float>;

void expectNearVector(const V& actual, const V& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

template <typename Spline>
void fill(Spline& spline, std::initializer_list<V> points) {
    for (const V& p : points) spline.appendControlPoint(p);
}

// A central difference of the curve, against which the derivatives are checked.
template <typename Spline>
V slope(const Spline& spline, float t) {
    const float h = 1e-3f;
    return (1.0f / (2 * h)) * (spline.valueAt(t + h) - spline.valueAt(t - h));
}

}  // namespace

TEST(cCatmullRomSplineTest, PassesThroughTheInnerPoints) {
    cCatmullRomSpline<V> spline;
    fill(spline, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {4, 0, 0}});
    EXPECT_FALSE(spline.startsAtFirstPoint());
    EXPECT_FALSE(spline.endsWithLastPoint());
    EXPECT_EQ(spline.firstCurvePointIndex(), 1);
    EXPECT_EQ(spline.lastCurvePointIndex(), 3);
    ASSERT_EQ(spline.segmentCount(), 2u);
    expectNearVector(spline.valueAt(0), {1, 0, 0});
    expectNearVector(spline.valueAt(0.5f), {2, 1, 0});
    expectNearVector(spline.valueAt(1), {3, 1, 1});
    // The tangent at an inner point is half the chord of its neighbours, per
    // segment: (P2 − P0) / 2 times the 2 segments.
    expectNearVector(spline.firstDerivativeAt(0), {2, 1, 0});
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
        SCOPED_TRACE(t);
        expectNearVector(spline.firstDerivativeAt(t), slope(spline, t), 2e-2f);
    }
    EXPECT_NEAR(spline.controlPointParameter(2), 0.5f, 1e-6f);
}

TEST(cCatmullRomSplineTest, StraightEvenPointsGiveAStraightEvenCurve) {
    cCatmullRomSpline<V> spline;
    fill(spline, {{0, 0, 1}, {0, 0, 0}, {0, 0, -1}, {0, 0, -2}});
    ASSERT_EQ(spline.segmentCount(), 1u);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) expectNearVector(spline.valueAt(t), {0, 0, -t});
    EXPECT_NEAR(spline.arcLength(0, 1, 1e-5f), 1.0f, 1e-4f);
}

TEST(cCatmullRomSplineTest, ClosedWrapsAround) {
    cCatmullRomSpline<V> spline;
    fill(spline, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
    spline.setClosed(true);
    ASSERT_EQ(spline.segmentCount(), 4u);
    // Segment i runs from point i + 1 to point i + 2.
    expectNearVector(spline.valueAt(0), {0, 1, 0});
    expectNearVector(spline.valueAt(0.25f), {-1, 0, 0});
    expectNearVector(spline.valueAt(0.75f), {1, 0, 0});
    expectNearVector(spline.valueAt(1), {0, 1, 0});
}

TEST(cCatmullRomSplineTest, NoSegmentsCannotBeEvaluated) {
    cCatmullRomSpline<V> spline;
    fill(spline, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(spline.segmentCount(), 0u);
    EXPECT_THROW(spline.valueAt(0.5f), zemCore::cExceptionBase);
    cCatmullRomSpline<V> empty;
    EXPECT_EQ(empty.firstCurvePointIndex(), -1);
    EXPECT_THROW(empty.firstDerivativeAt(0), zemCore::cExceptionBase);
}

TEST(cCubicSplineTest, AveragesItsPointsAndIsSmooth) {
    cCubicSpline<V> spline;
    fill(spline, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}});
    ASSERT_EQ(spline.segmentCount(), 2u);
    // The B-spline starts at (P0 + 4 P1 + P2) / 6.
    expectNearVector(spline.valueAt(0), {1, 8.0f / 6.0f, 0});
    expectNearVector(spline.valueAt(0.5f), {2, 4.0f / 6.0f, 0});
    // Continuous in value, slope and curvature where the segments join.
    const float e = 1e-4f;
    expectNearVector(spline.valueAt(0.5f - e), spline.valueAt(0.5f + e), 1e-2f);
    expectNearVector(spline.firstDerivativeAt(0.5f - e), spline.firstDerivativeAt(0.5f + e), 1e-2f);
    expectNearVector(spline.secondDerivativeAt(0.5f - e), spline.secondDerivativeAt(0.5f + e), 2e-1f);
    for (float t : {0.2f, 0.7f}) {
        SCOPED_TRACE(t);
        expectNearVector(spline.firstDerivativeAt(t), slope(spline, t), 2e-2f);
    }
}
