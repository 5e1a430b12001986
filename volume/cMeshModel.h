#pragma once

#include "volume/cModel.h"

#include <memory>

namespace ulkGeometry {
class cTriangleMesh;
}
namespace zemGraphics {
class cTriangleMeshNode;
}

namespace zemVolumeApp {

// A model drawn by one triangle mesh: its only child is the mesh node, whose
// own transform places the model when the user moves it and whose material
// carries the colour the views give it. Made with make_shared.
class cMeshModel : public cModel {
public:
    // Throws cExceptionBase "Mesh model must contain valid mesh object." for
    // a null mesh.
    cMeshModel(const zemCore::cString& name, std::uint16_t identifier,
               std::shared_ptr<ulkGeometry::cTriangleMesh> mesh);
    ~cMeshModel() override;

    // The mesh's visible flag.
    bool isVisible() const override;
    // Enables or disables the mesh node and sets the mesh's flag (which the
    // partitioned mesh set honours); fires only on a change.
    void setVisible(bool visible) override;
    // The mesh's own box (the node's transform not applied), kept from the
    // first request.
    zemMath::cBoundingBox<float> getBounds() override;
    std::shared_ptr<zemGraphics::cMeshNodeBase> getMeshNode() const override;
    const std::shared_ptr<zemGraphics::cTriangleMeshNode>& getTriangleMeshNode() const { return mMeshNode; }

private:
    void setMesh(std::shared_ptr<ulkGeometry::cTriangleMesh> mesh);

    std::shared_ptr<zemGraphics::cTriangleMeshNode> mMeshNode;
};

}  // namespace zemVolumeApp
