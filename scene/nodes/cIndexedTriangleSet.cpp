/*
 * Makes triangle set nodes and reports the sizes of their index arrays, counted at the moment of
 * the call.
 */
#include "scene/nodes/cIndexedTriangleSet.h"

namespace zemGraphics {

using zemCore::cString;

cIndexedTriangleSet::cIndexedTriangleSet(const cString& name) : cNode(NodeType::IndexedTriangleSet, name) {}

cIndexedTriangleSet::~cIndexedTriangleSet() = default;

std::shared_ptr<cIndexedTriangleSet> cIndexedTriangleSet::create(const cString& name) {
    return std::make_shared<cIndexedTriangleSet>(name);
}

cString cIndexedTriangleSet::describe(const char* indent, const cString& lineEnd) const {
    const char* end = lineEnd.utf8();
    // An element is a whole triangle, so a quad split in two counts 2, not its 6 corner indices.
    // An attribute without indices of its own shows 0.
    return cString::format("%s  coordIndex: %d%s", indent, static_cast<int>(coordIndex.count()), end) +
           cString::format("%s  normalIndex: %d%s", indent, static_cast<int>(normalIndex.count()), end) +
           cString::format("%s  textureCoordIndex: %d", indent, static_cast<int>(textureCoordIndex.count()));
}

NodeProperties cIndexedTriangleSet::properties(bool detailed) const {
    NodeProperties pairs = cNode::properties(detailed);
    // Without the flag the caller gets just the base pairs, with no sign of the counts.
    if (detailed) {
        pairs.emplace_back(cString("coordIndex"), cString(coordIndex.count()));
        pairs.emplace_back(cString("normalIndex"), cString(normalIndex.count()));
        pairs.emplace_back(cString("textureCoordIndex"), cString(textureCoordIndex.count()));
    }
    return pairs;
}

}  // namespace zemGraphics
