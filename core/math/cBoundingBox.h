#pragma once

#include "core/math/Vector3.h"

namespace zemMath {

// An axis-aligned box given by its minimum and maximum corners, for float or
// unsigned 32-bit coordinates. A plain value held in bulk in arrays and maps;
// what the box can do beyond holding its corners belongs to the geometry code.
template <typename T>
struct cBoundingBox {
    constexpr cBoundingBox() = default;
    constexpr cBoundingBox(const Vector3<T>& minimum, const Vector3<T>& maximum) : minimum(minimum), maximum(maximum) {}

    bool operator==(const cBoundingBox&) const = default;

    Vector3<T> minimum;
    Vector3<T> maximum;
};

}  // namespace zemMath
