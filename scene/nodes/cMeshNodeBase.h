#pragma once

#include "scene/nodes/cNode.h"

#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

class cFaceRenderOption;
class cMaterial;
class cTexture;
class cTransform;
class HitTypeInfo;
class MeshHit;

// The base of the nodes whose geometry lives in an object of the geometry
// library and is drawn through a per-context mesh: a colour texture, a
// normal-map texture, and a transform, material and face option of the
// node's own that the renderer applies to this node alone while they are
// enabled. The own nodes are made with the node, disabled, are not children,
// and live as long as it; a scene enables one and changes its values through
// its setters. The textures are shared with whoever else holds them.
// Main thread only.
class cMeshNodeBase : public cNode {
public:
    cMeshNodeBase(NodeType type, const zemCore::cString& name);
    ~cMeshNodeBase() override;

    // Own mirror, then the children in order, then the colour texture, then
    // the normal texture.
    bool hasContextObjects() const override;
    // The colour texture's and the normal texture's for the key first, then
    // what any node releases.
    void releaseContextObjects(int contextKey) override;
    // Texture: the colour texture, else the normal texture, else a search of
    // the children. Material, FaceRenderOption, Transform: the node's own,
    // enabled or not, without a search. Anything else: a search of the children.
    std::shared_ptr<cNode> findNodeByType(NodeType type, bool recursive) const override;
    std::shared_ptr<cNode> findNodeByName(const zemCore::cString& name, bool recursive) const override;

    virtual std::shared_ptr<cTexture> texture() const;
    // No event; the old texture's GPU objects are left to its other holders.
    virtual void setTexture(std::shared_ptr<cTexture> texture);
    virtual std::shared_ptr<cTexture> normalTexture() const;
    virtual void setNormalTexture(std::shared_ptr<cTexture> texture);

    // How the renderer keeps the node's mesh: 0 builds it once and keeps the
    // source data, 1 also frees the source normals and texture coordinates
    // after the first build, any other value keeps the source data on the
    // device side too and rebuilds when the geometry's revisions advance.
    std::int32_t updateMode = 0;

    const std::shared_ptr<cTransform>& ownTransform() const { return mOwnTransform; }
    const std::shared_ptr<cMaterial>& ownMaterial() const { return mOwnMaterial; }
    const std::shared_ptr<cFaceRenderOption>& ownFaceRenderOption() const { return mOwnFaceRenderOption; }

    // A new hit record on this node (which must be held by a shared pointer),
    // for a hit on its geometry: the hit ids, the normal, the two indices
    // (meshIndex, primitiveIndex) and the query.
    std::unique_ptr<MeshHit> createHit(float distance, const zemMath::Vector3<float>& location,
                                       const zemMath::Vector3<float>& normal, std::int32_t meshIndex,
                                       std::int32_t primitiveIndex, std::shared_ptr<HitTypeInfo> query);

private:
    std::shared_ptr<cTexture> mTexture;
    std::shared_ptr<cTexture> mNormalTexture;
    std::shared_ptr<cTransform> mOwnTransform;
    std::shared_ptr<cMaterial> mOwnMaterial;
    std::shared_ptr<cFaceRenderOption> mOwnFaceRenderOption;
};

}  // namespace zemGraphics
