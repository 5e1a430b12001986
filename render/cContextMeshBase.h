#pragma once

#include "core/math/Vector3.h"
#include "render/cContextVertexArraySet.h"
#include "scene/nodes/cNodeContextObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zemGraphics {

class cContext3D;
class cNode;
class cRenderOption;

// A run of a mesh's index list that can be drawn alone, with the bounds of
// its vertices in the mesh's own coordinates.
struct sDrawUnit {
    zemMath::Vector3<float> minimum;
    zemMath::Vector3<float> maximum;
    unsigned firstIndex = 0;
    unsigned indexCount = 0;
};

// The context object of a mesh node: owns the vertex array set built from
// the node alone and rebuilds it when the node changed. Holds the node
// weakly. Main thread only.
class cContextMeshBase : public cNodeContextObject {
public:
    // Makes an empty device set that keeps (non-zero) or drops its CPU copies.
    using SetFactory = std::function<std::unique_ptr<cContextVertexArraySet>(int keepSourceData)>;

    cContextMeshBase(const std::shared_ptr<cNode>& node, SetFactory makeSet)
        : mNode(node), mMakeSet(std::move(makeSet)) {}
    // Releases the vertex array set for all contexts first.
    ~cContextMeshBase() override;

    // The node's context mesh, made by node type and attached when the node
    // has none. Throws cExceptionBase for a node type without a context mesh,
    // and for a node whose context object is something other than a mesh.
    static std::shared_ptr<cContextMeshBase> make(const std::shared_ptr<cNode>& node, const SetFactory& makeSet);

    // Releases and deletes the vertex array set; the next update builds it again.
    void release(int contextKey) override;
    virtual void update(cContext3D& context, const cRenderOption& option) = 0;
    virtual void draw(cContext3D& context, const cRenderOption& option) = 0;
    // What one draw charges against the renderer's triangle budget.
    virtual unsigned primitiveCount() const = 0;

    cContextVertexArraySet* vertexArraySet() const { return mVertexArraySet.get(); }
    // The runs in drawing order, together the whole triangle list of a
    // polygonal draw; empty for a mesh drawn only whole.
    const std::vector<sDrawUnit>& units() const { return mUnits; }
    // The triangles of the units whose flag is 0, in the order draw gives
    // them: neighbouring units go in one call.
    void drawUnits(cContext3D& context, const std::vector<std::uint8_t>& skipped);

protected:
    std::unique_ptr<cContextVertexArraySet> mVertexArraySet;
    std::vector<sDrawUnit> mUnits;
    std::weak_ptr<cNode> mNode;
    SetFactory mMakeSet;
};

}  // namespace zemGraphics
