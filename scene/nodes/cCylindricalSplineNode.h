#pragma once

#include "scene/nodes/cSplineNodeBase.h"

#include <cstdint>
#include <memory>

namespace ulkGeometry {
class cCylindricalSpline;
}

namespace zemGraphics {

// A tube along a cylindrical spline. The renderer builds its mesh from the
// spline with segmentsPerControlPoint segments per control-point span,
// verticesPerLoop vertices around and the texture repeat length. Unnamed.
// Main thread only.
class cCylindricalSplineNode : public cSplineNodeBase {
public:
    explicit cCylindricalSplineNode(std::shared_ptr<ulkGeometry::cCylindricalSpline> spline);
    ~cCylindricalSplineNode() override;

    static std::shared_ptr<cCylindricalSplineNode> create(std::shared_ptr<ulkGeometry::cCylindricalSpline> spline);

    std::shared_ptr<zemMath::cUniformSplineBase> spline() const override;
    const std::shared_ptr<ulkGeometry::cCylindricalSpline>& tubeSpline() const { return mSpline; }

    // Neither the base text nor the base pairs: the control point count, the
    // two counts and the texture repeat length, every line ending in CR LF
    // whatever lineEnd says.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    std::int32_t segmentsPerControlPoint = 5;
    std::int32_t verticesPerLoop = 10;

private:
    std::shared_ptr<ulkGeometry::cCylindricalSpline> mSpline;
};

}  // namespace zemGraphics
