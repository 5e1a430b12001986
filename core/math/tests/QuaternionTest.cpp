/*
 * Checks quaternion rotation against independent routes to the same answer: the matrix form, the
 * composition of single turns, and cross products for lookRotation. A quaternion and its negative
 * stand for the same rotation, so results are compared through isEquivalent or by rotating
 * vectors, not component by component, except where exact values matter. The equivalence test
 * itself is pinned down by tables of cases close to its limit. Zero axes, zero quaternions and
 * parallel directions have defined results, which are checked as well.
 */
#include "core/math/Quaternion.h"

#include "core/math/Matrix4.h"
#include "core/math/tests/randomMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

using mathTest::near;
using zemMath::Matrix3;
using zemMath::Matrix4;
using zemMath::Quaternion;
using zemMath::Vector3;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Column j of a rotation matrix is where the rotation takes axis j, so column 2 is the image of z.
Vector3<float> column(const Matrix3& m, int j) { return {m(0, j), m(1, j), m(2, j)}; }

}  // namespace

TEST(QuaternionTest, RotateAgreesWithTheMatrixAndComposesRightOperandFirst) {
    std::mt19937 random(1);
    for (int i = 0; i < 200; ++i) {
        const Quaternion a = mathTest::randomRotation(random);
        const Quaternion b = mathTest::randomRotation(random);
        const Vector3<float> v = mathTest::randomVector(random, 10);
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(a.rotate(v), a.toMatrix3() * v, 1e-4f));
        // A product turns by its right operand first, which matches the order of matrix products.
        EXPECT_TRUE(near((a * b).rotate(v), a.rotate(b.rotate(v)), 1e-4f));
    }
}

TEST(QuaternionTest, MatrixRoundTripGivesTheSameRotation) {
    std::mt19937 random(2);
    for (int i = 0; i < 500; ++i) {
        const Quaternion q = mathTest::randomRotation(random);
        // The translation is not zero, so a conversion that read the last column by mistake would
        // show up.
        const Quaternion back =
            Quaternion::fromMatrix(Matrix4::fromLinearAndTranslation(q.toMatrix3(), {1, 2, 3}));
        SCOPED_TRACE(testing::Message() << q.x << " " << q.y << " " << q.z << " " << q.w);
        EXPECT_TRUE(Quaternion::isEquivalent(q, back));
        // Unit length needs its own check, because isEquivalent ignores length.
        EXPECT_NEAR(back.x * back.x + back.y * back.y + back.z * back.z + back.w * back.w, 1.0f, 1e-5f);
    }
    // Each branch of the conversion: positive trace, and each largest diagonal element.
    const Quaternion branches[] = {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // The last three are half turns with w = 0. For the one about x the matrix diagonal is (1, -1,
    // -1) and the trace -1, so a formula that divides by w cannot be used and the largest diagonal
    // element decides.
    for (const auto& q : branches) {
        const Quaternion back = Quaternion::fromMatrix(Matrix4::fromLinearAndTranslation(q.toMatrix3(), {}));
        EXPECT_TRUE(Quaternion::isEquivalent(q, back));
    }
}

TEST(QuaternionTest, FromAxisAngleNormalisesTheAxis) {
    const Quaternion q = Quaternion::fromAxisAngle(Pi / 2, {0, 0, 5});
    EXPECT_TRUE(near(q.rotate({1, 0, 0}), {0, 1, 0}, 1e-6f));
    // No direction can be taken from a zero axis, so the vector part stays zero and w is cos(0.5),
    // about 0.88. The result is not of unit length.
    const Quaternion zeroAxis = Quaternion::fromAxisAngle(1.0f, {0, 0, 0});
    EXPECT_EQ(zeroAxis.x, 0.0f);
    EXPECT_EQ(zeroAxis.y, 0.0f);
    EXPECT_EQ(zeroAxis.z, 0.0f);
    EXPECT_FLOAT_EQ(zeroAxis.w, std::cos(0.5f));
}

TEST(QuaternionTest, InvertUndoesTheRotationAndKeepsZero) {
    std::mt19937 random(3);
    for (int i = 0; i < 100; ++i) {
        const Quaternion q = mathTest::randomRotation(random);
        Quaternion inverse = q;
        inverse.invert();
        EXPECT_TRUE(Quaternion::isEquivalent(q * inverse, zemMath::IdentityRotation));
    }
    Quaternion longer{0, 0, 2, 0};  // not unit: the inverse divides by the squared length
    longer.invert();
    // The conjugate has z = -2, and -2 divided by the squared length 4 is -0.5.
    EXPECT_FLOAT_EQ(longer.z, -0.5f);
    Quaternion zero{0, 0, 0, 0};
    // The squared length is 0 here; dividing by it would turn the components into NaN.
    zero.invert();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    EXPECT_EQ(zero.w, 0.0f);
}

TEST(QuaternionTest, EquivalenceIgnoresSignAndLengthOnly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Quaternion q = Quaternion::fromAxisAngle(0.7f, {1, 2, 3});
    struct sCase {
        const char* what;
        Quaternion other;
        bool equivalent;
    };
    const sCase cases[] = {
        {"itself", q, true},
        {"negated", {-q.x, -q.y, -q.z, -q.w}, true},
        {"twice as long", {2 * q.x, 2 * q.y, 2 * q.z, 2 * q.w}, true},
        {"0.01 radians further", Quaternion::fromAxisAngle(0.71f, {1, 2, 3}), false},
        {"not a number", {nan, q.y, q.z, q.w}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Quaternion::isEquivalent(q, c.other), c.equivalent);
        // operator!= is tied to the equivalence, not to the stored numbers: the negated and the
        // doubled quaternion do not count as different, while one holding NaN does.
        EXPECT_EQ(q != c.other, !c.equivalent);
    }
}

TEST(QuaternionTest, EquivalenceJudgesTheComponentWithTheLargestExponentTheLaterOnATie) {
    // Relative vector parts against the identity: d = (x, y, z) of the other quaternion, negated.
    struct sCase {
        Quaternion other;
        bool equivalent;
    };
    // The limit lies between 9e-5 and 1.1e-4. Both values are between 2^-14 and 2^-13 and so share
    // a binary exponent, while 3e-5 is below 2^-15. In the third case x alone would fail, yet y =
    // 9e-5 is the component judged and passes.
    const sCase cases[] = {
        {{9e-5f, 0, 0, 1}, true},
        {{1.1e-4f, 0, 0, 1}, false},
        {{1.1e-4f, 9e-5f, 0, 1}, true},   // same exponent: y is judged
        {{9e-5f, 1.1e-4f, 0, 1}, false},  // same exponent: y is judged
        {{1.1e-4f, 0, 3e-5f, 1}, false},  // z has a smaller exponent: x is judged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other.x << " " << c.other.y << " " << c.other.z);
        EXPECT_EQ(Quaternion::isEquivalent(zemMath::IdentityRotation, c.other), c.equivalent);
    }
}

TEST(QuaternionTest, LookRotationTurnsZOntoTheDirectionAndXAlongUpCrossDirection) {
    EXPECT_TRUE(Quaternion::isEquivalent(zemMath::lookRotation({0, 0, 1}, {0, 1, 0}, {1, 0, 0}),
                                         zemMath::IdentityRotation));
    std::mt19937 random(4);
    for (int i = 0; i < 300; ++i) {
        const Vector3<float> d = mathTest::randomVector(random, 1).normalized();
        const Vector3<float> up = mathTest::randomVector(random, 1);
        const Quaternion q = zemMath::lookRotation(d, up, {1, 0, 0});
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(q.rotate({0, 0, 1}), d, 1e-5f));
        // up need be neither a unit vector nor perpendicular to d: x is the normalised up cross d,
        // and y follows as d cross x.
        EXPECT_TRUE(near(q.rotate({1, 0, 0}), zemMath::cross(up, d).normalized(), 1e-5f));
        EXPECT_TRUE(near(q.rotate({0, 1, 0}), zemMath::cross(d, zemMath::cross(up, d).normalized()), 1e-5f));
    }
}

