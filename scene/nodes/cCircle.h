#pragma once

#include "scene/nodes/cNode.h"

#include <memory>

namespace zemGraphics {

// A circle of the given radius around the origin in the xy plane; the renderer
// builds its triangles. Main thread only.
class cCircle : public cNode {
public:
    explicit cCircle(const zemCore::cString& name);
    ~cCircle() override;

    static std::shared_ptr<cCircle> create(const zemCore::cString& name);

    float radius = 0.5f;
};

}  // namespace zemGraphics
