/*
 * Checks the plane fit against a second calculation made by a different route, then checks when an
 * existing rectangle is too far from a slice. fitBruteForce cuts the box edge by edge and yields
 * normal, axes, centre and size; the first test compares these with fitPlaneRectangle over plain
 * and tilted poses. The second pins down the two simple results, a full face and a miss. The last
 * moves, turns and resizes a slice by amounts just below and just above the limits.
 */
#include "scenes/fitPlaneRectangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using zemMath::Quaternion;
using zemMath::RigidBodyTransformT;
using zemMath::Vector3;
using zemVolumeApp::fitPlaneRectangle;
using zemVolumeApp::sPlaneFitVolume;
using zemVolumeApp::sPlaneRectangle;

constexpr float fitHalfPi = std::numbers::pi_v<float> / 2.0f;

Vector3<float> fitUnit(Vector3<float> v) { return v.normalized(); }

// The rectangle worked out without the look rotation or the library's
// plane-box polygon: the plane is cut with each of the box's twelve edges
// in the volume's space, the points mapped back into the planes' space and
// measured along the in-plane axes, the first of which is the projection of
// x (or of y for a normal near x) onto the plane.
struct sFitExpected {
    Vector3<float> normal, u, v, centre;
    float width = 0.0f, height = 0.0f;
    bool hit = false;
};

sFitExpected fitBruteForce(const RigidBodyTransformT<float>& planes, const Quaternion& orientation,
                           const RigidBodyTransformT<float>& volumeTransform, const Vector3<float>& lo,
                           const Vector3<float>& hi) {
    sFitExpected e;
    e.normal = (planes.getRotation() * orientation).rotate({0.0f, 0.0f, 1.0f});
    // Projecting an axis nearly parallel to the normal would leave almost nothing to normalise,
    // hence the switch at 0.7. For normal (0, 0, 1) this gives u = x and v = y; for (1, 0, 0) it
    // gives u = y and v = z.
    const Vector3<float> f = std::abs(e.normal.x) < 0.7f ? Vector3<float>(1, 0, 0) : Vector3<float>(0, 1, 0);
    e.u = fitUnit(f - dot(f, e.normal) * e.normal);
    e.v = cross(e.normal, e.u);

    // The volume transform about the box's centre, as a 4x4 product written out.
    const Vector3<float> c = (lo + hi) * 0.5f;
    // Turns about the box's centre, not the origin: the centre is subtracted first and added back
    // last. fromVolume undoes the same steps, so the two must change together.
    const auto toVolume = [&](const Vector3<float>& p) {
        return volumeTransform.getRotation().rotate(p - c) + volumeTransform.getTranslation() + c;
    };
    Quaternion back = volumeTransform.getRotation();
    back.invert();
    const auto fromVolume = [&](const Vector3<float>& p) {
        return back.rotate(p - c - volumeTransform.getTranslation()) + c;
    };
    const Vector3<float> p0 = toVolume(planes.getTranslation());
    const Vector3<float> n0 = volumeTransform.getRotation().rotate(e.normal);

    std::vector<Vector3<float>> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    float a0 = std::numeric_limits<float>::max(), a1 = -a0, b0 = a0, b1 = -a0;
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            // Starting only from the corner with the bit clear visits each of the 12 edges once
            // instead of twice.
            if (i & bit) continue;
            const Vector3<float>& p = corners[i];
            const Vector3<float>& q = corners[i | bit];
            const float dp = dot(p - p0, n0), dq = dot(q - p0, n0);
            // Skips edges wholly on one side. Equal distances would divide by zero below; an edge
            // lying in the plane can be skipped too, since its ends are found again through the
            // edges that leave the plane there.
            if ((dp > 0.0f && dq > 0.0f) || (dp < 0.0f && dq < 0.0f) || dp == dq) continue;
            // dp / (dp - dq) is the fraction of the way from p to q: distances -8 and 8 give -8 /
            // -16 = 0.5, the edge's middle.
            const Vector3<float> cut = p + (q - p) * (dp / (dp - dq));
            const Vector3<float> offset = fromVolume(cut) - planes.getTranslation();
            a0 = std::min(a0, dot(e.u, offset));
            a1 = std::max(a1, dot(e.u, offset));
            b0 = std::min(b0, dot(e.v, offset));
            b1 = std::max(b1, dot(e.v, offset));
            e.hit = true;
        }
    }
    if (e.hit) {
        e.width = a1 - a0;
        e.height = b1 - b0;
        e.centre = planes.getTranslation() + e.u * ((a0 + a1) / 2) + e.v * ((b0 + b1) / 2);
    } else {
        e.centre = planes.getTranslation();
    }
    return e;
}

