/*
 * Tags a plain node as a box; half extents of 0.5 make edges of 1.
 */
#include "scene/nodes/cCube.h"

namespace zemGraphics {

cCube::cCube(const zemCore::cString& name) : cNode(NodeType::Cube, name) {}

cCube::~cCube() = default;

std::shared_ptr<cCube> cCube::create(const zemCore::cString& name) {
    return std::make_shared<cCube>(name);
}

}  // namespace zemGraphics
