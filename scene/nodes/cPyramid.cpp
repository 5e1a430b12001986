/*
 * Makes nodes tagged as Pyramid and leaves all their behaviour to the methods of cNode.
 */
#include "scene/nodes/cPyramid.h"

namespace zemGraphics {

cPyramid::cPyramid(const zemCore::cString& name) : cNode(NodeType::Pyramid, name) {}

cPyramid::~cPyramid() = default;

std::shared_ptr<cPyramid> cPyramid::create(const zemCore::cString& name) {
    return std::make_shared<cPyramid>(name);
}

}  // namespace zemGraphics
