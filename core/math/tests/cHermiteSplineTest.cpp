/*
 * Checks a cubic Hermite spline against hand-worked curves, finite differences and closed-form
 * lengths, and follows its edits through the events they fire. The parameter t in [0, 1] is shared
 * evenly between the segments, while tangents are given per segment, so derivatives by t grow with
 * the segment count. Random splines come from generators with fixed seeds. An event log records
 * just the edits made after it is attached, which some tests use to keep their setup out of it.
 */
#include "core/math/cHermiteSpline.h"

#include "core/cExceptionBase.h"
#include "core/math/tests/randomMath.h"
#include "core/tests/ExceptionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using coreTest::thrownMessage;
using mathTest::near;
using zemMath::cHermiteSpline;
using zemMath::cUniformSplineBase;
using zemMath::Vector3;

using Spline = cHermiteSpline<Vector3<float>>;

namespace {

constexpr std::uint64_t All = cUniformSplineBase::AllControlPoints;

// Records both change events in the order they fire.
struct cEventLog {
    // Both listeners capture this, so the log must not be copied or moved, and the spline must not
    // fire events after the log is gone.
    explicit cEventLog(Spline& spline) : base(&spline) {
        spline.controlPointsChanging.addListener(1, [this](cUniformSplineBase* s, std::uint32_t kind, std::uint64_t i) {
            EXPECT_EQ(s, base);
            entries.push_back("changing " + std::to_string(kind) + " " + index(i));
        });
        spline.controlPointsChanged.addListener(1, [this](cUniformSplineBase* s, std::uint32_t kind, std::uint64_t i) {
            EXPECT_EQ(s, base);
            entries.push_back("changed " + std::to_string(kind) + " " + index(i));
        });
    }
    // An event about the whole spline carries All instead of a position, which would otherwise
    // show up as a huge number.
    static std::string index(std::uint64_t i) { return i == All ? "all" : std::to_string(i); }
    cUniformSplineBase* base;
    std::vector<std::string> entries;
};

std::shared_ptr<Spline> randomSpline(std::mt19937& random, int points) {
    auto spline = std::make_shared<Spline>();
    // C++ leaves the order of evaluating the two arguments open, so either the point or the
    // tangent may be drawn first. Tests should not expect particular coordinates from a seed.
    for (int i = 0; i < points; ++i)
        spline->appendControlPoint(mathTest::randomVector(random, 10), mathTest::randomVector(random, 10));
    return spline;
}

}  // namespace

TEST(cHermiteSplineTest, StraightSegmentWithMatchingTangentsIsLinear) {
    Spline spline;
    spline.appendControlPoint({0, 0, 0}, {1, 0, 0});
    spline.appendControlPoint({1, 0, 0}, {1, 0, 0});
    // At the middle of a segment the Hermite weights are 1/2 for each point, 1/8 for the first
    // tangent and -1/8 for the second. The equal tangents cancel, leaving 1/2 · 0 + 1/2 · 1 = 0.5.
    EXPECT_TRUE(near(spline.valueAt(0.5f), {0.5f, 0, 0}, 1e-6f));
    EXPECT_TRUE(near(spline.firstDerivativeAt(0.5f), {1, 0, 0}, 1e-6f));
    EXPECT_TRUE(near(spline.secondDerivativeAt(0.5f), {0, 0, 0}, 1e-6f));
}

TEST(cHermiteSplineTest, ParametersOutsideTheRangeClampToTheEnds) {
    std::mt19937 random(30);
    const auto spline = randomSpline(random, 4);
    // Both sides evaluate the same clamped parameter, so they can be compared exactly. The control
    // points below are reached through the polynomial and need room for rounding.
    EXPECT_EQ(spline->valueAt(-1), spline->valueAt(0));
    EXPECT_EQ(spline->valueAt(2), spline->valueAt(1));
    EXPECT_TRUE(near(spline->valueAt(0), spline->controlPoint(0), 1e-5f));
    EXPECT_TRUE(near(spline->valueAt(1), spline->controlPoint(3), 1e-5f));
}

