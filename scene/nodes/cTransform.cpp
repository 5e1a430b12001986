/*
 * Joins a scene node to a transform that it inherits, so the node's own fields are the transform's
 * values. Changes go through setTransform or the inherited setters, and describe and properties
 * read the same fields back as text.
 */
#include "scene/nodes/cTransform.h"

#include "scene/nodes/detail/NodeText.h"

namespace zemGraphics {

using zemCore::cString;
using detail::quaternionText;
using detail::vectorText;

cTransform::cTransform(const cString& name) : cNode(NodeType::Transform, name) {}

cTransform::~cTransform() = default;

std::shared_ptr<cTransform> cTransform::create() {
    return std::make_shared<cTransform>(cString());
}

std::shared_ptr<cTransform> cTransform::create(const cString& name) {
    return std::make_shared<cTransform>(name);
}

void cTransform::setTransform(const zemMath::TransformT<float>& transform) {
    // The qualified call assigns the transform base alone, so the node's name and its axes stay as
    // they are.
    zemMath::TransformT<float>::operator=(transform);
}

// Puts a line end between the lines but none after the last, so a caller that nests this text adds
// its own. The order of operations is not among these lines; properties has it.
cString cTransform::describe(const char* indent, const cString& lineEnd) const {
    cString text = detail::describeLine(indent, "center", vectorText(center)) + lineEnd;
    text += detail::describeLine(indent, "translation", vectorText(translation)) + lineEnd;
    text += detail::describeLine(indent, "rotation", quaternionText(rotation)) + lineEnd;
    text += detail::describeLine(indent, "scaleFactor", vectorText(scaleFactor)) + lineEnd;
    text += detail::describeLine(indent, "scaleOrientation", quaternionText(scaleOrientation));
    return text;
}

// The detailed flag matters to the base pairs only; the six transform pairs are added either way.
NodeProperties cTransform::properties(bool detailed) const {
    NodeProperties pairs = cNode::properties(detailed);
    pairs.emplace_back(cString("center"), vectorText(center));
    pairs.emplace_back(cString("translation"), vectorText(translation));
    pairs.emplace_back(cString("rotation"), quaternionText(rotation));
    pairs.emplace_back(cString("scaleFactor"), vectorText(scaleFactor));
    pairs.emplace_back(cString("scaleOrientation"), quaternionText(scaleOrientation));
    pairs.emplace_back(cString("operationsOrder"),
                       cString(operationsOrder == zemMath::OperationsOrder::RotateScale ? "RotateScale"
                                                                                         : "ScaleRotate"));
    return pairs;
}

}  // namespace zemGraphics
