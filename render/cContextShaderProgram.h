#pragma once

#include "scene/nodes/cNodeContextObject.h"

#include <memory>

namespace zemGraphics {

class cContext3D;
class cShaderProgram;
class RenderState;

// The compiled form of a shader program node, made by the renderer when it
// first meets the node. Holds its node weakly. Main thread only.
class cContextShaderProgram : public cNodeContextObject {
public:
    explicit cContextShaderProgram(const std::shared_ptr<cShaderProgram>& node) : mProgram(node) {}
    ~cContextShaderProgram() override = default;

    // Makes the program current for geometry of the vertex layout.
    virtual void bind(cContext3D& context, RenderState& state, unsigned vertexLayout) = 0;
    virtual void unbind(cContext3D& context) = 0;
    // The program that was current before this one.
    virtual void setPartner(cContextShaderProgram* previous) = 0;

protected:
    std::weak_ptr<cShaderProgram> mProgram;
};

}  // namespace zemGraphics
