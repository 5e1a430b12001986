/*
 * Reports the sizes of the two public arrays as dump text and as property pairs, reading them anew
 * at each call.
 */
#include "scene/nodes/cVertexCoordinates.h"

namespace zemGraphics {

using zemCore::cString;

cVertexCoordinates::cVertexCoordinates(const cString& name) : cNode(NodeType::VertexCoordinates, name) {}

cVertexCoordinates::~cVertexCoordinates() = default;

std::shared_ptr<cVertexCoordinates> cVertexCoordinates::create(const cString& name) {
    return std::make_shared<cVertexCoordinates>(name);
}

cString cVertexCoordinates::describe(const char* indent, const cString& lineEnd) const {
    // The line end only separates the two lines. The counts are cast because %d expects an int.
    return cString::format("%s  vertex coordinate count: %d%s", indent, static_cast<int>(coordinates.count()),
                           lineEnd.utf8()) +
           cString::format("%s  tangent count: %d", indent, static_cast<int>(tangents.count()));
}

NodeProperties cVertexCoordinates::properties(bool detailed) const {
    // The base pairs come first and keep their positions; the counts are appended behind them.
    NodeProperties pairs = cNode::properties(detailed);
    if (detailed) {
        pairs.emplace_back(cString("vertex coordinate count"), cString(coordinates.count()));
        pairs.emplace_back(cString("tangent count"), cString(tangents.count()));
    }
    return pairs;
}

}  // namespace zemGraphics
