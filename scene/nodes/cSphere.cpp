/*
 * Builds sphere nodes and reports the radius, as a line of text and as a property after the base
 * node's.
 */
#include "scene/nodes/cSphere.h"

namespace zemGraphics {

using zemCore::cString;

cSphere::cSphere(const cString& name) : cNode(NodeType::Sphere, name) {}

cSphere::~cSphere() = default;

std::shared_ptr<cSphere> cSphere::create(const cString& name) {
    return std::make_shared<cSphere>(name);
}

cString cSphere::describe(const char* indent, const cString&) const {
    // Two decimals: the default radius of 0.5 reads 0.50, and one of 0.004 reads 0.00.
    return cString::format("%s  radius:     %.2f", indent, static_cast<double>(radius));
}

NodeProperties cSphere::properties(bool detailed) const {
    NodeProperties pairs = cNode::properties(detailed);
    pairs.emplace_back(cString("radius"), cString(radius, 2));
    return pairs;
}

}  // namespace zemGraphics
