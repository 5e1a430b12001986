#pragma once

#include "geometry/cGeometricObject.h"

#include "core/math/cUniformSplineBase.h"

#include <cstdint>

namespace ulkGeometry {

// A geometric object laid along a uniform spline: the base of the tubes. It
// shares the spline base virtually with the spline class the tube also
// derives from, so the tube is one spline. The cap styles say how the tube
// ends; its owner sets them.
class cSplinedGeometricObject : public cGeometricObject, public virtual zemMath::cUniformSplineBase {
public:
    enum CapStyle : std::int32_t {
        OpenEnd = 0,    // the last loop of the tube stays open
        FlatCap = 1,    // a disc closes the end
        SmoothEnd = 2,  // the tube narrows to a point over its last control-point span
    };

    cSplinedGeometricObject() = default;
    cSplinedGeometricObject(std::uint32_t identifier, const zemCore::cString& name)
        : cGeometricObject(identifier, name) {}

    std::int32_t startCapStyle() const { return mStartCapStyle; }
    std::int32_t endCapStyle() const { return mEndCapStyle; }
    void setStartCapStyle(std::int32_t style) { mStartCapStyle = style; }
    void setEndCapStyle(std::int32_t style) { mEndCapStyle = style; }

private:
    std::int32_t mStartCapStyle = OpenEnd;
    std::int32_t mEndCapStyle = OpenEnd;
};

}  // namespace ulkGeometry
