/*
 * Exercises the parameter mapping and arc length of the uniform spline base through a small
 * derived spline whose curve ignores its points. Since that spline does not start at its first
 * point, n open points give n - 3 segments from point 1 to point n - 2, and t from 0 to 1 covers
 * those.
 */
#include "core/math/cUniformSpline.h"

#include "core/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using zemMath::cUniformSpline;
using zemMath::cUniformSplineBase;
using zemMath::Vector3;

namespace {

// A spline like the Catmull-Rom one: the curve runs between the second and
// the second-to-last point. Its curve is a straight line at unit speed in x,
// enough to reach the base's parameter mapping and arc length.
class cInnerSpline : public cUniformSpline<Vector3<float>> {
public:
    Vector3<float> valueAt(float t) const override { return {t, 0, 0}; }
    // Constant unit speed makes the arc length between two parameters simply their difference.
    Vector3<float> firstDerivativeAt(float) const override { return {1, 0, 0}; }
    Vector3<float> secondDerivativeAt(float) const override { return {}; }
};

cInnerSpline withPoints(int count) {
    cInnerSpline spline;
    for (int i = 0; i < count; ++i) spline.appendControlPoint({static_cast<float>(i), 0, 0});
    return spline;
}

}  // namespace

TEST(cUniformSplineTest, SegmentCountOfASplineThatSkipsItsEndPoints) {
    struct sCase {
        int points;
        bool closed;
        std::uint64_t segments;
    };
    // An open spline has its point count less 3 as segments, held at 0 for fewer than four points.
    // A closed one has a segment for each point, so 5 points give 5 instead of 2.
    const sCase cases[] = {{0, false, 0}, {2, false, 0}, {3, false, 0}, {4, false, 1},
                           {5, false, 2}, {5, true, 5},  {0, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << (c.closed ? " closed" : " open"));
        cInnerSpline spline = withPoints(c.points);
        spline.setClosed(c.closed);
        EXPECT_EQ(spline.segmentCount(), c.segments);
        EXPECT_FALSE(spline.startsAtFirstPoint());
        EXPECT_EQ(spline.firstCurvePointIndex(), -1);
    }
}

TEST(cUniformSplineTest, ControlPointParametersCountFromTheSecondPoint) {
    const cInnerSpline spline = withPoints(6);  // three segments from point 1 to point 4
    // The parameter is (index - 1) / 3, so the unused first point lies before the start of the
    // curve.
    EXPECT_FLOAT_EQ(spline.controlPointParameter(0), -1.0f / 3);
    EXPECT_FLOAT_EQ(spline.controlPointParameter(1), 0.0f);
    EXPECT_FLOAT_EQ(spline.controlPointParameter(4), 1.0f);
    EXPECT_FLOAT_EQ(spline.segmentParameter(2), 2.0f / 3);
    const cInnerSpline none = withPoints(3);
    // Three points leave no segments to divide by, and the answer is 0.
    EXPECT_EQ(none.controlPointParameter(2), 0.0f);
    EXPECT_EQ(none.segmentParameter(1), 0.0f);
}

TEST(cUniformSplineTest, LocateWithoutSegmentsOrWithoutANumberStaysDefined) {
    const cInnerSpline none = withPoints(2);
    std::uint64_t segment = 0;
    float u = -1;
    none.locate(0.5f, segment, u);
    // Without segments the result is this marker, which must not be used as an index.
    EXPECT_EQ(segment, cUniformSplineBase::AllControlPoints);
    EXPECT_EQ(u, 0.0f);

    const cInnerSpline some = withPoints(5);
    some.locate(std::numeric_limits<float>::quiet_NaN(), segment, u);
    // The segment remains a valid index, and u alone carries the NaN on.
    EXPECT_EQ(segment, 0u);
    EXPECT_TRUE(std::isnan(u));
}

TEST(cUniformSplineTest, ArcLengthIntegratesTheFirstDerivative) {
    const cInnerSpline spline = withPoints(5);
    EXPECT_NEAR(spline.arcLength(0.2f, 0.9f, 1e-6f), 0.7f, 1e-6f);
}
