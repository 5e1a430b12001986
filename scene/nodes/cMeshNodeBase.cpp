/*
 * Extends a plain node with two optional shared textures and three state nodes of its own, and
 * routes the inherited calls through them. The GPU-object calls handle the textures here and leave
 * the node's own mirror and its children to cNode. A search by type can be answered from the
 * textures or the own nodes before a child is looked at.
 */
#include "scene/nodes/cMeshNodeBase.h"

#include "scene/hits/HitTypeInfo.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"

namespace zemGraphics {

using zemCore::cString;

cMeshNodeBase::cMeshNodeBase(NodeType type, const cString& name)
    : cNode(type, name),
      mOwnTransform(cTransform::create()),
      mOwnMaterial(cMaterial::create()),
      mOwnFaceRenderOption(cFaceRenderOption::create()) {
    // A cNode starts enabled, so the own nodes are switched off here; left on, they would apply to
    // the mesh before a scene asked for them.
    mOwnTransform->setEnabled(false);
    mOwnMaterial->setEnabled(false);
    mOwnFaceRenderOption->setEnabled(false);
    // Back faces culled, front faces lit, unlike a face option of its own.
    mOwnFaceRenderOption->faceCulling = FaceCulling::CW;
    mOwnFaceRenderOption->faceLighting = FaceLighting::Front;
}

// The members go in reverse order: the own nodes, then the textures.
cMeshNodeBase::~cMeshNodeBase() = default;

bool cMeshNodeBase::hasContextObjects() const {
    if (cNode::hasContextObjects()) return true;
    if (mTexture && mTexture->hasContextObjects()) return true;
    return mNormalTexture && mNormalTexture->hasContextObjects();
}

// The base call comes last because it ends by firing contextReleased, so listeners run after both
// textures were told to release.
void cMeshNodeBase::releaseContextObjects(int contextKey) {
    if (mTexture) mTexture->releaseContextObjects(contextKey);
    if (mNormalTexture) mNormalTexture->releaseContextObjects(contextKey);
    cNode::releaseContextObjects(contextKey);
}

std::shared_ptr<cNode> cMeshNodeBase::findNodeByType(NodeType type, bool recursive) const {
    switch (type) {
    case NodeType::Texture:
        if (mTexture) return mTexture;
        if (mNormalTexture) return mNormalTexture;
        break;
    case NodeType::Material:
        // cNode's recursive search calls this override on a mesh child, so a search from a parent
        // can stop at this material, even a disabled one, ahead of a Material node that comes
        // later.
        return mOwnMaterial;
    case NodeType::FaceRenderOption:
        return mOwnFaceRenderOption;
    case NodeType::Transform:
        return mOwnTransform;
    default:
        break;
    }
    return cNode::findNodeByType(type, recursive);
}

// The textures and own nodes are not matched by name, only the children are.
std::shared_ptr<cNode> cMeshNodeBase::findNodeByName(const cString& name, bool recursive) const {
    return cNode::findNodeByName(name, recursive);
}

std::shared_ptr<cTexture> cMeshNodeBase::texture() const {
    return mTexture;
}

void cMeshNodeBase::setTexture(std::shared_ptr<cTexture> texture) {
    mTexture = std::move(texture);
}

std::shared_ptr<cTexture> cMeshNodeBase::normalTexture() const {
    return mNormalTexture;
}

void cMeshNodeBase::setNormalTexture(std::shared_ptr<cTexture> texture) {
    mNormalTexture = std::move(texture);
}

std::unique_ptr<MeshHit> cMeshNodeBase::createHit(float distance, const zemMath::Vector3<float>& location,
                                                  const zemMath::Vector3<float>& normal, std::int32_t meshIndex,
                                                  std::int32_t primitiveIndex, std::shared_ptr<HitTypeInfo> query) {
    auto hit = std::make_unique<MeshHit>(shared_from_this(), distance, location, normal);
    hit->primitiveIndex = primitiveIndex;
    hit->meshIndex = meshIndex;
    hit->setHitTypeInfo(std::move(query));
    return hit;
}

}  // namespace zemGraphics
