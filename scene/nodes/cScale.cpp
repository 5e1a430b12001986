/*
 * Builds scale nodes; the factors start at 1, so a new node changes no size.
 */
#include "scene/nodes/cScale.h"

namespace zemGraphics {

cScale::cScale(const zemCore::cString& name) : cNode(NodeType::Scale, name) {}

cScale::~cScale() = default;

std::shared_ptr<cScale> cScale::create(const zemCore::cString& name) {
    return std::make_shared<cScale>(name);
}

}  // namespace zemGraphics
