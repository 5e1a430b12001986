#pragma once

#include "scene/nodes/cNode.h"

#include <memory>

namespace zemGraphics {

// A cone with its apex at the origin and its base circle at y = height; the
// renderer builds its triangles. Main thread only.
class cCone : public cNode {
public:
    explicit cCone(const zemCore::cString& name);
    ~cCone() override;

    static std::shared_ptr<cCone> create(const zemCore::cString& name);

    float radius = 0.5f;
    float height = 1.0f;
};

}  // namespace zemGraphics
