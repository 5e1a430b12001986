#pragma once

#include "scene/nodes/cMeshNodeBase.h"

#include <memory>
#include <vector>

namespace ulkGeometry {
class cTriangleMesh;
}

namespace zemGraphics {

// A node over a shared triangle mesh: the models of the datasets, the pins
// and the prosections. The node keeps no bounds or statistics of its own;
// whoever needs them reads the mesh. The mesh is fixed at construction; the
// textures change only through setTexture and setNormalTexture. Main thread
// only.
class cTriangleMeshNode : public cMeshNodeBase {
public:
    // Wraps the mesh's texture image in a new texture "Color" and its
    // normal-map image in a new texture "Normal", both made even when the
    // mesh has no such image. The mesh must not be empty.
    cTriangleMeshNode(std::shared_ptr<ulkGeometry::cTriangleMesh> mesh, const zemCore::cString& name);
    // Uses the textures given and makes only a missing one from the mesh's
    // image as above; the mesh may be empty only when both are given.
    cTriangleMeshNode(std::shared_ptr<ulkGeometry::cTriangleMesh> mesh, std::shared_ptr<cTexture> texture,
                      std::shared_ptr<cTexture> normalTexture, const zemCore::cString& name);
    ~cTriangleMeshNode() override;

    static std::shared_ptr<cTriangleMeshNode> create(std::shared_ptr<ulkGeometry::cTriangleMesh> mesh,
                                                     const zemCore::cString& name);

    // The base text, the mesh's counts, then the own transform, material and
    // face option and the textures, each described one tab further in.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    // The base pairs and the mesh's name ("EMPTY" without a mesh); its counts
    // too when detailed.
    NodeProperties properties(bool detailed) const override;
    // The colour texture, then the normal texture, each when set.
    std::vector<std::shared_ptr<cNode>> attachedNodes() const override;

    const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh() const { return mMesh; }

    // True: the renderer also draws the mesh's bounds as a box of lines.
    bool showBoundingBox = false;

private:
    std::shared_ptr<ulkGeometry::cTriangleMesh> mMesh;
};

}  // namespace zemGraphics