TEST(cHermiteSplineTest, LocateSplitsTheParameterEvenlyOverTheSegments) {
    std::mt19937 random(31);
    const auto spline = randomSpline(random, 3);
    EXPECT_EQ(spline->segmentCount(), 2u);
    struct sCase {
        float t;
        std::uint64_t segment;
        float u;
    };
    // Two segments scale t by 2: 0.75 becomes 1.5, which is segment 1 at u = 0.5. The joint at 0.5
    // belongs to the segment that starts there, but t = 1 has no next segment and stays at u = 1
    // of the last one.
    const sCase cases[] = {{0.5f, 1, 0},   {0.25f, 0, 0.5f}, {-1, 0, 0},
                           {1, 1, 1},       {7, 1, 1},        {0.75f, 1, 0.5f},
                           {0.5f - 1e-7f, 0, 1}};  // within n·2^-23 of the joint: snapped
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        // No case expects these start values, so an output that locate fails to write is noticed.
        std::uint64_t segment = 99;
        float u = -1;
        spline->locate(c.t, segment, u);
        EXPECT_EQ(segment, c.segment);
        EXPECT_FLOAT_EQ(u, c.u);
    }
    EXPECT_FLOAT_EQ(spline->controlPointParameter(1), 0.5f);
    EXPECT_FLOAT_EQ(spline->segmentParameter(1), 0.5f);
}

TEST(cHermiteSplineTest, DerivativesMatchFiniteDifferences) {
    std::mt19937 random(32);
    // Together with h, which is 0.1 in segment units, this keeps t - h and t + h between 0.1 and
    // 0.9 of the same segment. Across a joint the second derivative may jump and the differences
    // would mean nothing.
    std::uniform_real_distribution<float> inside(0.2f, 0.8f);
    for (int points = 2; points <= 6; ++points) {
        const auto spline = randomSpline(random, points);
        const float n = static_cast<float>(points - 1);
        // A step that stays inside the segment, where the curve is one cubic.
        const float h = 0.1f / n;
        for (int i = 0; i < 20; ++i) {
            std::uniform_int_distribution<int> segmentOf(0, points - 2);
            const float t = (static_cast<float>(segmentOf(random)) + inside(random)) / n;
            const Vector3<float> before = spline->valueAt(t - h), at = spline->valueAt(t),
                                 after = spline->valueAt(t + h);
            const Vector3<float> first = (after - before) * (1.0f / (2 * h));
            const Vector3<float> second = (after - at * 2.0f + before) * (1.0f / (h * h));
            // The central first difference is off by h²/6 times the third
            // derivative, which carries n³; the second difference is exact on
            // a cubic up to rounding.
            const Vector3<float> third = spline->secondDerivativeAt(t + h) - spline->secondDerivativeAt(t - h);
            // third is still a difference of second derivatives. Dividing it by 2h gives the third
            // derivative, since the second derivative of a cubic is linear. The 1e-2 covers
            // rounding where that term is small.
            const float firstTolerance = 1e-2f + zemMath::length(third) * (1.0f / (2 * h)) * h * h / 6;
            SCOPED_TRACE(testing::Message() << points << " points, t " << t);
            EXPECT_TRUE(near(spline->firstDerivativeAt(t), first, firstTolerance));
            // Dividing by h² multiplies rounding errors by 100 n², so the tolerance has to grow
            // with n² too.
            EXPECT_TRUE(near(spline->secondDerivativeAt(t), second, 2e-2f * n * n));
        }
    }
}

TEST(cHermiteSplineTest, SecondDerivativeCarriesTheSquareOfTheSegmentCount) {
    // x(u) = u² on each of two segments: points 0, 1, 4 in u-steps that make
    // a single parabola x(t) = (2t)², whose second derivative is 8.
    Spline spline;
    // Tangents are slopes per segment unit s = 2t. The curve is x = s² with slope 2s, which gives
    // 0, 2 and 4 at s = 0, 1 and 2. Going over to t multiplies the second derivative, 2, by 2² and
    // gives 8.
    spline.appendControlPoint({0, 0, 0}, {0, 0, 0});
    spline.appendControlPoint({1, 0, 0}, {2, 0, 0});
    spline.appendControlPoint({4, 0, 0}, {4, 0, 0});
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(near(spline.valueAt(t), {4 * t * t, 0, 0}, 1e-5f));
        EXPECT_TRUE(near(spline.firstDerivativeAt(t), {8 * t, 0, 0}, 1e-4f));
        EXPECT_TRUE(near(spline.secondDerivativeAt(t), {8, 0, 0}, 1e-4f));
    }
}

