#pragma once

#include "core/math/Color3.h"
#include "core/text/cString.h"

namespace zemGraphics::detail {

// A colour in the node dumps reads like a vector: "(r, g, b)" with three
// decimals.
inline zemCore::cString colorText(const zemMath::Color3<float>& c) {
    return zemCore::cString::format("(%.3f, %.3f, %.3f)", c.red, c.green, c.blue);
}

}  // namespace zemGraphics::detail
