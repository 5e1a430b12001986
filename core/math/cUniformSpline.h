#pragma once

#include "core/cArray.h"
#include "core/math/cParametricCurve.h"
#include "core/math/cUniformSplineBase.h"
#include "core/math/integrateSplineLength.h"

#include <cstdint>

namespace zemMath {

// A uniform spline over control points of type T, with their editing. Each
// edit fires controlPointsChanging before and controlPointsChanged after the
// change (unless notifications are suspended); an edit refused for its index
// has fired the first and not the second, changed nothing and thrown
// zemCore::cExceptionBase "Index outside of array bounds".
//
// arcLength needs a `length` function for T, found by argument-dependent
// lookup (Vector3.h has the one of Vector3).
template <typename T>
class cUniformSpline : public virtual cUniformSplineBase, public cParametricCurve<T, float> {
public:
    ~cUniformSpline() override = default;

    virtual void appendControlPoint(const T& point) {
        notifyChanging(Inserted, controlPoints.count());
        controlPoints.append(point);
        notifyChanged(Inserted, controlPoints.count() - 1);
    }

    // Fires only controlPointsChanged (Removed, AllControlPoints); the storage
    // stays allocated for the next points.
    virtual void clearControlPoints() {
        controlPoints.resize(0, false);
        notifyChanged(Removed, AllControlPoints);
    }

    virtual T controlPoint(std::uint64_t index) const { return controlPoints.at(index); }

    // An index equal to the count appends.
    virtual void insertControlPoint(std::uint64_t index, const T& point) {
        notifyChanging(Inserted, index);
        controlPoints.insert(point, index);
        notifyChanged(Inserted, index);
    }

    virtual void removeControlPoint(std::uint64_t index) {
        notifyChanging(Removed, index);
        controlPoints.removeAt(index);
        notifyChanged(Removed, index);
    }

    virtual void setControlPoint(std::uint64_t index, const T& point) {
        notifyChanging(Replaced, index);
        controlPoints.at(index) = point;
        notifyChanged(Replaced, index);
    }

    std::uint64_t controlPointCount() const override { return controlPoints.count(); }

    float arcLength(float from, float to, float tolerance) const override {
        return integrateSplineLength([this](float t) { return static_cast<float>(length(this->firstDerivativeAt(t))); },
                                     from, to, tolerance);
    }

protected:
    zemCore::cArray<T> controlPoints;
};

}  // namespace zemMath
