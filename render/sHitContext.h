#pragma once

#include "core/math/Vector3.h"

#include <cstdint>

namespace zemGraphics {

class cNode;

// What goes down the tree with a pick ray, one copy per level: the caller's
// flags, the hit identifiers the nodes on the way down assign, and the ray
// in the root's coordinates (its direction's length is the unit of ray
// parameters, so distances of every kind of hit are measured along it).
struct sHitContext {
    // Flag bits.
    static constexpr int TestMeshes = 1;
    static constexpr int ForceCustomHitTest = 2;
    static constexpr int TestFlatShapes = 4;

    // The root's ids; -1 group and element become 0.
    static sHitContext forRoot(const cNode& root, const zemMath::Vector3<float>& origin,
                               const zemMath::Vector3<float>& direction, int flags);
    // Each id is the child's own unless that is -1.
    static sHitContext forChild(const sHitContext& parent, const cNode& child);

    int flags = 0;
    std::int64_t hitObjectId = -1;
    std::int32_t hitGroupId = 0;
    std::int32_t hitElementId = 0;
    zemMath::Vector3<float> origin;
    zemMath::Vector3<float> direction;
};

}  // namespace zemGraphics
