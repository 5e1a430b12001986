#pragma once

#include "render/cContextMeshBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemGraphics {

class cTriangleMeshNode;

// The context mesh of a triangle mesh node: de-indexes the mesh once (a
// static node's triangles, update mode 0 or 1, in vertex cache order) and,
// for dynamic nodes (update mode neither 0 nor 1), de-indexes it again when
// its triangle revision advanced or rewrites the vertices in place when only
// its vertex revision did. A static node (update mode 1) gives its mesh's
// normals and texture coordinates to the device after the first build and
// takes them back from the device on release. Main thread only.
class cContextTriangleMesh : public cContextMeshBase {
public:
    // Starts from the mesh's current revisions.
    cContextTriangleMesh(const std::shared_ptr<cTriangleMeshNode>& node, SetFactory makeSet);
    ~cContextTriangleMesh() override = default;

    // Before the device copy goes, gives a static node's mesh back the
    // normals and texture coordinates it handed over, so that the next
    // build has them again.
    void release(int contextKey) override;
    void update(cContext3D& context, const cRenderOption& option) override;
    void draw(cContext3D& context, const cRenderOption& option) override;
    // The mesh's triangle count; 0 when the node or its mesh is gone.
    unsigned primitiveCount() const override;

    std::uint32_t vertexRevision = 0;
    std::uint32_t triangleRevision = 0;

private:
    // Update mode 1: the mesh's triangle index of each triangle on the
    // device, by which release gives the attributes back.
    std::vector<std::uint32_t> mDrawingOrder;
};

}  // namespace zemGraphics
