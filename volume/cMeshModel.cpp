#include "volume/cMeshModel.h"

#include "core/cExceptionBase.h"
#include "geometry/cTriangleMesh.h"
#include "scene/nodes/cTriangleMeshNode.h"

namespace zemVolumeApp {

cMeshModel::cMeshModel(const zemCore::cString& name, std::uint16_t identifier,
                       std::shared_ptr<ulkGeometry::cTriangleMesh> mesh)
    : cModel(name, identifier) {
    setMesh(std::move(mesh));
}

cMeshModel::~cMeshModel() {
    mMeshNode.reset();
}

void cMeshModel::setMesh(std::shared_ptr<ulkGeometry::cTriangleMesh> mesh) {
    if (!mesh) throw zemCore::cExceptionBase(u"Mesh model must contain valid mesh object.");
    if (mMeshNode && mMeshNode->mesh() == mesh) return;
    mMeshNode = std::make_shared<zemGraphics::cTriangleMeshNode>(std::move(mesh), zemCore::cString());
    removeAllNodes();
    addNode(mMeshNode);
    meshNodeChanged.fire(*this, mMeshNode);
}

bool cMeshModel::isVisible() const {
    return mMeshNode->mesh()->isVisible();
}

void cMeshModel::setVisible(bool visible) {
    if (mMeshNode->mesh()->isVisible() == visible) return;
    mMeshNode->setEnabled(visible);
    mMeshNode->mesh()->setVisible(visible);
    visibilityChanged.fire(*this, visible);
}

zemMath::cBoundingBox<float> cMeshModel::getBounds() {
    const bool empty = mBounds.minimum.x > mBounds.maximum.x || mBounds.minimum.y > mBounds.maximum.y ||
                       mBounds.minimum.z > mBounds.maximum.z;
    // The geometry library gives a mesh without vertices a point box at the
    // origin, which would pull the union of a dataset's model bounds to the
    // origin; such a mesh keeps the box empty and is asked again next time.
    ulkGeometry::cTriangleMesh& mesh = *mMeshNode->mesh();
    if (empty && mesh.vertexCount() > 0) mBounds = mesh.bounds(false);
    return mBounds;
}

std::shared_ptr<zemGraphics::cMeshNodeBase> cMeshModel::getMeshNode() const {
    return mMeshNode;
}

}  // namespace zemVolumeApp