TEST(QuaternionTest, LookRotationFallsBackWhenUpIsParallel) {
    const Vector3<float> d{0, 1, 0};
    // up is three times d, so their cross product is zero and the third argument has to supply the
    // x axis.
    const Quaternion q = zemMath::lookRotation(d, {0, 3, 0}, {1, 0, 1});
    EXPECT_TRUE(near(q.rotate({0, 0, 1}), d, 1e-6f));
    // The fallback plays the x axis: its part across the direction.
    EXPECT_TRUE(near(q.rotate({1, 0, 0}), Vector3<float>{1, 0, 1}.normalized(), 1e-6f));
    const Matrix3 m = q.toMatrix3();
    EXPECT_TRUE(near(column(m, 2), d, 1e-6f));

    // Both up and the fallback lie along d, so no x axis can be formed. The result is the
    // identity, which leaves z where it is and does not turn it onto d.
    const Quaternion neither = zemMath::lookRotation(d, {0, -1, 0}, {0, 2, 0});
    EXPECT_EQ(neither.x, 0.0f);
    EXPECT_EQ(neither.y, 0.0f);
    EXPECT_EQ(neither.z, 0.0f);
    EXPECT_EQ(neither.w, 1.0f);
}

TEST(QuaternionTest, RotationTranslationMatrixScalesTheRotationAndKeepsTheTranslation) {
    const zemMath::Quaternion quarterZ = zemMath::Quaternion::fromAxisAngle(1.5707964f, {0, 0, 1});
    const zemMath::Matrix4 m = zemMath::Matrix4::fromRotationTranslation(quarterZ, {1, 2, 3}, 2.0f);
    // Scaling takes (1, 0, 0) to (2, 0, 0), the quarter turn takes that to (0, 2, 0), and adding
    // (1, 2, 3) gives (1, 4, 3). The translation is not scaled.
    const zemMath::Vector3<float> p = m.transformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    EXPECT_TRUE(m.hasAffineBottomRow());
}
