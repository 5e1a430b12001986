/*
 * Keeps a list of normals as a plain data node and adds only their count, not their values, to the
 * dumps.
 */
#include "scene/nodes/cNormals.h"

namespace zemGraphics {

using zemCore::cString;

cNormals::cNormals(const cString& name) : cNode(NodeType::Normals, name) {}

cNormals::~cNormals() = default;

std::shared_ptr<cNormals> cNormals::create(const cString& name) {
    return std::make_shared<cNormals>(name);
}

cString cNormals::describe(const char* indent, const cString&) const {
    // The cast is needed because %d reads an int from the argument list.
    return cString::format("%s  normal count: %d", indent, static_cast<int>(normals.count()));
}

NodeProperties cNormals::properties(bool detailed) const {
    NodeProperties pairs = cNode::properties(detailed);
    if (detailed) pairs.emplace_back(cString("normal count"), cString(normals.count()));
    return pairs;
}

}  // namespace zemGraphics
