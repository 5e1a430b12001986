#pragma once

#include "core/math/RigidBodyTransformT.h"

#include <gtest/gtest.h>

namespace mathTest {

// Counts the changed announcements of one transform and checks their sender.
struct cChangeCounter {
    explicit cChangeCounter(zemMath::RigidBodyTransformT<float>& transform) : transform(transform) {
        transform.changed.addListener(1, [this](const zemMath::RigidBodyTransformT<float>* sender) {
            EXPECT_EQ(sender, &this->transform);
            ++count;
        });
    }
    zemMath::RigidBodyTransformT<float>& transform;
    int count = 0;
};

}  // namespace mathTest
