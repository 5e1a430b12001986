/*
 * Tags the node as VertexColors and hands it out shared, with the colours left for others to fill.
 */
#include "scene/nodes/cVertexColors.h"

namespace zemGraphics {

using zemCore::cString;

cVertexColors::cVertexColors(const cString& name) : cNode(NodeType::VertexColors, name) {}

cVertexColors::~cVertexColors() = default;

std::shared_ptr<cVertexColors> cVertexColors::create(const cString& name) {
    return std::make_shared<cVertexColors>(name);
}

}  // namespace zemGraphics
