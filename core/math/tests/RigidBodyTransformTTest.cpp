/*
 * Checks a pose made of a rotation followed by a translation, and the change notifications its
 * setters send. Mappings are compared by sending random points through both sides of an equation,
 * such as a product against two mappings in a row. A cChangeCounter attached to a pose counts
 * notifications from then on, so tests attach it after the set-up or reset its count. Setters
 * compare the new value with the stored one and stay silent when the two count as the same.
 */
#include "core/math/RigidBodyTransformT.h"

#include "core/math/tests/cChangeCounter.h"
#include "core/math/tests/randomMath.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using mathTest::cChangeCounter;
using mathTest::near;
using zemMath::Quaternion;
using zemMath::Vector3;

using Rigid = zemMath::RigidBodyTransformT<float>;

namespace {

// Draws from the caller's generator, so each call advances the random sequence that the rest of
// the test uses.
Rigid randomPose(std::mt19937& random) {
    return Rigid(mathTest::randomVector(random, 50), mathTest::randomRotation(random));
}

}  // namespace

TEST(RigidBodyTransformTTest, SetTranslationFiresOnlyBeyondTheTolerance) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Rigid t;
    cChangeCounter changes(t);
    t.setTranslation(0, 0, 0);
    EXPECT_EQ(changes.count, 0);
    // A step of 1e-6 already fires, so the default tolerance is smaller than that.
    t.setTranslation(0, 1e-6f, 0);
    EXPECT_EQ(changes.count, 1);
    t.setTranslation(0, 1e-6f, 0);
    EXPECT_EQ(changes.count, 1);

    t.setTolerance(0.01f);
    // The limit is inclusive: x differs by exactly 0.01 and is still ignored. The rejected value
    // is not stored, so later calls are measured from the old translation and small steps cannot
    // creep past the tolerance unseen.
    t.setTranslation(0.01f, 1e-6f, -0.005f);  // every axis within the tolerance: kept as it was
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(t.getTranslation(), (Vector3<float>{0, 1e-6f, 0}));
    // One axis beyond the tolerance is enough to store the new translation and fire.
    t.setTranslation(0, 0.02f, 0);
    EXPECT_EQ(changes.count, 2);
    t.setTranslation(nan, 0.02f, 0);
    EXPECT_EQ(changes.count, 3);
    t.setTranslation(nan, 0.02f, 0);  // not a number never compares equal
    EXPECT_EQ(changes.count, 4);
}

TEST(RigidBodyTransformTTest, SetRotationFiresOnlyForADifferentRotation) {
    Rigid t;
    t.setRotation(0.5f, {0, 1, 0});
    cChangeCounter changes(t);
    const Quaternion q = t.getRotation();
    t.setRotation(Quaternion(-q.x, -q.y, -q.z, -q.w));
    // The axis is normalised, so its length 7 changes nothing.
    t.setRotation(0.5f, {0, 7, 0});
    EXPECT_EQ(changes.count, 0);
    t.setRotation(0.51f, {0, 1, 0});
    EXPECT_EQ(changes.count, 1);
}

TEST(RigidBodyTransformTTest, SetIdentityFiresOncePerComponentThatChanges) {
    Rigid t;
    cChangeCounter changes(t);
    t.setIdentity();
    EXPECT_EQ(changes.count, 0);
    t.setTranslation(1, 2, 3);
    t.setRotation(1.0f, {1, 0, 0});
    // The two setters above have fired already; the reset leaves only what setIdentity itself
    // sends, one for the translation and one for the rotation.
    changes.count = 0;
    t.setIdentity();
    EXPECT_EQ(changes.count, 2);
    EXPECT_TRUE(t.isEqual(Rigid(), 0));
}

TEST(RigidBodyTransformTTest, MovesAndTurnsInParentOrLocalSpace) {
    std::mt19937 random(10);
    for (int i = 0; i < 100; ++i) {
        const Rigid before = randomPose(random);
        const Vector3<float> v = mathTest::randomVector(random, 5);
        const Vector3<float> point = mathTest::randomVector(random, 20);
        const Vector3<float> x = mathTest::randomVector(random, 20);
        const Quaternion q = mathTest::randomRotation(random);
        SCOPED_TRACE(i);

        Rigid t(before);
        // In parent space the offset is added after the mapping; in local space it is added to the
        // point before the mapping, so the pose's rotation turns it too.
        t.translate(v, Rigid::ParentSpace);
        EXPECT_TRUE(near(t.transformPoint(x), before.transformPoint(x) + v, 1e-4f));
        t = before;
        t.translate(v, Rigid::LocalSpace);
        EXPECT_TRUE(near(t.transformPoint(x), before.transformPoint(x + v), 1e-4f));

        t = before;
        // A parent-space turn changes the orientation but not the translation: the pose spins
        // about its own origin, not about the parent's.
        t.rotate(q, Rigid::ParentSpace);
        EXPECT_TRUE(near(t.transformPoint(x), q.rotate(before.transformVector(x)) + before.getTranslation(), 1e-3f));
        t = before;
        t.rotate(q, Rigid::LocalSpace);
        EXPECT_TRUE(near(t.transformPoint(x), before.transformPoint(q.rotate(x)), 1e-3f));

        // Turning about a point keeps that point where it is.
        t = before;
        // The point is given in the chosen space: parent coordinates here, the pose's own
        // coordinates in the local case below. Putting x - point = 0 into the local formula shows
        // that the point keeps its image.
        t.rotateAbout(point, q, Rigid::ParentSpace);
        EXPECT_TRUE(near(t.transformPoint(x), point + q.rotate(before.transformPoint(x) - point), 1e-3f));
        t = before;
        t.rotateAbout(point, q, Rigid::LocalSpace);
        EXPECT_TRUE(near(t.transformPoint(x), before.transformPoint(point + q.rotate(x - point)), 1e-3f));
    }
}

