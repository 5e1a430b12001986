#pragma once

#include "core/math/Matrix3.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

#include <cmath>

namespace zemMath {

// A 4x4 float matrix stored row by row, applied to column vectors (v' = M·v):
// an affine transform keeps its translation in elements 3, 7 and 11 and
// (0, 0, 0, 1) as its last row. A plain value; a new matrix is the identity.
struct Quaternion;

struct Matrix4 {
    constexpr Matrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    constexpr Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                      float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
        : m{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33} {}

    // The affine matrix with the given upper-left 3x3 and translation column.
    static Matrix4 fromLinearAndTranslation(const Matrix3& linear, const Vector3<float>& translation) {
        return {linear.m[0], linear.m[1], linear.m[2], translation.x,
                linear.m[3], linear.m[4], linear.m[5], translation.y,
                linear.m[6], linear.m[7], linear.m[8], translation.z,
                0, 0, 0, 1};
    }

    float& operator()(int row, int column) { return m[row * 4 + column]; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }

    // The product whose right operand acts first.
    Matrix4 operator*(const Matrix4& other) const {
        Matrix4 out;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                out(i, j) = (*this)(i, 0) * other(0, j) + (*this)(i, 1) * other(1, j) + (*this)(i, 2) * other(2, j) +
                            (*this)(i, 3) * other(3, j);
        return out;
    }

    // Inverts in place by cofactors and returns the determinant of the matrix
    // as it was. A determinant of exactly 0 leaves all zeros and returns 0;
    // a nearly singular matrix is inverted all the same.
    float invert();

    // Upper 3x3 the rotation times the uniform scale, the translation in the
    // last column; an affine matrix. Defined with Quaternion.
    static Matrix4 fromRotationTranslation(const Quaternion& rotation, const Vector3<float>& translation,
                                           float scale);

    // Exact comparison of all sixteen elements, so a NaN never compares equal:
    // the renderer uses it to skip re-sending matrices that did not change.
    bool operator==(const Matrix4& other) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != other.m[i]) return false;
        return true;
    }

    // Angle 0 makes the whole matrix the identity, whatever the axis. Any
    // other angle writes only the upper 3x3 (the rotation about the
    // normalised axis; a zero axis leaves cos(angle) times the identity), so a
    // translation already in the matrix stays.
    void fromAxisAngle(float angle, Vector3<float> axis) {
        if (angle == 0.0f) {
            *this = Matrix4();
            return;
        }
        axis.normalize();
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float t = 1.0f - c;
        const float a[3] = {axis.x, axis.y, axis.z};
        // [a]x, the cross-product matrix of the axis.
        const float cross[3][3] = {{0.0f, -a[2], a[1]}, {a[2], 0.0f, -a[0]}, {-a[1], a[0], 0.0f}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) (*this)(i, j) = (i == j ? c : 0.0f) + t * a[i] * a[j] + s * cross[i][j];
    }

    // Makes the three columns of the upper 3x3 orthonormal (Gram-Schmidt, in
    // column order), then scales column i by component i.
    void setScale(const Vector3<float>& scale) {
        Vector3<float> columns[3];
        for (int j = 0; j < 3; ++j) columns[j] = {(*this)(0, j), (*this)(1, j), (*this)(2, j)};
        columns[0].normalize();
        columns[1] = columns[1] - dot(columns[1], columns[0]) * columns[0];
        columns[1].normalize();
        columns[2] = columns[2] - dot(columns[2], columns[0]) * columns[0] - dot(columns[2], columns[1]) * columns[1];
        columns[2].normalize();
        const float factors[3] = {scale.x, scale.y, scale.z};
        for (int j = 0; j < 3; ++j) {
            (*this)(0, j) = columns[j].x * factors[j];
            (*this)(1, j) = columns[j].y * factors[j];
            (*this)(2, j) = columns[j].z * factors[j];
        }
    }

    Vector4<float> transform(const Vector4<float>& v) const {
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w, m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] * v.w,
                m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11] * v.w,
                m[12] * v.x + m[13] * v.y + m[14] * v.z + m[15] * v.w};
    }

    // M * (p, 1); divided by its w only when the bottom row is not exactly
    // (0, 0, 0, 1), so affine matrices never pay for (or round by) a divide.
    Vector3<float> transformPoint(const Vector3<float>& p) const {
        Vector3<float> r{m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                         m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
        if (!hasAffineBottomRow()) {
            const float w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
            r = {r.x / w, r.y / w, r.z / w};
        }
        return r;
    }

    // The upper 3x3 times the vector; a projective matrix divides by the
    // bottom row's dot product with (v, 0).
    Vector3<float> transformVector(const Vector3<float>& v) const {
        Vector3<float> r{m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                         m[8] * v.x + m[9] * v.y + m[10] * v.z};
        if (!hasAffineBottomRow()) {
            const float d = m[12] * v.x + m[13] * v.y + m[14] * v.z;
            r = {r.x / d, r.y / d, r.z / d};
        }
        return r;
    }

    bool hasAffineBottomRow() const { return m[12] == 0.0f && m[13] == 0.0f && m[14] == 0.0f && m[15] == 1.0f; }

    float m[16];
};

inline float Matrix4::invert() {
    const float* a = m;
    float c[16];
    c[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    c[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    c[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    c[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    c[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    c[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    c[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    c[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    c[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    c[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    c[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    c[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    c[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    c[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    c[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    c[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    const float determinant = a[0] * c[0] + a[1] * c[4] + a[2] * c[8] + a[3] * c[12];
    if (determinant == 0.0f) {
        for (float& element : m) element = 0.0f;
        return 0.0f;
    }
    for (int i = 0; i < 16; ++i) m[i] = c[i] / determinant;
    return determinant;
}

}  // namespace zemMath
