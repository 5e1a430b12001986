/*
 * Implements the hit records that name a scene node, from the plain node hit to surface, mesh and
 * text hits. Constructors with a distance pass it down to NodeHit, which checks it and copies the
 * node's ids. Each reset runs its base class's reset first and then clears its own fields, and
 * each clone copies the record as its own class.
 */
#include "scene/hits/NodeHit.h"

#include "scene/hits/HitTypeInfo.h"
#include "scene/nodes/cNode.h"

#include "core/cExceptionBase.h"

namespace zemGraphics {

using ulkGeometry::HitInfo;
using zemMath::Vector2;
using zemMath::Vector3;

NodeHit::NodeHit(std::shared_ptr<cNode> node) : mNode(std::move(node)) {}

NodeHit::NodeHit(std::shared_ptr<cNode> node, float distance, const Vector3<float>& location) {
    // Only the exact marker value is refused; a NaN distance passes this test.
    if (distance == InvalidDistance)
        throw zemCore::cExceptionBase(zemCore::cString("Location cannot set on invalid hit."));
    // The distance must be stored before setObject below, which throws while the record is still
    // invalid.
    mDistance = distance;
    mLocation = location;
    mNode = std::move(node);
    // The ids are copied once, so later changes to the node do not reach the record. Without a
    // node they stay -1.
    if (mNode) setObject(mNode->hitObjectId, mNode->hitGroupId, mNode->hitElementId);
}

NodeHit::~NodeHit() = default;

std::unique_ptr<HitInfo> NodeHit::clone() const {
    return std::make_unique<NodeHit>(*this);
}

void NodeHit::reset() {
    ObjectHitInfo::reset();
    mNode.reset();
}

GeometryHit::GeometryHit(std::shared_ptr<cNode> node, float distance, const Vector3<float>& location,
                         const Vector3<float>& normal)
    : NodeHit(std::move(node), distance, location), mNormal(normal) {}

GeometryHit::~GeometryHit() = default;

std::unique_ptr<HitInfo> GeometryHit::clone() const {
    return std::make_unique<GeometryHit>(*this);
}

void GeometryHit::reset() {
    NodeHit::reset();
    mNormal = Vector3<float>();
    primitiveIndex = -1;
}

Vector3<float> GeometryHit::normal() const {
    return mNormal;
}

void GeometryHit::transform(const zemMath::TransformT<float>& transform) {
    NodeHit::transform(transform);
    // Mapped as a vector, unlike the location, which the base class maps as a point.
    mNormal = transform.transformVector(mNormal);
}

MeshHit::MeshHit(std::shared_ptr<cNode> node, float distance, const Vector3<float>& location,
                 const Vector3<float>& normal)
    : GeometryHit(std::move(node), distance, location, normal) {}

MeshHit::~MeshHit() = default;

std::unique_ptr<HitInfo> MeshHit::clone() const {
    // A subclass that did not override this would be cloned as its base and lose its added fields,
    // here meshIndex.
    return std::make_unique<MeshHit>(*this);
}

void MeshHit::reset() {
    GeometryHit::reset();
    meshIndex = -1;
}

TextHit::TextHit(std::shared_ptr<cNode> node, float distance, const Vector3<float>& location,
                 const Vector2<float>& textureCoordinate, bool onIcon)
    : NodeHit(std::move(node), distance, location), textureCoordinate(textureCoordinate), onIcon(onIcon) {}

TextHit::~TextHit() = default;

std::unique_ptr<HitInfo> TextHit::clone() const {
    return std::make_unique<TextHit>(*this);
}

void TextHit::reset() {
    NodeHit::reset();
    textureCoordinate = Vector2<float>();
    onIcon = false;
}

}  // namespace zemGraphics
