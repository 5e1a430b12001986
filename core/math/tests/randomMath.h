/*
 * Draws random vectors, rotations and scales, applies matrices to points and directions in plain
 * arithmetic, and compares vectors with a message that shows both. Each draw advances the caller's
 * generator, so adding or reordering draws changes the inputs that follow.
 */
#pragma once

#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// Random inputs for the property tests of the math types; every test seeds
// its own generator so failures repeat.
namespace mathTest {

using zemMath::Matrix4;
using zemMath::Quaternion;
using zemMath::Vector3;

inline Vector3<float> randomVector(std::mt19937& random, float range) {
    // range must not be negative, because the distribution needs its lower bound to be no greater
    // than its upper one.
    std::uniform_real_distribution<float> d(-range, range);
    const float x = d(random), y = d(random), z = d(random);
    return {x, y, z};
}

inline Quaternion randomRotation(std::mt19937& random) {
    // Four independent normal values favour no direction in four dimensions, so after scaling to
    // unit length the rotations are spread evenly.
    std::normal_distribution<float> d;
    Quaternion q;
    float n = 0;
    do {
        q = Quaternion(d(random), d(random), d(random), d(random));
        n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    } while (n < 1e-3f);
    // The loop has redrawn lengths near zero, so this division cannot blow up.
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// A positive scale factor per axis, different on each.
inline Vector3<float> randomScale(std::mt19937& random) {
    // The range stays clear of zero, so a scale can be undone.
    std::uniform_real_distribution<float> d(0.25f, 4.0f);
    const float x = d(random), y = d(random), z = d(random);
    return {x, y, z};
}

inline Vector3<float> applyToPoint(const Matrix4& m, const Vector3<float>& p) {
    // Rows hold four values each, with the translation in elements 3, 7 and 11. The last row is
    // ignored, so the matrix must not be a projection.
    return {m.m[0] * p.x + m.m[1] * p.y + m.m[2] * p.z + m.m[3], m.m[4] * p.x + m.m[5] * p.y + m.m[6] * p.z + m.m[7],
            m.m[8] * p.x + m.m[9] * p.y + m.m[10] * p.z + m.m[11]};
}

inline Vector3<float> applyToVector(const Matrix4& m, const Vector3<float>& v) {
    // Directions have no position, so the translation is left out.
    return {m.m[0] * v.x + m.m[1] * v.y + m.m[2] * v.z, m.m[4] * v.x + m.m[5] * v.y + m.m[6] * v.z,
            m.m[8] * v.x + m.m[9] * v.y + m.m[10] * v.z};
}

// Equal within an absolute tolerance per component, with a readable failure.
inline ::testing::AssertionResult near(const Vector3<float>& actual, const Vector3<float>& expected, float tolerance) {
    if (actual.equalsWithin(expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

}  // namespace mathTest
