#pragma once

#include "scene/nodes/cNode.h"

#include "core/math/Vector2.h"

#include <memory>

namespace zemGraphics {

// A rectangle in the z = 0 plane, centred on the origin; the renderer builds
// its triangles. The half extents (half width, half height) are written
// directly by the scenes that use it (the slice visualization). Main thread
// only.
class cRectangle : public cNode {
public:
    explicit cRectangle(const zemCore::cString& name);
    ~cRectangle() override;

    static std::shared_ptr<cRectangle> create(const zemCore::cString& name);

    // One line without a line end, replacing the base text.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    zemMath::Vector2<float> halfExtents{0.5f, 0.5f};
};

}  // namespace zemGraphics
