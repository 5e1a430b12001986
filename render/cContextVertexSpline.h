#pragma once

#include "render/cContextMeshBase.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

class cVertexSpline;

// The context mesh of a vertex spline: the control points followed by the
// sampled curve, drawn as a line strip over the curve (or as points for a
// single control point). Rebuilt when the point count or the cheap
// signature of the control points and repeat length changed. Main thread only.
class cContextVertexSpline : public cContextMeshBase {
public:
    cContextVertexSpline(const std::shared_ptr<cVertexSpline>& node, SetFactory makeSet);
    ~cContextVertexSpline() override = default;

    void update(cContext3D& context, const cRenderOption& option) override;
    void draw(cContext3D& context, const cRenderOption& option) override;
    unsigned primitiveCount() const override { return builtVertexCount; }

    std::uint32_t builtVertexCount = 0;
    float signature = 0.0f;
};

}  // namespace zemGraphics
