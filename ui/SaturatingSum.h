#pragma once

#include <cstdint>
#include <limits>

namespace zemUI {

// Sizes use 2147483647 for "unlimited", so a sum that meets it must stay
// there instead of wrapping into a negative size: the exact sum clamped to
// the 32-bit range.
[[nodiscard]] constexpr int saturatingSum(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

[[nodiscard]] constexpr int saturatingDifference(int a, int b) {
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    if (difference > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (difference < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(difference);
}

}  // namespace zemUI
