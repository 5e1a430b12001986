/*
 * Checks the transform that adds a scale, turned scale axes, a centre and an order of operations
 * to the rigid pose. Cached identity facts let the mapping skip parts that do nothing, so the
 * parameterised tests run every combination of parts in both orders and compare the mapping with
 * the matrix, with a formula written out in the test, and with its inverse. The remaining tests
 * cover notifications, copying, products and conversion from matrices and rigid poses. Changing
 * the centre sends no notification, which explains several of the expected counts.
 */
#include "core/math/TransformT.h"

#include "core/math/tests/cChangeCounter.h"
#include "core/math/tests/randomMath.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

using mathTest::cChangeCounter;
using mathTest::near;
using zemMath::OperationsOrder;
using zemMath::Quaternion;
using zemMath::Vector3;

using Transform = zemMath::TransformT<float>;
using Rigid = zemMath::RigidBodyTransformT<float>;

namespace {

// One combination of the identity facts that select the mapping's shortcuts,
// with or without a centre, in one order of operations.
struct sFlagCase {
    bool rotation;          // a real rotation (else the identity)
    bool scale;             // a non-uniform scale (else unit scale)
    bool scaleOrientation;  // turned scale axes (else the identity)
    bool center;
    OperationsOrder order;
};

// The text becomes part of the test name, so it keeps to letters, digits and underscores and must
// differ for each case. A rotation with turned scale axes in the first order gives
// RotateScale_Rotation_ScaleAxes.
std::string describe(const sFlagCase& c) {
    return std::string(c.order == OperationsOrder::RotateScale ? "RotateScale" : "ScaleRotate") +
           (c.rotation ? "_Rotation" : "") + (c.scale ? "_Scale" : "") + (c.scaleOrientation ? "_ScaleAxes" : "") +
           (c.center ? "_Center" : "");
}

std::string caseName(const testing::TestParamInfo<sFlagCase>& info) { return describe(info.param); }

// GoogleTest finds this through the namespace of sFlagCase and prints the description in failure
// messages instead of the raw bytes.
void PrintTo(const sFlagCase& c, std::ostream* out) { *out << describe(c); }

std::vector<sFlagCase> allFlagCases() {
    std::vector<sFlagCase> cases;
    // Five independent choices give 2^5 = 32 cases, one bit each. For example, bits = 18 is 16 +
    // 2: a scale in the order ScaleRotate, with the other parts left at their defaults.
    for (int bits = 0; bits < 32; ++bits)
        cases.push_back({(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                         (bits & 16) != 0 ? OperationsOrder::ScaleRotate : OperationsOrder::RotateScale});
    return cases;
}

// Parts that are switched off are not set at all, so they keep their default values and draw no
// random numbers. The translation is not one of the choices and is set in every case.
Transform makeTransform(const sFlagCase& c, std::mt19937& random) {
    Transform t;
    t.setOperationsOrder(c.order);
    t.setTranslation(mathTest::randomVector(random, 20));
    if (c.rotation) t.setRotation(mathTest::randomRotation(random));
    if (c.scale) t.setScaleFactor(mathTest::randomScale(random));
    if (c.scaleOrientation) t.setScaleOrientation(mathTest::randomRotation(random));
    if (c.center) t.setCenter(mathTest::randomVector(random, 20));
    return t;
}

class cTransformFlagTest : public testing::TestWithParam<sFlagCase> {};

}  // namespace

TEST_P(cTransformFlagTest, FlagsFollowTheSetters) {
    std::mt19937 random(20);
    const sFlagCase& c = GetParam();
    const Transform t = makeTransform(c, random);
    EXPECT_EQ(t.isRotationIdentity(), !c.rotation);
    EXPECT_EQ(t.isScaleOne(), !c.scale);
    EXPECT_EQ(t.isScaleOrientationIdentity(), !c.scaleOrientation);
    // The copy must take over the cached facts along with the values; a fact wrongly left at
    // identity would make its mapping skip a part.
    const Transform copy(t);
    EXPECT_EQ(copy.isRotationIdentity(), t.isRotationIdentity());
    EXPECT_EQ(copy.isScaleOne(), t.isScaleOne());
    EXPECT_EQ(copy.isScaleOrientationIdentity(), t.isScaleOrientationIdentity());
}

TEST_P(cTransformFlagTest, TransformPointAgreesWithTheMatrix) {
    std::mt19937 random(21);
    for (int i = 0; i < 100; ++i) {
        const Transform t = makeTransform(GetParam(), random);
        const zemMath::Matrix4 m = t.toMatrix();
        // The bottom row has to stay that of an affine matrix, so that applying the matrix needs
        // no division.
        EXPECT_EQ(m(3, 0), 0.0f);
        EXPECT_EQ(m(3, 3), 1.0f);
        const Vector3<float> p = mathTest::randomVector(random, 20);
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(t.transformPoint(p), mathTest::applyToPoint(m, p), 2e-3f));
        EXPECT_TRUE(near(t.transformVector(p), mathTest::applyToVector(m, p), 2e-3f));
        Vector3<float> out;
        t.transformPoint(p, out);
        EXPECT_EQ(out, t.transformPoint(p));
        // Through the rigid interface the replaced operations are the ones reached.
        const Rigid& asRigid = t;
        // The call goes through a reference to the base class. Were it not virtual, the rigid
        // mapping would run and leave out the scale and the centre.
        EXPECT_EQ(asRigid.transformPoint(p), t.transformPoint(p));
        EXPECT_EQ(asRigid.transformVector(p), t.transformVector(p));
    }
}

