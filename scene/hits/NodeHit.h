#pragma once

#include "scene/hits/HitInfo.h"

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

class cNode;
class HitTypeInfo;

// A hit on a node of the scene graph: the node and the query as the node saw
// it. Made with a distance, it takes the node's hit ids. The empty hit of the
// scenes is made without a distance on an empty node. Records of this family
// share their node and query with their clones.
class NodeHit : public ulkGeometry::ObjectHitInfo {
public:
    // An invalid record; the ids stay -1 whatever the node, since an invalid
    // record carries none.
    explicit NodeHit(std::shared_ptr<cNode> node);
    // Throws zemCore::cExceptionBase "Location cannot set on invalid hit."
    // for a distance of FLT_MAX.
    NodeHit(std::shared_ptr<cNode> node, float distance, const zemMath::Vector3<float>& location);
    NodeHit(const NodeHit& other) = default;
    ~NodeHit() override;

    std::unique_ptr<ulkGeometry::HitInfo> clone() const override;
    // Empties the node; the query description stays.
    void reset() override;

    const std::shared_ptr<cNode>& node() const { return mNode; }
    const std::shared_ptr<HitTypeInfo>& hitTypeInfo() const { return mHitTypeInfo; }
    void setHitTypeInfo(std::shared_ptr<HitTypeInfo> info) { mHitTypeInfo = std::move(info); }

private:
    std::shared_ptr<cNode> mNode;
    std::shared_ptr<HitTypeInfo> mHitTypeInfo;
};

// A hit on a surface: adds its normal and the index of the primitive hit
// (the triangle of a mesh), -1 for none.
class GeometryHit : public NodeHit {
public:
    GeometryHit(std::shared_ptr<cNode> node, float distance, const zemMath::Vector3<float>& location,
                const zemMath::Vector3<float>& normal);
    GeometryHit(const GeometryHit& other) = default;
    ~GeometryHit() override;

    std::unique_ptr<ulkGeometry::HitInfo> clone() const override;
    void reset() override;
    zemMath::Vector3<float> normal() const override;
    // Maps the normal as a direction too, without making it unit length again.
    void transform(const zemMath::TransformT<float>& transform) override;

    void setNormal(const zemMath::Vector3<float>& normal) { mNormal = normal; }

    std::int32_t primitiveIndex = -1;

private:
    zemMath::Vector3<float> mNormal;
};

// A hit on a mesh node's geometry, with a second index its maker supplies
// (the hit traversal gives -1).
class MeshHit : public GeometryHit {
public:
    MeshHit(std::shared_ptr<cNode> node, float distance, const zemMath::Vector3<float>& location,
            const zemMath::Vector3<float>& normal);
    MeshHit(const MeshHit& other) = default;
    ~MeshHit() override;

    std::unique_ptr<ulkGeometry::HitInfo> clone() const override;
    void reset() override;

    std::int32_t meshIndex = -1;
};

// A hit on a text billboard: where on the text image, in texture
// coordinates, and whether on its icon area.
class TextHit : public NodeHit {
public:
    TextHit(std::shared_ptr<cNode> node, float distance, const zemMath::Vector3<float>& location,
            const zemMath::Vector2<float>& textureCoordinate, bool onIcon);
    TextHit(const TextHit& other) = default;
    ~TextHit() override;

    std::unique_ptr<ulkGeometry::HitInfo> clone() const override;
    void reset() override;

    zemMath::Vector2<float> textureCoordinate;
    bool onIcon = false;
};

}  // namespace zemGraphics
