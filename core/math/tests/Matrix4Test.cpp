/*
 * Checks the 3x3 and 4x4 matrices with small cases worked out by hand, next to random ones from
 * fixed seeds. Values are listed row by row and points are multiplied as columns, so a translation
 * sits in the last column. Calls such as invert, orthonormalize and setScale change the object
 * itself, so a test that still needs the old value saves it first. Exact comparisons appear where
 * small integers keep float arithmetic free of rounding.
 */
#include "core/math/Matrix4.h"

#include "core/math/Matrix3.h"
#include "core/math/tests/randomMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using mathTest::near;
using zemMath::Matrix3;
using zemMath::Matrix4;
using zemMath::Vector3;

TEST(Matrix4Test, InvertGivesTheInverseAndReturnsTheDeterminant) {
    Matrix4 diagonal{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    EXPECT_FLOAT_EQ(diagonal.invert(), 24.0f);
    EXPECT_FLOAT_EQ(diagonal(1, 1), 1.0f / 3.0f);

    std::mt19937 random(5);
    std::uniform_real_distribution<float> d(-2, 2);
    for (int n = 0; n < 200; ++n) {
        Matrix4 m;
        for (float& e : m.m) e = d(random);
        // invert works in place, so the copy is inverted and m stays as the other factor of the
        // product.
        Matrix4 inverse = m;
        const float determinant = inverse.invert();
        if (std::abs(determinant) < 0.05f) continue;  // too close to singular for a float comparison
        const Matrix4 product = m * inverse;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(product(i, j), i == j ? 1.0f : 0.0f, 1e-3f) << n;
    }
}

TEST(Matrix4Test, InvertOfASingularMatrixLeavesZeros) {
    Matrix4 singular{1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 0, 1};  // row 1 is twice row 0
    // Products and sums of these small integers are exact in float, so the determinant can cancel
    // to exactly 0 instead of a tiny remainder.
    EXPECT_EQ(singular.invert(), 0.0f);
    for (float e : singular.m) EXPECT_EQ(e, 0.0f);
}

TEST(Matrix4Test, ProductAppliesTheRightOperandFirst) {
    const Matrix4 translate{1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Matrix4 scale{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    // Scale first: (1, 1, 1) becomes (2, 2, 2), then x + 5 gives 7. In the other order x is (1 +
    // 5) * 2 = 12.
    EXPECT_TRUE(near(mathTest::applyToPoint(translate * scale, {1, 1, 1}), {7, 2, 2}, 0));
    EXPECT_TRUE(near(mathTest::applyToPoint(scale * translate, {1, 1, 1}), {12, 2, 2}, 0));
}

TEST(Matrix3Test, OrthonormalizeMakesRowsOrthonormalInOrder) {
    std::mt19937 random(6);
    for (int n = 0; n < 100; ++n) {
        Matrix3 m;
        for (int r = 0; r < 3; ++r) m.setRow(r, mathTest::randomVector(random, 3));
        // Saved before the call, because row 0 is only normalised while the later rows lose their
        // parts along the rows before them.
        const Vector3<float> firstDirection = m.row(0).normalized();
        m.orthonormalize();
        EXPECT_TRUE(near(m.row(0), firstDirection, 1e-6f));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(zemMath::dot(m.row(i), m.row(j)), i == j ? 1.0f : 0.0f, 1e-4f) << n;
    }
    Matrix3 withZero{1, 0, 0, 2, 0, 0, 0, 0, 1};  // row 1 lies along row 0: nothing is left of it
    withZero.orthonormalize();
    EXPECT_TRUE(near(withZero.row(1), {0, 0, 0}, 0));
}

TEST(Matrix3Test, SetScaleOnTheIdentityGivesTheDiagonal) {
    Matrix3 m;
    m.setScale({2, 3, 4});
    EXPECT_EQ(m(0, 0), 2.0f);
    EXPECT_EQ(m(1, 1), 3.0f);
    EXPECT_EQ(m(2, 2), 4.0f);
    EXPECT_EQ(m(0, 1), 0.0f);
    // Columns are scaled: a scaled rotation keeps its axes and stretches them.
    Matrix3 turned{0, -1, 0, 1, 0, 0, 0, 0, 1};
    // Column 0 is (0, 1, 0) and becomes (0, 2, 0); column 1 is (-1, 0, 0) and becomes (-3, 0, 0).
    // Scaling rows would give (0, 3, 0) and (-2, 0, 0) instead.
    turned.setScale({2, 3, 4});
    EXPECT_TRUE(near(turned * Vector3<float>{1, 0, 0}, {0, 2, 0}, 0));
    EXPECT_TRUE(near(turned * Vector3<float>{0, 1, 0}, {-3, 0, 0}, 0));
}

TEST(Matrix4Test, TransformPointDividesOnlyForAProjectiveBottomRow) {
    const Matrix4 affine{2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1};
    const Vector3<float> p = affine.transformPoint({1, 1, 1});
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, 4.0f);
    EXPECT_EQ(p.z, 5.0f);
    // w = -z (a perspective matrix's bottom row): (1, 2, -4, 1) -> w 4.
    const Matrix4 projective{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 0};
    const Vector3<float> q = projective.transformPoint({1, 2, -4});
    EXPECT_FLOAT_EQ(q.x, 0.25f);
    EXPECT_FLOAT_EQ(q.y, 0.5f);
    EXPECT_FLOAT_EQ(q.z, -1.0f);
    // The vector form divides by the bottom row's dot product with (v, 0): 4.
    const Vector3<float> v = projective.transformVector({1, 2, -4});
    EXPECT_FLOAT_EQ(v.x, 0.25f);
    // The bottom row's dot product with (v, 0) is 0 here, so a division would not give a finite
    // result.
    const Vector3<float> u = affine.transformVector({1, 1, 1});
    EXPECT_EQ(u.x, 2.0f);  // no translation for a direction
    const zemMath::Vector4<float> h = projective.transform({1, 2, -4, 1});
    EXPECT_EQ(h.w, 4.0f);
}

TEST(Matrix4Test, AxisAngleZeroIsIdentityAndZeroAxisIsScaledIdentity) {
    // Every cell starts with a value to overwrite or keep: angle zero resets the whole matrix,
    // translation and bottom row included, unlike the nonzero angle below.
    Matrix4 m{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    m.fromAxisAngle(0.0f, {0, 0, 0});
    EXPECT_TRUE(m == Matrix4());

    Matrix4 t{1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1};
    // With a zero axis the axis terms of the rotation formula vanish and cos(1), about 0.54,
    // remains on the diagonal.
    t.fromAxisAngle(1.0f, {0, 0, 0});
    EXPECT_FLOAT_EQ(t(0, 0), std::cos(1.0f));
    EXPECT_FLOAT_EQ(t(1, 1), std::cos(1.0f));
    EXPECT_EQ(t(0, 1), 0.0f);
    EXPECT_EQ(t(0, 3), 7.0f);  // only the upper 3x3 is written

    // A quarter turn about an unnormalised z axis takes x to y.
    Matrix4 r;
    r.fromAxisAngle(1.5707964f, {0, 0, 5});
    const Vector3<float> y = r.transformVector({1, 0, 0});
    EXPECT_NEAR(y.x, 0.0f, 1e-6f);
    EXPECT_NEAR(y.y, 1.0f, 1e-6f);
}

TEST(Matrix4Test, SetScaleOrthonormalisesColumnsBeforeScaling) {
    Matrix4 m{3, 1, 0, 5, 0, 2, 0, 6, 0, 0, 4, 7, 0, 0, 0, 1};
    // Column 1 is (1, 2, 0); without its x part and normalised it is (0, 1, 0), then times 3. The
    // old lengths 3, 2 and 4 do not multiply into the result.
    m.setScale({2, 3, 4});
    EXPECT_FLOAT_EQ(m(0, 0), 2.0f);
    EXPECT_NEAR(m(0, 1), 0.0f, 1e-6f);  // the x part of column 1 is removed
    EXPECT_FLOAT_EQ(m(1, 1), 3.0f);
    EXPECT_FLOAT_EQ(m(2, 2), 4.0f);
    EXPECT_EQ(m(0, 3), 5.0f);
}

TEST(Matrix4Test, EqualityIsExactAndNaNNeverEqual) {
    Matrix4 a;
    Matrix4 b;
    EXPECT_TRUE(a == b);
    b(2, 3) = 1e-7f;
    EXPECT_FALSE(a == b);
    a(0, 0) = std::nanf("");
    // Comparing an object with itself must still look at the elements; a shortcut on equal
    // addresses would return true here.
    EXPECT_FALSE(a == a);
}