void fitExpectNear(const Vector3<float>& actual, const Vector3<float>& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct sFitCase {
    const char* name;
    RigidBodyTransformT<float> planes;
    Quaternion orientation;
    RigidBodyTransformT<float> volumeTransform;
    Vector3<float> lo, hi;
    bool upFromY;  // the normal is near x
};

TEST(fitPlaneRectangleTest, MatchesTheBoxCutWorkedOutEdgeByEdge) {
    const Quaternion transverse = zemMath::IdentityRotation;
    const Quaternion sagittal = Quaternion::fromAxisAngle(fitHalfPi, {0, 1, 0});
    const Quaternion coronal = Quaternion::fromAxisAngle(-fitHalfPi, {1, 0, 0});
    const RigidBodyTransformT<float> still;
    const RigidBodyTransformT<float> turnedVolume({3, -2, 1}, Quaternion::fromAxisAngle(0.2f, {0, 0, 1}));
    const RigidBodyTransformT<float> centred({8, 8, 8}, zemMath::IdentityRotation);
    const RigidBodyTransformT<float> oblique({9, 7, 12}, Quaternion::fromAxisAngle(0.3f, {1, 1, 0}));
    const RigidBodyTransformT<float> steep({10, 4, 20}, Quaternion::fromAxisAngle(1.2f, {0.2f, 1, 0.5f}));
    const Vector3<float> cubeLo(0, 0, 0), cubeHi(16, 16, 16), boxLo(-5, 0, 2), boxHi(15, 10, 32);
    // The last flag states which axis the in-plane direction comes from. Steep sagittal starts
    // with its normal along x, but its pose turns the normal's x part below 0.7, so x is projected
    // again.
    const sFitCase cases[] = {
        {"transverse through the cube's centre", centred, transverse, still, cubeLo, cubeHi, false},
        {"sagittal, up from y", centred, sagittal, still, cubeLo, cubeHi, true},
        {"coronal", centred, coronal, still, cubeLo, cubeHi, false},
        {"oblique planes, turned volume", oblique, transverse, turnedVolume, boxLo, boxHi, false},
        {"oblique sagittal, turned volume", oblique, sagittal, turnedVolume, boxLo, boxHi, true},
        {"steep coronal, turned volume", steep, coronal, turnedVolume, boxLo, boxHi, false},
        {"steep sagittal", steep, sagittal, still, boxLo, boxHi, false},
    };
    for (const sFitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const sPlaneFitVolume volume(c.volumeTransform, (c.lo + c.hi) * 0.5f, {c.lo, c.hi});
        const sPlaneRectangle r = fitPlaneRectangle(c.planes, c.orientation, volume);
        const sFitExpected e = fitBruteForce(c.planes, c.orientation, c.volumeTransform, c.lo, c.hi);
        ASSERT_TRUE(e.hit);
        EXPECT_EQ(std::abs(e.normal.x) >= 0.7f, c.upFromY);
        fitExpectNear(r.rotation.rotate({0, 0, 1}), e.normal, 1e-5f);
        fitExpectNear(r.rotation.rotate({1, 0, 0}), e.u, 1e-5f);
        fitExpectNear(r.rotation.rotate({0, 1, 0}), e.v, 1e-5f);
        EXPECT_NEAR(r.width, e.width, 1e-3f);
        EXPECT_NEAR(r.height, e.height, 1e-3f);
        fitExpectNear(r.centre, e.centre, 1e-3f);
    }
}

TEST(fitPlaneRectangleTest, CentredCubeGivesTheWholeFaceAndAMissGivesNothing) {
    const sPlaneFitVolume volume(RigidBodyTransformT<float>(), {8, 8, 8}, {{0, 0, 0}, {16, 16, 16}});
    const sPlaneRectangle face =
        fitPlaneRectangle(RigidBodyTransformT<float>({8, 8, 8}, zemMath::IdentityRotation),
                          zemMath::IdentityRotation, volume);
    EXPECT_NEAR(face.width, 16.0f, 1e-4f);
    EXPECT_NEAR(face.height, 16.0f, 1e-4f);
    fitExpectNear(face.centre, {8, 8, 8}, 1e-4f);

    // The plane z = 40 lies beyond the cube's z range of 0 to 16. The planes' own translation must
    // come back exactly as the centre, hence the zero tolerance.
    const sPlaneRectangle miss = fitPlaneRectangle(
        RigidBodyTransformT<float>({8, 8, 40}, zemMath::IdentityRotation), zemMath::IdentityRotation, volume);
    EXPECT_EQ(miss.width, 0.0f);
    EXPECT_EQ(miss.height, 0.0f);
    fitExpectNear(miss.centre, {8, 8, 40}, 0.0f);

    const zemMath::TransformT<float> node = face.toTransform();
    EXPECT_EQ(node.getOperationsOrder(), zemMath::OperationsOrder::ScaleRotate);
    fitExpectNear(node.getScaleFactor(), {16, 16, 1}, 1e-4f);
}

struct sRefitCase {
    const char* name;
    Vector3<float> move;
    float turn;  // radians about z
    float wider, higher;
    bool negate;
    bool refit;
};

TEST(fitPlaneRectangleTest, RefitsOnlyBeyondTheThresholds) {
    sPlaneRectangle rectangle;
    rectangle.centre = {10, 20, 30};
    rectangle.rotation = Quaternion::fromAxisAngle(0.4f, {1, 2, 3});
    rectangle.width = 200;
    rectangle.height = 100;
    // The rows bracket the limits: a move between 0.4 and 0.52, a turn between 0.0009 and 0.0012,
    // a size change between 4.9 and 5.1. The row with 0.3 along each axis shows that a move is
    // judged by its length, sqrt(3 * 0.09) = 0.52, as no single axis passes 0.4. The row with -5.1
    // shows that shrinking counts as well.
    const sRefitCase cases[] = {
        {"the same slice", {}, 0, 0, 0, false, false},
        {"the same rotation negated", {}, 0, 0, 0, true, false},
        {"moved 0.4", {0.4f, 0, 0}, 0, 0, 0, false, false},
        {"moved 0.3 along each axis (0.52)", {0.3f, 0.3f, 0.3f}, 0, 0, 0, false, true},
        {"moved 0.6", {0, 0, -0.6f}, 0, 0, 0, false, true},
        {"turned 0.0009", {}, 0.0009f, 0, 0, false, false},
        {"turned 0.0012", {}, 0.0012f, 0, 0, false, true},
        {"turned 0.01", {}, 0.01f, 0, 0, false, true},
        {"wider by 4.9", {}, 0, 4.9f, 0, false, false},
        {"wider by 5.1", {}, 0, 5.1f, 0, false, true},
        {"lower by 5.1", {}, 0, 0, -5.1f, false, true},
    };
    for (const sRefitCase& c : cases) {
        SCOPED_TRACE(c.name);
        zemMath::TransformT<float> slice;
        slice.setTranslation(rectangle.centre + c.move);
        // The small turns lie close to float resolution: the half-angle cosines for 0.0009 and
        // 0.0012 are about 1 - 1.0e-7 and 1 - 1.8e-7, and floats just below 1 are 6e-8 apart. A
        // comparison through that cosine alone could hardly tell the two rows apart.
        Quaternion q = Quaternion::fromAxisAngle(c.turn, {0, 0, 1}) * rectangle.rotation;
        // q and -q describe the same rotation, so comparing components directly would ask for a
        // needless refit.
        if (c.negate) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
        slice.setRotation(q);
        // The z factor 0 differs from the 1 that toTransform gives, yet the unchanged slice must
        // ask for no refit, so a difference in z must not count.
        slice.setScaleFactor({rectangle.width + c.wider, rectangle.height + c.higher, 0});
        EXPECT_EQ(zemVolumeApp::sliceNeedsRefit(rectangle, slice), c.refit);
    }
}

}  // namespace
