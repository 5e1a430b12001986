/*
 * Makes nodes tagged as Rectangle and writes their half extents in the same form to both dumps,
 * through one helper.
 */
#include "scene/nodes/cRectangle.h"

namespace zemGraphics {

using zemCore::cString;

namespace {

cString extentsText(const zemMath::Vector2<float>& extents) {
    // Two decimals are kept, so 0.5 and 1.25 give "(0.50, 1.25)".
    return cString::format("(%.2f, %.2f)", static_cast<double>(extents.x), static_cast<double>(extents.y));
}

}  // namespace

cRectangle::cRectangle(const cString& name) : cNode(NodeType::Rectangle, name) {}

cRectangle::~cRectangle() = default;

std::shared_ptr<cRectangle> cRectangle::create(const cString& name) {
    return std::make_shared<cRectangle>(name);
}

// The base text is not included, so a triangle limit set on the node does not show here.
cString cRectangle::describe(const char* indent, const cString&) const {
    return cString::format("%s  halfExtents:     %s", indent, extentsText(halfExtents).utf8());
}

NodeProperties cRectangle::properties(bool detailed) const {
    NodeProperties pairs = cNode::properties(detailed);
    pairs.emplace_back(cString("halfExtents"), extentsText(halfExtents));
    return pairs;
}

}  // namespace zemGraphics
