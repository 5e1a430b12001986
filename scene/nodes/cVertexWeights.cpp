/*
 * Reports how many weights the map holds, as one dump line and, when detailed, as one extra pair.
 */
#include "scene/nodes/cVertexWeights.h"

namespace zemGraphics {

using zemCore::cString;

cVertexWeights::cVertexWeights(const cString& name) : cNode(NodeType::VertexWeights, name) {}

cVertexWeights::~cVertexWeights() = default;

std::shared_ptr<cVertexWeights> cVertexWeights::create(const cString& name) {
    return std::make_shared<cVertexWeights>(name);
}

cString cVertexWeights::describe(const char* indent, const cString& lineEnd) const {
    // Unlike the last line of the vertex coordinates' dump, this one carries the line end: an
    // empty map with "\n" gives "  values: 0\n".
    return cString::format("%s  values: %d%s", indent, static_cast<int>(values.count()), lineEnd.utf8());
}

NodeProperties cVertexWeights::properties(bool detailed) const {
    NodeProperties pairs = cNode::properties(detailed);
    if (detailed) pairs.emplace_back(cString("values"), cString(values.count()));
    return pairs;
}

}  // namespace zemGraphics
