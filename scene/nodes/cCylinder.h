#pragma once

#include "scene/nodes/cNode.h"

#include <memory>

namespace zemGraphics {

// A cylinder around the y axis, centred on the origin; the renderer builds
// its triangles. Radius and height are written directly by the scenes that
// use it. Main thread only.
class cCylinder : public cNode {
public:
    explicit cCylinder(const zemCore::cString& name);
    ~cCylinder() override;

    static std::shared_ptr<cCylinder> create(const zemCore::cString& name);

    // Two lines, replacing the base text; the last has no line end.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    float radius = 0.5f;
    float height = 1.0f;
};

}  // namespace zemGraphics
