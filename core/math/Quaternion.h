#pragma once

#include "core/math/Matrix3.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace zemMath {

// A rotation as a quaternion: (x, y, z) the vector part, w the scalar part.
// A unit quaternion is a rotation and q and -q are the same rotation; a new
// quaternion is the identity (0, 0, 0, 1). A plain value.
struct Quaternion {
    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    // The rotation by the angle (radians) about the axis; the axis need not
    // be of unit length, and a zero axis gives (0, 0, 0, cos(angle / 2)).
    static Quaternion fromAxisAngle(float angle, const Vector3<float>& axis) {
        const Vector3<float> a = axis.normalized();
        const float s = std::sin(angle / 2.0f);
        return {a.x * s, a.y * s, a.z * s, std::cos(angle / 2.0f)};
    }

    // The rotation of the upper-left 3x3 of the matrix, which must be a
    // rotation (orthonormal, determinant 1) for the answer to be one.
    static Quaternion fromMatrix(const Matrix4& matrix);

    // Whether the two quaternions are the same rotation up to sign and
    // length: the vector part of a·b⁻¹ is judged by its component with the
    // largest binary exponent (the later one on a tie), which must be below
    // 1e-4. Not-a-number components are never equivalent.
    static bool isEquivalent(const Quaternion& a, const Quaternion& b);

    // The Hamilton product: other acts first, then this.
    Quaternion operator*(const Quaternion& b) const {
        return {x * b.w + w * b.x + y * b.z - z * b.y, y * b.w + w * b.y + z * b.x - x * b.z,
                z * b.w + w * b.z + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }

    bool operator!=(const Quaternion& other) const { return !isEquivalent(*this, other); }

    // The multiplicative inverse, in place; the zero quaternion stays zero.
    void invert() {
        const float n = x * x + y * y + z * z + w * w;
        if (n == 0.0f) {
            x = y = z = w = 0.0f;
            return;
        }
        x = -x / n;
        y = -y / n;
        z = -z / n;
        w = w / n;
    }

    // Exact for unit quaternions only.
    Vector3<float> rotate(const Vector3<float>& v) const {
        const Vector3<float> u{x, y, z};
        return (2.0f * w * w - 1.0f) * v + (2.0f * dot(u, v)) * u + (2.0f * w) * cross(u, v);
    }

    // The rotation matrix; the quaternion's length does not matter.
    Matrix3 toMatrix3() const {
        const float s = 2.0f / (x * x + y * y + z * z + w * w);
        return {1.0f - s * (y * y + z * z), s * (x * y - w * z),        s * (x * z + w * y),
                s * (x * y + w * z),        1.0f - s * (x * x + z * z), s * (y * z - w * x),
                s * (x * z - w * y),        s * (y * z + w * x),        1.0f - s * (x * x + y * y)};
    }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// The identity rotation, a constant that needs no initialisation code.
inline constexpr Quaternion IdentityRotation{0.0f, 0.0f, 0.0f, 1.0f};

namespace detail {

// The unit quaternion of a rotation matrix whose element (row, column) is
// m(row, column): from the trace when it is positive, else from the largest
// diagonal element, which keeps the square root away from zero.
template <typename Element>
Quaternion quaternionOfRotation(const Element& m) {
    const float trace = m(0, 0) + m(1, 1) + m(2, 2);
    Quaternion q;
    if (trace > 0.0f) {
        const float r = std::sqrt(trace + 1.0f);
        const float f = 0.5f / r;
        q.w = r / 2.0f;
        q.x = (m(2, 1) - m(1, 2)) * f;
        q.y = (m(0, 2) - m(2, 0)) * f;
        q.z = (m(1, 0) - m(0, 1)) * f;
        return q;
    }
    int i = m(1, 1) > m(0, 0) ? 1 : 0;
    if (m(2, 2) > m(i, i)) i = 2;
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    const float r = std::sqrt(m(i, i) - (m(j, j) + m(k, k)) + 1.0f);
    const float f = 0.5f / r;
    float v[3];
    v[i] = r / 2.0f;
    v[j] = (m(i, j) + m(j, i)) * f;
    v[k] = (m(i, k) + m(k, i)) * f;
    q.x = v[0];
    q.y = v[1];
    q.z = v[2];
    q.w = (m(k, j) - m(j, k)) * f;
    return q;
}

}  // namespace detail

inline Quaternion Quaternion::fromMatrix(const Matrix4& matrix) {
    return detail::quaternionOfRotation([&matrix](int i, int j) { return matrix(i, j); });
}

inline bool Quaternion::isEquivalent(const Quaternion& a, const Quaternion& b) {
    const float d[3] = {a.x * b.w - b.x * a.w - a.y * b.z + a.z * b.y,
                        a.y * b.w - b.y * a.w - a.z * b.x + a.x * b.z,
                        a.z * b.w - b.z * a.w - a.x * b.y + a.y * b.x};
    // The biased exponent field: infinities and not-a-number values carry the
    // largest, so they are the ones judged (and fail).
    const auto exponent = [](float value) { return (std::bit_cast<std::uint32_t>(value) >> 23) & 0xFFu; };
    int largest = 0;
    for (int i = 1; i < 3; ++i)
        if (exponent(d[i]) >= exponent(d[largest])) largest = i;
    return std::abs(d[largest]) < 1e-4f;
}

// The orientation whose z axis is the direction (a unit vector) and whose x
// axis lies along up × direction. When up is parallel to the direction the
// fallback takes the part of the x axis; when that is parallel too, the
// identity.
inline Quaternion lookRotation(const Vector3<float>& direction, const Vector3<float>& up,
                               const Vector3<float>& fallback) {
    Vector3<float> xAxis = cross(up, direction);
    Vector3<float> yAxis;
    if (xAxis.normalize() < 1e-5f) {
        yAxis = cross(direction, fallback);
        if (yAxis.normalize() < 1e-5f) return IdentityRotation;
        xAxis = cross(yAxis, direction);
        xAxis.normalize();
    } else {
        yAxis = cross(direction, xAxis);
        yAxis.normalize();
    }
    // Rows X, Y, direction: the transpose of the rotation matrix.
    const Matrix3 n{xAxis.x, xAxis.y, xAxis.z, yAxis.x, yAxis.y, yAxis.z, direction.x, direction.y, direction.z};
    return detail::quaternionOfRotation([&n](int i, int j) { return n(j, i); });
}

inline Matrix4 Matrix4::fromRotationTranslation(const Quaternion& rotation, const Vector3<float>& translation,
                                                float scale) {
    const Matrix3 r = rotation.toMatrix3();
    Matrix4 out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out(i, j) = r.m[i * 3 + j] * scale;
    }
    out(0, 3) = translation.x;
    out(1, 3) = translation.y;
    out(2, 3) = translation.z;
    return out;
}

}  // namespace zemMath
