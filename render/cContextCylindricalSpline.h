#pragma once

#include "render/cContextMeshBase.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

class cCylindricalSplineNode;

// The context mesh of a cylindrical spline node: the tube generated from the
// spline, with new indices when its counts changed and new vertex values
// when its control points or texture repeat length did. Main thread only.
class cContextCylindricalSpline : public cContextMeshBase {
public:
    cContextCylindricalSpline(const std::shared_ptr<cCylindricalSplineNode>& node, SetFactory makeSet);
    ~cContextCylindricalSpline() override = default;

    void update(cContext3D& context, const cRenderOption& option) override;
    void draw(cContext3D& context, const cRenderOption& option) override;
    unsigned primitiveCount() const override { return builtVertexCount; }

    std::uint32_t builtVertexCount = 0;
    std::uint32_t builtTriangleCount = 0;
    float signature = 0.0f;
};

}  // namespace zemGraphics
