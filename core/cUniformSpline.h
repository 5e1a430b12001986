#pragma once

#include "core/cParametricCurve.h"
#include "core/cUniformSplineBase.h"
#include "core/integrateSplineLength.h"

#include <cstdint>
#include <vector>

namespace zemMath {

// A uniform spline over control points of type T, with their editing. Each
// edit fires controlPointsChanging before and controlPointsChanged after the
// change (unless notifications are suspended); an edit refused for its index
// has fired the first and not the second and changed nothing.
//
// arcLength needs a `length` function for T, found by argument-dependent
// lookup (Vector3.h has the one of Vector3).
template <typename T>
class cUniformSpline : public virtual cUniformSplineBase, public cParametricCurve<T, float> {
public:
    ~cUniformSpline() override = default;

    virtual void appendControlPoint(const T& point) {
        notifyChanging(Inserted, controlPoints.size());
        controlPoints.push_back(point);
        notifyChanged(Inserted, controlPoints.size() - 1);
    }

    // Fires only controlPointsChanged (Removed, AllControlPoints); the storage
    // stays allocated for the next points.
    virtual void clearControlPoints() {
        controlPoints.clear();
        notifyChanged(Removed, AllControlPoints);
    }

    virtual T controlPoint(std::uint64_t index) const {
        if (index >= controlPoints.size()) throwIndexOutsideBounds();
        return controlPoints[index];
    }

    // An index equal to the count appends.
    virtual void insertControlPoint(std::uint64_t index, const T& point) {
        notifyChanging(Inserted, index);
        if (index > controlPoints.size()) throwIndexOutsideBounds();
        controlPoints.insert(controlPoints.begin() + static_cast<std::ptrdiff_t>(index), point);
        notifyChanged(Inserted, index);
    }

    virtual void removeControlPoint(std::uint64_t index) {
        notifyChanging(Removed, index);
        if (index >= controlPoints.size()) throwIndexOutsideBounds();
        controlPoints.erase(controlPoints.begin() + static_cast<std::ptrdiff_t>(index));
        notifyChanged(Removed, index);
    }

    virtual void setControlPoint(std::uint64_t index, const T& point) {
        notifyChanging(Replaced, index);
        if (index >= controlPoints.size()) throwIndexOutsideBounds();
        controlPoints[index] = point;
        notifyChanged(Replaced, index);
    }

    std::uint64_t controlPointCount() const override { return controlPoints.size(); }

    float arcLength(float from, float to, float tolerance) const override {
        return integrateSplineLength([this](float t) { return static_cast<float>(length(this->firstDerivativeAt(t))); },
                                     from, to, tolerance);
    }

protected:
    std::vector<T> controlPoints;
};

}  // namespace zemMath
