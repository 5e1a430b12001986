/*
 * Makes cylinder nodes and reports their two sizes, as text and as name and value pairs, from the
 * fields as they stand at the call.
 */
#include "scene/nodes/cCylinder.h"

namespace zemGraphics {

using zemCore::cString;

cCylinder::cCylinder(const cString& name) : cNode(NodeType::Cylinder, name) {}

cCylinder::~cCylinder() = default;

std::shared_ptr<cCylinder> cCylinder::create(const cString& name) {
    return std::make_shared<cCylinder>(name);
}

cString cCylinder::describe(const char* indent, const cString& lineEnd) const {
    // Only the first line gets lineEnd, so a caller that appends more text must add one itself.
    return cString::format("%s  height:     %.2f%s", indent, static_cast<double>(height), lineEnd.utf8()) +
           cString::format("%s  radius:     %.2f", indent, static_cast<double>(radius));
}

NodeProperties cCylinder::properties(bool detailed) const {
    NodeProperties pairs = cNode::properties(detailed);
    pairs.emplace_back(cString("height"), cString(height, 2));
    pairs.emplace_back(cString("radius"), cString(radius, 2));
    return pairs;
}

}  // namespace zemGraphics
