#pragma once

// What the tests of the scene graph's folders share.

#include "core/cExceptionBase.h"
#include "core/math/Vector3.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sceneTest {

// The message of the cExceptionBase the action throws; empty when it throws none.
inline std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const zemCore::cExceptionBase& failure) {
        return failure.message.toStdString();
    }
    return {};
}

// Each coordinate within the tolerance of the expected one.
inline void expectNear(const zemMath::Vector3<float>& actual, const zemMath::Vector3<float>& expected,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace sceneTest
