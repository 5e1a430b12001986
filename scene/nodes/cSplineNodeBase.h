#pragma once

#include "scene/nodes/cMeshNodeBase.h"

#include <cstdint>
#include <memory>

namespace zemMath {
class cUniformSplineBase;
}

namespace zemGraphics {

// The base of the nodes drawn along a spline that they share with its
// maker: the spline is fixed at construction and may be empty (the renderer
// then skips the node). Main thread only.
class cSplineNodeBase : public cMeshNodeBase {
public:
    cSplineNodeBase(NodeType type, const zemCore::cString& name);
    ~cSplineNodeBase() override;

    // The node's spline through the interface every spline shares; empty
    // when the node has none.
    virtual std::shared_ptr<zemMath::cUniformSplineBase> spline() const = 0;

    // The end-cap style of a tube spline; 0 for any other spline or none.
    std::int32_t endCapStyle() const;

    float textureRepeatLength() const { return mTextureRepeatLength; }
    // No event: read when the GPU mesh is next built.
    void setTextureRepeatLength(float length) { mTextureRepeatLength = length; }

protected:
    // The spline's control point count, 0 without a spline.
    int controlPointCount() const;

private:
    float mTextureRepeatLength = 1.0f;
};

}  // namespace zemGraphics
