#pragma once

namespace zemMath {

// A plain two-component vector: no virtual operations, so that arrays and
// vertex buffers hold it as bare components.
template <typename T>
struct Vector2 {
    constexpr Vector2() = default;
    constexpr Vector2(T x, T y) : x(x), y(y) {}

    bool operator==(const Vector2&) const = default;

    T x{};
    T y{};
};

}  // namespace zemMath
