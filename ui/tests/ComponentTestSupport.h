#pragma once

// What the tests of the component tree and its base layout compare: bounds
// and sizes as text, and the unlimited size.

#include "core/math/Dimension2.h"
#include "core/math/Rectangle.h"

#include <limits>
#include <string>

namespace zemUITest {

inline constexpr int kMax = std::numeric_limits<int>::max();

inline std::string text(const zemMath::Rectangle<int>& r) {
    return "(" + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height) + ")";
}

inline std::string text(const zemMath::Dimension2<int>& d) {
    return "(" + std::to_string(d.width) + " " + std::to_string(d.height) + ")";
}

}  // namespace zemUITest