TEST_P(cTransformFlagTest, TransformPointFollowsTheDefinitionOfTheOrder) {
    std::mt19937 random(22);
    for (int i = 0; i < 100; ++i) {
        const Transform t = makeTransform(GetParam(), random);
        const Vector3<float> p = mathTest::randomVector(random, 20);
        // K·v: scale along the turned scale axes.
        const Quaternion& so = t.getScaleOrientation();
        Quaternion soInverse = so;
        soInverse.invert();
        const Vector3<float>& s = t.getScaleFactor();
        // Turns the vector into the scale axes, scales each component and turns it back. With axes
        // a quarter turn about z and s = (2, 1, 1), the vector (0, 1, 0) becomes (1, 0, 0), then
        // (2, 0, 0), then (0, 2, 0): the stretch acts along y.
        const auto k = [&](const Vector3<float>& v) {
            const Vector3<float> local = soInverse.rotate(v);
            return so.rotate({local.x * s.x, local.y * s.y, local.z * s.z});
        };
        const Vector3<float>& c = t.getCenter();
        const Quaternion& r = t.getRotation();
        // In ScaleRotate both the scale and the rotation act about the centre. In RotateScale the
        // centre is added back before the scale, so only the rotation acts about it and the scale
        // acts about the origin.
        const Vector3<float> expected = t.getOperationsOrder() == OperationsOrder::ScaleRotate
                                            ? r.rotate(k(p - c)) + c + t.getTranslation()
                                            : k(r.rotate(p - c) + c) + t.getTranslation();
        EXPECT_TRUE(near(t.transformPoint(p), expected, 2e-3f)) << i;
    }
}

TEST_P(cTransformFlagTest, InvertGivesTheExactInverseAndFiresOnce) {
    std::mt19937 random(23);
    for (int i = 0; i < 100; ++i) {
        const Transform t = makeTransform(GetParam(), random);
        Transform inverted(t);
        cChangeCounter changes(inverted);
        inverted.invert();
        EXPECT_EQ(changes.count, 1);
        // The inverse has no centre of its own, so the effect of the old one has to be carried by
        // the new translation.
        EXPECT_EQ(inverted.getCenter(), (Vector3<float>{0, 0, 0}));
        // Undoing a scale followed by a rotation means rotating first, yet the order is kept, so
        // the scale axes must take up the rotation. A transform with a rotation and a non-uniform
        // scale but no turned axes therefore inverts to one with turned axes, and its cached fact
        // has to change with them.
        EXPECT_EQ(inverted.getOperationsOrder(), t.getOperationsOrder());
        const Vector3<float> p = mathTest::randomVector(random, 20);
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(inverted.transformPoint(t.transformPoint(p)), p, 2e-3f));
        EXPECT_TRUE(near(t.inverse().transformPoint(t.transformPoint(p)), p, 2e-3f));
        // The cached identity facts stay true to the inverted values.
        EXPECT_TRUE(near(inverted.transformPoint(p), mathTest::applyToPoint(inverted.toMatrix(), p), 2e-3f));
    }
}

// Runs each of the four parameterised tests for all 32 cases, 128 tests together, named by
// caseName.
INSTANTIATE_TEST_SUITE_P(EveryShortcut, cTransformFlagTest, testing::ValuesIn(allFlagCases()), caseName);

