#pragma once

#include "render/cContextVertexArraySet.h"
#include "scene/nodes/cNodeContextObject.h"

#include <memory>

namespace zemGraphics {

class cContext3D;
class cNode;
class cRenderOption;

// The context object of a mesh node: owns the vertex array set built from
// the node alone and rebuilds it when the node changed. Holds the node
// weakly. Main thread only.
class cContextMeshBase : public cNodeContextObject {
public:
    explicit cContextMeshBase(const std::shared_ptr<cNode>& node) : mNode(node) {}
    // Releases the vertex array set for all contexts first.
    ~cContextMeshBase() override;

    // Releases and deletes the vertex array set; the next update builds it again.
    void release(int contextKey) override;
    virtual void update(cContext3D& context, const cRenderOption& option) = 0;
    virtual void draw(cContext3D& context, const cRenderOption& option) = 0;
    // What one draw charges against the renderer's triangle budget.
    virtual unsigned primitiveCount() const = 0;

    cContextVertexArraySet* vertexArraySet() const { return mVertexArraySet.get(); }

protected:
    std::unique_ptr<cContextVertexArraySet> mVertexArraySet;
    std::weak_ptr<cNode> mNode;
};

}  // namespace zemGraphics
