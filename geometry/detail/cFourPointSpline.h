#pragma once

#include "core/math/cUniformSpline.h"

#include <array>
#include <cstdint>

namespace ulkGeometry::detail {

// A uniform spline whose segment i is shaped by control points i to i + 3,
// so an open spline of n points has n − 3 segments lying by points 1 to
// n − 2; closed, it has n segments and the indices wrap. Basis gives, for
// the value and the two derivatives, the weights of the four points at the
// segment parameter u and the factor applied to their weighted sum (which
// carries du/dt, the segment count n, for the derivatives). T needs +, −
// and a float factor, and `length` for arcLength. Evaluating a spline
// without segments throws "Index outside of array bounds". One thread at a
// time.
template <typename T, typename Basis>
class cFourPointSpline : public zemMath::cUniformSpline<T> {
public:
    ~cFourPointSpline() override = default;

    bool startsAtFirstPoint() const override { return false; }
    bool endsWithLastPoint() const override { return false; }
    std::int64_t firstCurvePointIndex() const override { return this->controlPoints.count() >= 3 ? 1 : -1; }
    std::int64_t lastCurvePointIndex() const override {
        return this->controlPoints.count() >= 3 ? static_cast<std::int64_t>(this->controlPoints.count()) - 2 : -1;
    }

    T valueAt(float t) const override { return combine<Basis::valueFactor, Basis::valueWeights>(t); }
    T firstDerivativeAt(float t) const override {
        return combine<Basis::firstDerivativeFactor, Basis::firstDerivativeWeights>(t);
    }
    T secondDerivativeAt(float t) const override {
        return combine<Basis::secondDerivativeFactor, Basis::secondDerivativeWeights>(t);
    }

private:
    template <float (*factor)(float), std::array<float, 4> (*weights)(float)>
    T combine(float t) const {
        std::uint64_t segment = 0;
        float u = 0;
        this->locate(t, segment, u);
        const std::uint64_t count = this->controlPoints.count();
        T p[4];
        for (std::uint64_t k = 0; k < 4; ++k) {
            std::uint64_t index = segment + k;
            if (this->isClosed() && count != 0) index = (segment % count + k) % count;
            if (segment >= this->segmentCount()) index = count;  // no segment: refused by at()
            p[k] = this->controlPoints.at(index);
        }
        const std::array<float, 4> w = weights(u);
        return factor(static_cast<float>(this->segmentCount())) * (w[0] * p[0] + w[1] * p[1] + w[2] * p[2] + w[3] * p[3]);
    }
};

}  // namespace ulkGeometry::detail