TEST(cHermiteSplineTest, OneControlPointIsTheWholeCurve) {
    Spline spline;
    // The tangent is deliberately far from zero: with no segment to move along, it must not turn
    // up in the derivatives.
    spline.appendControlPoint({1, 2, 3}, {9, 9, 9});
    for (float t : {-1.0f, 0.0f, 0.4f, 1.0f}) {
        EXPECT_EQ(spline.valueAt(t), (Vector3<float>{1, 2, 3}));
        EXPECT_EQ(spline.firstDerivativeAt(t), (Vector3<float>{0, 0, 0}));
        EXPECT_EQ(spline.secondDerivativeAt(t), (Vector3<float>{0, 0, 0}));
    }
    // The lone point is both the first and the last point of the curve, although there are no
    // segments. An empty spline answers -1 to both.
    EXPECT_EQ(spline.firstCurvePointIndex(), 0);
    EXPECT_EQ(spline.lastCurvePointIndex(), 0);
    EXPECT_EQ(spline.segmentCount(), 0u);
}

TEST(cHermiteSplineTest, EvaluationWithoutPointsOrTangentsIsRefused) {
    Spline empty;
    EXPECT_EQ(empty.firstCurvePointIndex(), -1);
    EXPECT_EQ(empty.lastCurvePointIndex(), -1);
    EXPECT_EQ(thrownMessage([&] { empty.valueAt(0.5f); }), "Index outside of array bounds");

    Spline withoutTangent;
    withoutTangent.appendControlPoint({0, 0, 0}, {1, 0, 0});
    withoutTangent.appendControlPoint({1, 0, 0});  // the one-argument form adds no tangent
    // The two points form a segment, which needs a tangent at each end, and just one is stored.
    EXPECT_EQ(thrownMessage([&] { withoutTangent.valueAt(0.5f); }), "Index outside of array bounds");
}

TEST(cHermiteSplineTest, EditingAnnouncesBeforeAndAfter) {
    Spline spline;
    cEventLog log(spline);
    spline.appendControlPoint({0, 0, 0}, {10, 0, 0});
    spline.appendControlPoint({2, 0, 0}, {30, 0, 0});
    spline.insertControlPoint(1, {1, 0, 0}, {20, 0, 0});
    spline.setControlPoint(2, {3, 0, 0});
    spline.removeControlPoint(0);
    // The kinds seen here are 0 for an insertion or append, 1 for a removal and 2 for a
    // replacement. An append reports the index its point receives, which is the count before the
    // call.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"changing 0 0", "changed 0 0", "changing 0 1", "changed 0 1",
                                                     "changing 0 1", "changed 0 1", "changing 2 2", "changed 2 2",
                                                     "changing 1 0", "changed 1 0"}));
    // The x values go from 0, 2 to 0, 1, 2, then 0, 1, 3 and finally 1, 3. setControlPoint
    // replaces the point and leaves its tangent of 30 in place.
    EXPECT_EQ(spline.controlPointCount(), 2u);
    EXPECT_EQ(spline.controlPoint(0), (Vector3<float>{1, 0, 0}));
    EXPECT_EQ(spline.controlPoint(1), (Vector3<float>{3, 0, 0}));
    // The tangents moved with the points: at each end of the one segment the
    // derivative is that point's tangent.
    EXPECT_TRUE(near(spline.firstDerivativeAt(0), {20, 0, 0}, 1e-5f));
    EXPECT_TRUE(near(spline.firstDerivativeAt(1), {30, 0, 0}, 1e-5f));

    log.entries.clear();
    // Clearing fires no changing event, so a listener gets no chance to look at the old points
    // first.
    spline.clearControlPoints();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"changed 1 all"}));
    EXPECT_EQ(spline.controlPointCount(), 0u);
}

TEST(cHermiteSplineTest, SuspendedNotificationsFireNothing) {
    Spline spline;
    cEventLog log(spline);
    spline.setNotificationsSuspended(true);
    spline.appendControlPoint({0, 0, 0}, {1, 0, 0});
    spline.insertControlPoint(0, {1, 0, 0}, {1, 0, 0});
    spline.setControlPoint(0, {2, 0, 0});
    spline.removeControlPoint(1);
    spline.clearControlPoints();
    EXPECT_TRUE(log.entries.empty());
    spline.setNotificationsSuspended(false);
    // Events from the suspended time are dropped and not queued: this append adds its own pair and
    // nothing else.
    spline.appendControlPoint({0, 0, 0});
    EXPECT_EQ(log.entries.size(), 2u);
}

