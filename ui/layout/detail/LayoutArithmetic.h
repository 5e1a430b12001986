#pragma once

#include <cmath>
#include <limits>

namespace zemUI::detail {

// The largest size a layout handles; as a maximum it means unlimited.
inline constexpr int kUnlimitedSize = std::numeric_limits<int>::max();

// Rounds halves away from zero. A share computed from extreme weights can
// leave the int range or be no number at all (0 / 0); converting such a float
// is undefined, so it is held at the limits and a non-number counts as 0.
inline int roundHalfAwayFromZero(float value) {
    if (std::isnan(value)) return 0;
    const float rounded = value < 0.0f ? value - 0.5f : value + 0.5f;
    if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (rounded <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// Truncates toward zero, held at the int limits as roundHalfAwayFromZero is.
inline int truncateSaturating(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace zemUI::detail