TEST(TransformTTest, ANearlyIdentityRotationIsNotDroppedByTheShortcuts) {
    // 5e-4 radians: w rounds to within 2^-23 of 1, yet the turn moves a point
    // 1000 units out by half a unit.
    Transform t;
    t.setRotation(5e-4f, {0, 0, 1});
    // The half angle is 2.5e-4, so z is about 2.5e-4 while w differs from 1 by only about 3e-8.
    // The decision has to rest on the vector part, since w alone looks like the identity.
    EXPECT_FALSE(t.isRotationIdentity());
    const Vector3<float> p{1000, 0, 0};
    EXPECT_TRUE(near(t.transformPoint(p), mathTest::applyToPoint(t.toMatrix(), p), 1e-3f));
    EXPECT_NEAR(t.transformPoint(p).y, 0.5f, 1e-3f);
}

TEST(TransformTTest, CenterActsOnlyWhereTheOrderPutsIt) {
    Transform t;
    t.setCenter({1, 0, 0});
    t.setScaleFactor({2, 2, 2});
    t.setOperationsOrder(OperationsOrder::ScaleRotate);
    // Scaled about the centre, x is (0 - 1) * 2 + 1 = -1. In the other order the centre is added
    // back first, so (0 - 1 + 1) * 2 = 0.
    EXPECT_TRUE(near(t.transformPoint({0, 0, 0}), {-1, 0, 0}, 0));
    t.setOperationsOrder(OperationsOrder::RotateScale);
    EXPECT_TRUE(near(t.transformPoint({0, 0, 0}), {0, 0, 0}, 0));
}

TEST(TransformTTest, SettersFireOnlyOnARealChange) {
    Transform t;
    cChangeCounter changes(t);
    // These two calls really change the centre and still leave the count at 0.
    t.setCenter({5, 5, 5});
    t.setCenter({6, 6, 6});
    // Floats next to 1 are about 1e-7 apart, so 1 + 1e-8f is exactly 1 and the scale does not
    // change.
    t.setScaleFactor({1, 1, 1 + 1e-8f});
    t.setScaleOrientation(zemMath::IdentityRotation);
    t.setScaleOrientation(0, {1, 0, 0});
    // The negative of the identity is the same rotation.
    t.setRotation(Quaternion(0, 0, 0, -1));
    EXPECT_EQ(changes.count, 0);

    t.setScaleFactor({1, 1, 2});
    EXPECT_EQ(changes.count, 1);
    // Setting the same scale again is silent, since the comparison is with the stored value and
    // not with the default.
    t.setScaleFactor({1, 1, 2});
    EXPECT_EQ(changes.count, 1);
    t.setScaleOrientation(0.3f, {0, 1, 0});
    EXPECT_EQ(changes.count, 2);
    const Quaternion so = t.getScaleOrientation();
    // The scale axes are compared as rotations, so a flipped sign is no change, just as for the
    // rotation itself.
    t.setScaleOrientation(Quaternion(-so.x, -so.y, -so.z, -so.w));
    EXPECT_EQ(changes.count, 2);
    t.setRotation(0.2f, {1, 0, 0});
    EXPECT_EQ(changes.count, 3);
    EXPECT_FALSE(t.isRotationIdentity());
}

TEST(TransformTTest, SetIdentityFiresOncePerChangedPart) {
    Transform t;
    cChangeCounter changes(t);
    t.setIdentity();
    EXPECT_EQ(changes.count, 0);
    t.setTranslation(1, 2, 3);
    t.setRotation(0.5f, {1, 1, 0});
    t.setScaleFactor({2, 3, 4});
    t.setScaleOrientation(0.5f, {0, 0, 1});
    t.setCenter({7, 8, 9});
    // Drops the notifications of the setters above, so that the four counted next are those for
    // translation, rotation, scale and scale orientation.
    changes.count = 0;
    t.setIdentity();
    EXPECT_EQ(changes.count, 4);  // the centre changes silently
    EXPECT_TRUE(t.isRotationIdentity());
    EXPECT_TRUE(t.isScaleOne());
    EXPECT_TRUE(t.isScaleOrientationIdentity());
    EXPECT_EQ(t.getCenter(), (Vector3<float>{0, 0, 0}));
    // With each part back at its default the mapping must return the point unchanged, to the last
    // bit.
    EXPECT_TRUE(near(t.transformPoint({3, 4, 5}), {3, 4, 5}, 0));
}