TEST(RigidBodyTransformTTest, InvertUndoesTheMappingAndFiresOnce) {
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) {
        const Rigid pose = randomPose(random);
        Rigid inverted(pose);
        cChangeCounter changes(inverted);
        inverted.invert();
        // Translation and rotation both change, yet listeners hear of it once, unlike setIdentity,
        // which fires for each part.
        EXPECT_EQ(changes.count, 1);
        const Vector3<float> p = mathTest::randomVector(random, 50);
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(inverted.transformPoint(pose.transformPoint(p)), p, 1e-3f));
        EXPECT_TRUE(near(pose.inverse().transformPoint(pose.transformPoint(p)), p, 1e-3f));
    }
}

TEST(RigidBodyTransformTTest, MatrixAgreesWithTheMappingAndReadsBack) {
    std::mt19937 random(12);
    for (int i = 0; i < 200; ++i) {
        const Rigid pose = randomPose(random);
        const Vector3<float> p = mathTest::randomVector(random, 50);
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(mathTest::applyToPoint(pose.toMatrix(), p), pose.transformPoint(p), 1e-3f));
        Vector3<float> out;
        pose.transformPoint(p, out);
        // The form with an output argument must give the very same floats, hence tolerance 0.
        EXPECT_TRUE(near(out, pose.transformPoint(p), 0));
        Rigid read;
        read.setFromMatrix(pose.toMatrix());
        EXPECT_TRUE(read.isEqual(pose, 1e-4f));
    }
}

TEST(RigidBodyTransformTTest, MultiplyAppliesTheOtherFirst) {
    std::mt19937 random(13);
    for (int i = 0; i < 100; ++i) {
        const Rigid a = randomPose(random);
        const Rigid b = randomPose(random);
        const Vector3<float> p = mathTest::randomVector(random, 50);
        // a.multiply(b) maps through b and then a, the same order as a matrix product.
        EXPECT_TRUE(near(a.multiply(b).transformPoint(p), a.transformPoint(b.transformPoint(p)), 1e-3f)) << i;
    }
}

TEST(RigidBodyTransformTTest, IsEqualComparesTranslationWithinTheToleranceAndRotationByEquivalence) {
    Rigid a({1, 2, 3}, Quaternion::fromAxisAngle(0.3f, {1, 0, 0}));
    const Quaternion r = a.getRotation();
    EXPECT_TRUE(a.isEqual(Rigid({1.005f, 2, 3}, r), 0.01f));
    EXPECT_FALSE(a.isEqual(Rigid({1, 2.02f, 3}, r), 0.01f));
    EXPECT_TRUE(a.isEqual(Rigid({1, 2, 3}, Quaternion(-r.x, -r.y, -r.z, -r.w)), 0));
    // The angles differ by 0.01, the same number as the tolerance, but the tolerance covers the
    // translation only; the rotation has to pass isEquivalent.
    EXPECT_FALSE(a.isEqual(Rigid({1, 2, 3}, Quaternion::fromAxisAngle(0.31f, {1, 0, 0})), 0.01f));
}

TEST(RigidBodyTransformTTest, CopiesCarryTheToleranceButNoListeners) {
    Rigid original({1, 2, 3}, zemMath::IdentityRotation);
    original.setTolerance(0.5f);
    cChangeCounter originalChanges(original);
    Rigid copy(original);
    EXPECT_FALSE(copy.changed.hasListeners());
    EXPECT_EQ(copy.getTolerance(), 0.5f);
    EXPECT_EQ(copy.getTranslation(), original.getTranslation());

    Rigid target;
    cChangeCounter targetChanges(target);
    target = original;  // assignment keeps the target's listeners
    EXPECT_TRUE(target.changed.hasListeners());
    EXPECT_EQ(target.getTolerance(), 0.5f);
    target.setTranslation(9, 9, 9);
    // The one notification comes from setTranslation, whose step is far beyond the copied
    // tolerance of 0.5. The assignment itself has therefore fired nothing.
    EXPECT_EQ(targetChanges.count, 1);
    EXPECT_EQ(originalChanges.count, 0);
}
