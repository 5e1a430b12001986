/*
 * Answers questions about a node's spline through the virtual spline(), which derived classes
 * supply, so neither query may run during this class's construction or destruction.
 */
#include "scene/nodes/cSplineNodeBase.h"

#include "geometry/cSplinedGeometricObject.h"

#include "core/math/cUniformSplineBase.h"

namespace zemGraphics {

cSplineNodeBase::cSplineNodeBase(NodeType type, const zemCore::cString& name) : cMeshNodeBase(type, name) {}

cSplineNodeBase::~cSplineNodeBase() = default;

std::int32_t cSplineNodeBase::endCapStyle() const {
    // Casting an empty pointer gives an empty one, so the single test below covers both a missing
    // spline and another kind.
    const auto tube = std::dynamic_pointer_cast<ulkGeometry::cSplinedGeometricObject>(spline());
    return tube ? tube->endCapStyle() : 0;
}

int cSplineNodeBase::controlPointCount() const {
    const auto curve = spline();
    return curve ? static_cast<int>(curve->controlPointCount()) : 0;
}

}  // namespace zemGraphics
