#pragma once

#include "core/math/cBoundingBox.h"
#include "core/math/Vector3.h"

#include <algorithm>

namespace ulkGeometry::detail {

// Unites boxes and points, starting from none; with nothing added the box is
// the default one.
struct sBoxUnion {
    zemMath::cBoundingBox<float> box;
    bool any = false;

    void add(const zemMath::cBoundingBox<float>& other) {
        if (!any) {
            box = other;
            any = true;
            return;
        }
        const auto& low = other.minimum;
        const auto& high = other.maximum;
        box.minimum = {std::min(box.minimum.x, low.x), std::min(box.minimum.y, low.y), std::min(box.minimum.z, low.z)};
        box.maximum = {std::max(box.maximum.x, high.x), std::max(box.maximum.y, high.y),
                       std::max(box.maximum.z, high.z)};
    }
    void add(const zemMath::Vector3<float>& point) { add(zemMath::cBoundingBox<float>(point, point)); }
};

}  // namespace ulkGeometry::detail
