/*
 * Tags a plain node as a circle; the radius stays 0.5 until a caller writes it.
 */
#include "scene/nodes/cCircle.h"

namespace zemGraphics {

cCircle::cCircle(const zemCore::cString& name) : cNode(NodeType::Circle, name) {}

cCircle::~cCircle() = default;

std::shared_ptr<cCircle> cCircle::create(const zemCore::cString& name) {
    return std::make_shared<cCircle>(name);
}

}  // namespace zemGraphics
