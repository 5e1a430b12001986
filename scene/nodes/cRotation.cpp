/*
 * Builds rotation nodes; the rotation is a public member, so writing it raises no event.
 */
#include "scene/nodes/cRotation.h"

namespace zemGraphics {

cRotation::cRotation(const zemCore::cString& name) : cNode(NodeType::Rotation, name) {}

cRotation::~cRotation() = default;

std::shared_ptr<cRotation> cRotation::create(const zemCore::cString& name) {
    return std::make_shared<cRotation>(name);
}

}  // namespace zemGraphics
