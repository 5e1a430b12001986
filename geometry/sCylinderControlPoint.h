#pragma once

#include "core/math/Vector3.h"

namespace ulkGeometry {

// A control point of a tube: the centre of its cross-section and the radius
// there. Interpolated as a whole, so the radius follows the curve smoothly.
struct sCylinderControlPoint {
    zemMath::Vector3<float> centre;
    float radius = 0.0f;

    bool operator==(const sCylinderControlPoint&) const = default;
};

inline sCylinderControlPoint operator+(const sCylinderControlPoint& a, const sCylinderControlPoint& b) {
    return {a.centre + b.centre, a.radius + b.radius};
}

inline sCylinderControlPoint operator-(const sCylinderControlPoint& a, const sCylinderControlPoint& b) {
    return {a.centre - b.centre, a.radius - b.radius};
}

inline sCylinderControlPoint operator*(float factor, const sCylinderControlPoint& p) {
    return {factor * p.centre, factor * p.radius};
}

inline sCylinderControlPoint operator*(const sCylinderControlPoint& p, float factor) {
    return factor * p;
}

// The length along the curve is that of the centre: the radius does not
// lengthen the tube.
inline float length(const sCylinderControlPoint& p) {
    return zemMath::length(p.centre);
}

}  // namespace ulkGeometry
