/*
 * Wraps a shared cylindrical spline as a scene node and reports how its tube is divided. The
 * segment and vertex counts are the node's own fields, while the control point count and the
 * texture repeat length are asked of inherited methods at each report.
 */
#include "scene/nodes/cCylindricalSplineNode.h"

#include "geometry/cCylindricalSpline.h"

namespace zemGraphics {

using zemCore::cString;

cCylindricalSplineNode::cCylindricalSplineNode(std::shared_ptr<ulkGeometry::cCylindricalSpline> spline)
    : cSplineNodeBase(NodeType::CylindricalSpline, cString()), mSpline(std::move(spline)) {}

cCylindricalSplineNode::~cCylindricalSplineNode() {
    // Gives up this node's share only; the spline lives on while another owner holds it.
    mSpline.reset();
}

std::shared_ptr<cCylindricalSplineNode> cCylindricalSplineNode::create(
    std::shared_ptr<ulkGeometry::cCylindricalSpline> spline) {
    return std::make_shared<cCylindricalSplineNode>(std::move(spline));
}

// The returned pointer shares ownership, so a caller that keeps it can outlive the node.
std::shared_ptr<zemMath::cUniformSplineBase> cCylindricalSplineNode::spline() const {
    return mSpline;
}

cString cCylindricalSplineNode::describe(const char* indent, const cString&) const {
    return cString::format("%s  controlPoints: %d\r\n", indent, controlPointCount()) +
           cString::format("%s  segmentsPerControlPoint: %d\r\n", indent, segmentsPerControlPoint) +
           cString::format("%s  verticesPerLoop: %d\r\n", indent, verticesPerLoop) +
           cString::format("%s  textureRepeatLength: %.2f\r\n", indent, static_cast<double>(textureRepeatLength()));
}

// The flag has no name because the result is the same for either value.
NodeProperties cCylindricalSplineNode::properties(bool) const {
    return {{cString("controlPoints"), cString(controlPointCount())},
            {cString("segmentsPerControlPoint"), cString(segmentsPerControlPoint)},
            {cString("verticesPerLoop"), cString(verticesPerLoop)},
            {cString("textureRepeatLength"), cString(textureRepeatLength(), 2)}};
}

}  // namespace zemGraphics
