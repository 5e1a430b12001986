#pragma once

namespace zemMath {

// A plain four-component vector: no virtual operations, so that arrays and
// vertex buffers hold it as bare components.
template <typename T>
struct Vector4 {
    constexpr Vector4() = default;
    constexpr Vector4(T x, T y, T z, T w) : x(x), y(y), z(z), w(w) {}

    bool operator==(const Vector4&) const = default;

    T x{};
    T y{};
    T z{};
    T w{};
};

}  // namespace zemMath
