#pragma once

#include <cstdint>
#include <limits>

namespace zemUI {

// A value worked out in 64 bits, clamped to the 32-bit range: positions and
// sizes near the limits must not wrap to the other end.
[[nodiscard]] constexpr int saturate(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Sizes use 2147483647 for "unlimited", so a sum that meets it must stay
// there instead of wrapping into a negative size.
[[nodiscard]] constexpr int saturatingSum(int a, int b) {
    return saturate(static_cast<std::int64_t>(a) + b);
}

[[nodiscard]] constexpr int saturatingDifference(int a, int b) {
    return saturate(static_cast<std::int64_t>(a) - b);
}

}  // namespace zemUI
