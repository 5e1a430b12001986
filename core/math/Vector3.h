#pragma once

#include <cmath>

namespace zemMath {

// A plain three-component vector: no virtual operations, so that arrays and
// vertex buffers hold it as bare components. Points, directions, offsets and
// per-axis scales of the 3D code are all of this type.
template <typename T>
struct Vector3 {
    constexpr Vector3() = default;
    constexpr Vector3(T x, T y, T z) : x(x), y(y), z(z) {}

    // Makes the vector unit length and returns the length it had. A zero
    // vector stays zero (and 0 is returned); a length that is not a number
    // still divides, so the components become not-a-number too.
    T normalize() {
        const T length = std::sqrt(x * x + y * y + z * z);
        if (length != T(0)) {
            const T inverse = T(1) / length;
            x *= inverse;
            y *= inverse;
            z *= inverse;
        }
        return length;
    }

    Vector3 normalized() const {
        Vector3 result = *this;
        result.normalize();
        return result;
    }

    // Per-component test; any not-a-number component makes it false.
    bool equalsWithin(const Vector3& other, T tolerance) const {
        return std::abs(x - other.x) <= tolerance && std::abs(y - other.y) <= tolerance &&
               std::abs(z - other.z) <= tolerance;
    }

    Vector3& operator+=(const Vector3& other) {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }

    bool operator==(const Vector3&) const = default;

    T x{};
    T y{};
    T z{};
};

template <typename T>
constexpr Vector3<T> operator+(const Vector3<T>& a, const Vector3<T>& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

template <typename T>
constexpr Vector3<T> operator-(const Vector3<T>& a, const Vector3<T>& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

template <typename T>
constexpr Vector3<T> operator-(const Vector3<T>& v) {
    return {-v.x, -v.y, -v.z};
}

template <typename T>
constexpr Vector3<T> operator*(const Vector3<T>& v, T factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}

template <typename T>
constexpr Vector3<T> operator*(T factor, const Vector3<T>& v) {
    return {factor * v.x, factor * v.y, factor * v.z};
}

template <typename T>
constexpr T dot(const Vector3<T>& a, const Vector3<T>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <typename T>
constexpr Vector3<T> cross(const Vector3<T>& a, const Vector3<T>& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <typename T>
T length(const Vector3<T>& v) {
    return std::sqrt(dot(v, v));
}

// The zero vector, a constant that needs no initialisation code.
inline constexpr Vector3<float> ZeroVector{0.0f, 0.0f, 0.0f};

}  // namespace zemMath
