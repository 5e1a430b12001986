#pragma once

#include "core/math/Vector3.h"
#include "scene/nodes/cNode.h"

#include <memory>

namespace zemGraphics {

// Scales the nodes that follow it along the axes. Main thread only.
class cScale : public cNode {
public:
    explicit cScale(const zemCore::cString& name);
    ~cScale() override;

    static std::shared_ptr<cScale> create(const zemCore::cString& name);

    zemMath::Vector3<float> factors{1.0f, 1.0f, 1.0f};
};

}  // namespace zemGraphics