TEST(cHermiteSplineTest, RefusedIndexFiresOnlyTheChangingEventAndChangesNothing) {
    Spline spline;
    spline.appendControlPoint({0, 0, 0}, {1, 0, 0});
    // Attached after the first append, so the log starts empty.
    cEventLog log(spline);
    struct sCase {
        const char* what;
        std::function<void()> edit;
        std::vector<std::string> events;
    };
    // The edits that also handle tangents refuse a bad index before any event. The plain point
    // edits announce first and then throw, so a listener must cope with a changing event that no
    // changed event follows.
    const sCase cases[] = {
        {"point insert past the end", [&] { spline.insertControlPoint(2, {1, 1, 1}); }, {"changing 0 2"}},
        {"point removal at the count", [&] { spline.removeControlPoint(1); }, {}},  // the tangent test refuses first
        {"point replacement at the count", [&] { spline.setControlPoint(1, {1, 1, 1}); }, {"changing 2 1"}},
        {"insert with tangent past the end", [&] { spline.insertControlPoint(2, {1, 1, 1}, {1, 1, 1}); }, {}},
        {"read at the count", [&] { spline.controlPoint(1); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.entries.clear();
        EXPECT_EQ(thrownMessage(c.edit), "Index outside of array bounds");
        EXPECT_EQ(log.entries, c.events);
        EXPECT_EQ(spline.controlPointCount(), 1u);
        // With one point left untouched, the whole curve is still that point.
        EXPECT_EQ(spline.valueAt(0.5f), (Vector3<float>{0, 0, 0}));
    }
}

TEST(cHermiteSplineTest, SegmentCountIgnoresTheClosedFlag) {
    std::mt19937 random(33);
    const auto spline = randomSpline(random, 4);
    // Four points keep their three segments: closing adds none from the last point back to the
    // first.
    spline->setClosed(true);
    EXPECT_TRUE(spline->isClosed());
    EXPECT_EQ(spline->segmentCount(), 3u);
}

TEST(cHermiteSplineTest, ArcLengthOfAParabolaMatchesItsClosedForm) {
    // (u, u²) is a cubic, so the Hermite segment reproduces it exactly; its
    // length over [0, 1] is sqrt(5)/2 + asinh(2)/4.
    Spline spline;
    spline.appendControlPoint({0, 0, 0}, {1, 0, 0});
    // The slope of (u, u²) is (1, 2u), hence the tangents (1, 0) at the start and (1, 2) at the
    // end.
    spline.appendControlPoint({1, 1, 0}, {1, 2, 0});
    const float exact = std::sqrt(5.0f) / 2 + std::asinh(2.0f) / 4;
    for (float tolerance : {1e-2f, 1e-4f, 1e-6f}) {
        SCOPED_TRACE(tolerance);
        // The length is about 1.479, where floats are 2^-23 apart. The error bound therefore stops
        // at 2e-6, which takes effect for the tolerance of 1e-6.
        EXPECT_NEAR(spline.arcLength(0, 1, tolerance), exact, std::max(tolerance, 2e-6f));
    }
}

TEST(cHermiteSplineTest, ArcLengthOfStraightSplinesIsTheDistanceCovered) {
    // Three collinear points with zero tangents: the curve eases in and out
    // of each point but never turns back, so it covers 3 + 4 units.
    Spline eased;
    eased.appendControlPoint({0, 0, 0}, {0, 0, 0});
    eased.appendControlPoint({0, 3, 0}, {0, 0, 0});
    eased.appendControlPoint({0, 7, 0}, {0, 0, 0});
    EXPECT_NEAR(eased.arcLength(0, 1, 1e-5f), 7.0f, 1e-4f);
    // t = 0.5 is the middle control point and not half the length, so the two parts measure 3 and
    // 4.
    EXPECT_NEAR(eased.arcLength(0, 0.5f, 1e-5f), 3.0f, 1e-4f);
    EXPECT_NEAR(eased.arcLength(0.5f, 1, 1e-5f), 4.0f, 1e-4f);

    // Constant speed 5 (points 5 apart, tangents the step): any part is 5 per unit of t.
    Spline uniform;
    uniform.appendControlPoint({0, 0, 0}, {3, 4, 0});
    uniform.appendControlPoint({3, 4, 0}, {3, 4, 0});
    EXPECT_NEAR(uniform.arcLength(0.25f, 0.75f, 1e-5f), 2.5f, 1e-5f);
    // Swapped bounds give the same length with a negative sign, 5 · (0.25 - 0.75) = -2.5.
    EXPECT_NEAR(uniform.arcLength(0.75f, 0.25f, 1e-5f), -2.5f, 1e-5f);
    EXPECT_EQ(uniform.arcLength(0.3f, 0.3f, 1e-5f), 0.0f);
}
