/*
 * Holds a translation as the node's own Vector3 base and tells listeners when it really changes.
 * setTranslation filters out values that differ by no more than rounding, stores the rest and then
 * fires translationChanged. Writing x, y or z directly skips both the filter and the event.
 */
#include "scene/nodes/cTranslation.h"

#include "scene/nodes/detail/NodeText.h"

#include <cmath>
#include <limits>

namespace zemGraphics {

using zemCore::cString;

namespace {

// The tolerance grows with the current value. At 100 it is about 0.0000119, so the next float,
// about 0.0000076 away, counts as the same, and the one after it, about 0.0000153 away, as a
// change.
bool isSameComponent(float current, float proposed) {
    return std::abs(current - proposed) <= std::abs(current) * std::numeric_limits<float>::epsilon();
}

}  // namespace

cTranslation::cTranslation(const cString& name) : cNode(NodeType::Translation, name) {}

cTranslation::~cTranslation() = default;

std::shared_ptr<cTranslation> cTranslation::create() {
    return std::make_shared<cTranslation>(cString());
}

std::shared_ptr<cTranslation> cTranslation::create(const cString& name) {
    return std::make_shared<cTranslation>(name);
}

void cTranslation::setTranslation(const zemMath::Vector3<float>& proposed) {
    // An ignored value is not stored, so tiny steps are measured from the last accepted value and
    // add up until one gets through.
    if (isSameComponent(x, proposed.x) && isSameComponent(y, proposed.y) && isSameComponent(z, proposed.z)) return;
    static_cast<zemMath::Vector3<float>&>(*this) = proposed;
    // Fired after the assignment, so a listener that reads translation() sees the new value.
    translationChanged.fire(*this);
}

cString cTranslation::describe(const char* indent, const cString&) const {
    return detail::describeLine(indent, "translation", detail::vectorText(translation()));
}

NodeProperties cTranslation::properties(bool detailed) const {
    NodeProperties pairs = cNode::properties(detailed);
    pairs.emplace_back(cString("translation"), detail::vectorText(translation()));
    return pairs;
}

}  // namespace zemGraphics
