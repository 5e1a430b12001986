#pragma once

#include "core/math/Vector3.h"
#include "scene/nodes/cNode.h"

#include <memory>

namespace zemGraphics {

// A box centred on the origin; the renderer builds its triangles. Main thread
// only.
class cCube : public cNode {
public:
    explicit cCube(const zemCore::cString& name);
    ~cCube() override;

    static std::shared_ptr<cCube> create(const zemCore::cString& name);

    zemMath::Vector3<float> halfExtents{0.5f, 0.5f, 0.5f};
};

}  // namespace zemGraphics
