#pragma once

#include <cmath>

namespace zemGraphics {

// The integral of f over [a, b] by adaptive Boole–Simpson integration, as the
// splines measure the arc length of their segments: each interval compares
// the five-point (Boole) estimate with the three-point (Simpson) one and is
// halved until their relative difference is below the tolerance or its
// quarter steps are shorter than 2^-23. fa, fb and fm are f at a, at b and at
// the midpoint; f is copied into each halving. error receives the sum of
// each accepted interval's width times its relative difference.
//
// The difference is taken relative to the magnitude of the estimate, and two
// equal estimates count as no difference: an integrand that is zero (a
// segment whose control points coincide) or negative is accepted as soon as
// its estimates agree, instead of being halved down to the smallest steps
// with an error that is not a number.
template <typename F>
float integrateAdaptive(F f, float a, float b, float fa, float fb, float fm, float tolerance, float& error) {
    constexpr float smallestStep = 1.0f / 8388608.0f;  // 2^-23
    const float m = (a + b) / 2;
    const float q1 = (a + m) / 2;
    const float q3 = (m + b) / 2;
    const float f1 = f(q1);
    const float f3 = f(q3);
    const float h = b - a;
    const float boole = (7 * fa + 32 * f1 + 12 * fm + 32 * f3 + 7 * fb) * h / 90;
    const float simpson = (fa + 4 * fm + fb) * h / 6;
    const float difference = std::fabs(boole - simpson);
    const float relative = difference == 0 ? 0.0f : difference / std::fabs(boole);
    if (relative < tolerance || q1 - a < smallestStep || q3 - m < smallestStep) {
        error = h * relative;
        return boole;
    }
    float leftError = 0;
    float rightError = 0;
    const float left = integrateAdaptive(f, a, m, fa, fm, f1, tolerance, leftError);
    const float right = integrateAdaptive(f, m, b, fm, fb, f3, tolerance, rightError);
    error = leftError + rightError;
    return left + right;
}

}  // namespace zemGraphics
