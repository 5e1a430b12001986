#pragma once

#include "core/Color3.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "core/cString.h"

namespace zemGraphics::detail {

// The value forms of the node dumps.

// "(%.3f, %.3f, %.3f)".
inline zemCore::cString vectorText(const zemMath::Vector3<float>& v) {
    return zemCore::cString::format("(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
}

// As a vector: "(%.3f, %.3f, %.3f)" of red, green and blue.
inline zemCore::cString colorText(const zemMath::Color3<float>& c) {
    return zemCore::cString::format("(%.3f, %.3f, %.3f)", c.red, c.green, c.blue);
}

// "%.2f @ (%.2f, %.2f, %.2f)": w first, then x, y, z.
inline zemCore::cString quaternionText(const zemMath::Quaternion& q) {
    return zemCore::cString::format("%.2f @ (%.2f, %.2f, %.2f)", q.w, q.x, q.y, q.z);
}

}  // namespace zemGraphics::detail
