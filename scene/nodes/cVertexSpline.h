#pragma once

#include "scene/nodes/cSplineNodeBase.h"

#include "core/math/Vector3.h"
#include "core/math/cUniformSpline.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

// A curve through a spline of points, drawn as lines; the mesh reader makes
// it from a Hermite spline of its text scenes. Main thread only.
class cVertexSpline : public cSplineNodeBase {
public:
    using Spline = zemMath::cUniformSpline<zemMath::Vector3<float>>;

    cVertexSpline(std::shared_ptr<Spline> spline, const zemCore::cString& name);
    ~cVertexSpline() override;

    static std::shared_ptr<cVertexSpline> create(std::shared_ptr<Spline> spline, const zemCore::cString& name);

    std::shared_ptr<zemMath::cUniformSplineBase> spline() const override;
    const std::shared_ptr<Spline>& pointSpline() const { return mSpline; }

    // Neither the base text nor the base pairs: the control point count and
    // pointsPerSegment, every line ending in CR LF whatever lineEnd says.
    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    // Line points drawn per spline segment.
    std::int32_t pointsPerSegment = 10;

private:
    std::shared_ptr<Spline> mSpline;
};

}  // namespace zemGraphics
