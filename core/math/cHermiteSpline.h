#pragma once

#include "core/math/cUniformSpline.h"

#include <cstdint>

namespace zemMath {

// The cubic Hermite curve through its control points, one tangent per point,
// one segment between each two consecutive points. The tangents are used as
// stored (per segment, not scaled by its length); derivatives are with
// respect to the global parameter t. Built by the scene-file reader for
// spline nodes.
//
// The one-argument editing operations inherited from cUniformSpline change
// the points only; keeping a tangent beside each point is the caller's part.
template <typename T>
class cHermiteSpline : public cUniformSpline<T> {
    using Base = cUniformSpline<T>;

public:
    using Base::appendControlPoint;
    using Base::insertControlPoint;

    ~cHermiteSpline() override = default;

    bool startsAtFirstPoint() const override { return true; }
    bool endsWithLastPoint() const override { return true; }
    std::int64_t firstCurvePointIndex() const override { return this->controlPoints.count() == 0 ? -1 : 0; }
    std::int64_t lastCurvePointIndex() const override {
        return static_cast<std::int64_t>(this->controlPoints.count()) - 1;
    }
    // Open or closed alike.
    std::uint64_t segmentCount() const override {
        return this->controlPoints.count() == 0 ? 0 : this->controlPoints.count() - 1;
    }

    // A single control point is the whole curve, with zero derivatives. A
    // spline without points, or a point without its tangent, throws.
    T valueAt(float t) const override {
        if (this->controlPoints.count() == 1) return this->controlPoints.at(0);
        const sSegment s = segmentAt(t);
        const float u = s.u, u2 = u * u, u3 = u2 * u;
        return (2 * u3 - 3 * u2 + 1) * s.p0 + (u3 - 2 * u2 + u) * s.m0 + (3 * u2 - 2 * u3) * s.p1 + (u3 - u2) * s.m1;
    }

    T firstDerivativeAt(float t) const override {
        if (this->controlPoints.count() == 1) return T();
        const sSegment s = segmentAt(t);
        const float u = s.u, u2 = u * u;
        return s.n * ((6 * u2 - 6 * u) * s.p0 + (3 * u2 - 4 * u + 1) * s.m0 + (6 * u - 6 * u2) * s.p1 +
                      (3 * u2 - 2 * u) * s.m1);
    }

    // du/dt is the segment count n, so the second derivative carries n².
    T secondDerivativeAt(float t) const override {
        if (this->controlPoints.count() == 1) return T();
        const sSegment s = segmentAt(t);
        const float u = s.u;
        return (s.n * s.n) * ((12 * u - 6) * s.p0 + (6 * u - 4) * s.m0 + (6 - 12 * u) * s.p1 + (6 * u - 2) * s.m1);
    }

    // The tangent first (without an event), then the point with its events.
    virtual void appendControlPoint(const T& point, const T& tangent) {
        tangents.append(tangent);
        Base::appendControlPoint(point);
    }

    // The tangent first; when the point's index is then refused, the tangent
    // stays inserted.
    virtual void insertControlPoint(std::uint64_t index, const T& point, const T& tangent) {
        tangents.insert(tangent, index);
        Base::insertControlPoint(index, point);
    }

    // The tangent first; when the point's index is then refused, the tangent
    // stays removed.
    void removeControlPoint(std::uint64_t index) override {
        tangents.removeAt(index);
        Base::removeControlPoint(index);
    }

    void clearControlPoints() override {
        tangents.resize(0, false);
        Base::clearControlPoints();
    }

protected:
    struct sSegment {
        T p0, m0, p1, m1;
        float u;
        float n;
    };

    sSegment segmentAt(float t) const {
        std::uint64_t i = 0;
        float u = 0;
        this->locate(t, i, u);
        // P(i) first: without segments i is all bits set and i + 1 wraps to 0.
        const T& p0 = this->controlPoints.at(i);
        const T& m0 = tangents.at(i);
        const T& p1 = this->controlPoints.at(i + 1);
        const T& m1 = tangents.at(i + 1);
        return {p0, m0, p1, m1, u, static_cast<float>(segmentCount())};
    }

    zemCore::cArray<T> tangents;
};

}  // namespace zemMath
