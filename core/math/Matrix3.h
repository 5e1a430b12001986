#pragma once

#include "core/math/Vector3.h"

namespace zemMath {

// A 3x3 float matrix stored row by row, applied to column vectors (v' = M·v).
// A plain value; a new matrix is the identity.
struct Matrix3 {
    constexpr Matrix3() : m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}
    constexpr Matrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
        : m{m00, m01, m02, m10, m11, m12, m20, m21, m22} {}

    float& operator()(int row, int column) { return m[row * 3 + column]; }
    float operator()(int row, int column) const { return m[row * 3 + column]; }

    Vector3<float> row(int index) const { return {m[index * 3], m[index * 3 + 1], m[index * 3 + 2]}; }
    void setRow(int index, const Vector3<float>& v) {
        m[index * 3] = v.x;
        m[index * 3 + 1] = v.y;
        m[index * 3 + 2] = v.z;
    }

    // Gram-Schmidt on the rows, first row first. A row that becomes zero
    // stays zero (normalize leaves a zero vector alone).
    void orthonormalize() {
        Vector3<float> r0 = row(0);
        r0.normalize();
        Vector3<float> r1 = row(1);
        r1 = r1 - r0 * dot(r1, r0);
        r1.normalize();
        Vector3<float> r2 = row(2);
        r2 = r2 - r0 * dot(r2, r0) - r1 * dot(r2, r1);
        r2.normalize();
        setRow(0, r0);
        setRow(1, r1);
        setRow(2, r2);
    }

    // Orthonormalises, then scales column i by component i of the scale, so
    // the identity becomes diag(scale).
    void setScale(const Vector3<float>& scale) {
        orthonormalize();
        for (int r = 0; r < 3; ++r) {
            m[r * 3] *= scale.x;
            m[r * 3 + 1] *= scale.y;
            m[r * 3 + 2] *= scale.z;
        }
    }

    Matrix3 operator*(const Matrix3& other) const {
        Matrix3 out;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                out(i, j) = (*this)(i, 0) * other(0, j) + (*this)(i, 1) * other(1, j) + (*this)(i, 2) * other(2, j);
        return out;
    }

    Vector3<float> operator*(const Vector3<float>& v) const {
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                m[6] * v.x + m[7] * v.y + m[8] * v.z};
    }

    float m[9];
};

}  // namespace zemMath