TEST(TransformTTest, AssignmentGoesThroughTheSettersAndKeepsListenersAndTolerance) {
    std::mt19937 random(24);
    const Transform source = makeTransform({true, true, true, true, OperationsOrder::ScaleRotate}, random);
    Transform target;
    // Set to a value of its own so the test can tell that assignment leaves it alone. The rigid
    // pose behaves differently: its assignment takes over the source's tolerance and fires
    // nothing.
    target.setTolerance(1e-3f);
    cChangeCounter changes(target);
    target = source;
    EXPECT_EQ(changes.count, 4);  // scale, scale orientation, translation, rotation; the centre silently
    EXPECT_EQ(target.getTolerance(), 1e-3f);
    EXPECT_EQ(target.getOperationsOrder(), OperationsOrder::ScaleRotate);
    EXPECT_EQ(target.getCenter(), source.getCenter());
    const Vector3<float> p{1, 2, 3};
    EXPECT_TRUE(near(target.transformPoint(p), source.transformPoint(p), 1e-4f));
    // Each setter now finds the value it already holds, so a repeated assignment is silent.
    target = source;
    EXPECT_EQ(changes.count, 4);
}

TEST(TransformTTest, CopyHasNoListeners) {
    Transform t;
    cChangeCounter changes(t);
    // The counter stays attached to t alone, so later changes to a copy would not reach it.
    const Transform copy(t);
    EXPECT_FALSE(copy.changed.hasListeners());
}

TEST(TransformTTest, MultiplyIsExactForUniformScalesWithoutCenter) {
    std::mt19937 random(25);
    std::uniform_real_distribution<float> uniform(0.5f, 2.0f);
    for (int i = 0; i < 100; ++i) {
        Transform a, b;
        // The loop goes through pointers because a braced list of transforms would hold copies,
        // and a and b themselves would stay at their defaults.
        for (Transform* t : {&a, &b}) {
            // One factor for the three axes commutes with any rotation, so the product of the
            // scales and the product of the rotations describe the combined mapping exactly.
            const float s = uniform(random);
            t->setScaleFactor({s, s, s});
            t->setRotation(mathTest::randomRotation(random));
            t->setTranslation(mathTest::randomVector(random, 10));
        }
        const Vector3<float> p = mathTest::randomVector(random, 10);
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(a.multiply(b).transformPoint(p), a.transformPoint(b.transformPoint(p)), 1e-3f));
        // premultiply puts the argument on the other side: the object itself maps the point first,
        // then b.
        EXPECT_TRUE(near(a.premultiply(b).transformPoint(p), b.transformPoint(a.transformPoint(p)), 1e-3f));
    }
}

TEST(TransformTTest, FromMatrixKeepsThePoseAndDropsTheScale) {
    std::mt19937 random(26);
    const Transform scaled = makeTransform({true, true, false, true, OperationsOrder::RotateScale}, random);
    Transform read;
    // The matrix is built from the translation and rotation alone, so the scale and the centre of
    // the source do not enter it.
    read.setFromMatrix(Rigid(scaled.getTranslation(), scaled.getRotation()).toMatrix());
    EXPECT_TRUE(read.isScaleOne());
    EXPECT_TRUE(read.isScaleOrientationIdentity());
    EXPECT_TRUE(read.isEqual(Rigid(scaled.getTranslation(), scaled.getRotation()), 1e-4f));

    // Starts with every part set, so the identity matrix must clear the old scale and centre as
    // well as replace the pose. Anything left over would move the point checked at the end.
    Transform target = makeTransform({true, true, true, true, OperationsOrder::RotateScale}, random);
    target.setFromMatrix(Rigid().toMatrix());
    EXPECT_TRUE(target.isScaleOne());
    EXPECT_EQ(target.getCenter(), (Vector3<float>{0, 0, 0}));
    EXPECT_TRUE(near(target.transformPoint({1, 2, 3}), {1, 2, 3}, 1e-5f));
}

TEST(TransformTTest, FromARigidPoseMapsTheSame) {
    std::mt19937 random(27);
    const Rigid rigid(mathTest::randomVector(random, 10), mathTest::randomRotation(random));
    const Transform t(rigid);
    // The constructor has to work out this fact from the rotation it is given. Left at the default
    // it would say identity, and the mapping would skip the turn.
    EXPECT_FALSE(t.isRotationIdentity());
    const Vector3<float> p{4, -2, 7};
    EXPECT_TRUE(near(t.transformPoint(p), rigid.transformPoint(p), 1e-4f));
}
