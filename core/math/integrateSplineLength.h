#pragma once

#include <functional>

namespace zemMath {

// The length of a curve between two parameters: the integral of its speed
// (the length of its first derivative) from `from` to `to`, adaptive until
// the estimated error is within the tolerance (an absolute length). The
// result is signed like any integral: negative when `to` lies below `from`.
// A tolerance finer than single precision can hold is treated as that
// precision; an integrand that is not a number gives not a number.
float integrateSplineLength(const std::function<float(float)>& speed, float from, float to, float tolerance);

}  // namespace zemMath
