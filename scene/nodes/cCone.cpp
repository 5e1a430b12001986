/*
 * Tags a plain node as a cone, of radius 0.5 and height 1 until written.
 */
#include "scene/nodes/cCone.h"

namespace zemGraphics {

cCone::cCone(const zemCore::cString& name) : cNode(NodeType::Cone, name) {}

cCone::~cCone() = default;

std::shared_ptr<cCone> cCone::create(const zemCore::cString& name) {
    return std::make_shared<cCone>(name);
}

}  // namespace zemGraphics
