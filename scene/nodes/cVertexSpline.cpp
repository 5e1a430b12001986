/*
 * Holds a shared spline as a drawable node and dumps its control point count with the drawing
 * density.
 */
#include "scene/nodes/cVertexSpline.h"

namespace zemGraphics {

using zemCore::cString;

// The spline is shared, not copied, so a change made through another owner shows here too. Null is
// accepted and dumps as 0 control points.
cVertexSpline::cVertexSpline(std::shared_ptr<Spline> spline, const cString& name)
    : cSplineNodeBase(NodeType::VertexSpline, name), mSpline(std::move(spline)) {}

cVertexSpline::~cVertexSpline() {
    // Gives up only this node's share; the spline lives on while another owner holds it.
    mSpline.reset();
}

std::shared_ptr<cVertexSpline> cVertexSpline::create(std::shared_ptr<Spline> spline, const cString& name) {
    return std::make_shared<cVertexSpline>(std::move(spline), name);
}

std::shared_ptr<zemMath::cUniformSplineBase> cVertexSpline::spline() const {
    return mSpline;
}

cString cVertexSpline::describe(const char* indent, const cString&) const {
    return cString::format("%s  controlPoints: %d\r\n", indent, controlPointCount()) +
           cString::format("%s  pointsPerSegment: %d\r\n", indent, pointsPerSegment);
}

NodeProperties cVertexSpline::properties(bool) const {
    return {{cString("controlPoints"), cString(controlPointCount())},
            {cString("pointsPerSegment"), cString(pointsPerSegment)}};
}

}  // namespace zemGraphics
