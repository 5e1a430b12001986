#pragma once

#include "core/cUniformSpline.h"

#include <cstdint>

namespace ulkGeometry {

// The uniform cubic B-spline: twice continuously differentiable, near its
// control points but through none of them. Segment i is shaped by points i
// to i + 3 and joins the next segment near point i + 2, so an open spline of
// n points has n − 3 segments lying by points 1 to n − 2; closed, it has n
// segments and the indices wrap. T needs +, − and a float factor, and
// `length` for arcLength. Evaluating a spline without segments throws
// "Index outside of array bounds". One thread at a time.
template <typename T>
class cCubicSpline : public zemMath::cUniformSpline<T> {
public:
    ~cCubicSpline() override = default;

    bool startsAtFirstPoint() const override { return false; }
    bool endsWithLastPoint() const override { return false; }
    std::int64_t firstCurvePointIndex() const override { return this->controlPoints.count() >= 3 ? 1 : -1; }
    std::int64_t lastCurvePointIndex() const override {
        return this->controlPoints.count() >= 3 ? static_cast<std::int64_t>(this->controlPoints.count()) - 2 : -1;
    }

    T valueAt(float t) const override {
        const sSpan s = spanAt(t);
        const float u = s.u, u2 = u * u, u3 = u2 * u;
        return (1.0f / 6.0f) * ((-u3 + 3 * u2 - 3 * u + 1) * s.p[0] + (3 * u3 - 6 * u2 + 4) * s.p[1] +
                                (-3 * u3 + 3 * u2 + 3 * u + 1) * s.p[2] + u3 * s.p[3]);
    }

    T firstDerivativeAt(float t) const override {
        const sSpan s = spanAt(t);
        const float u = s.u, u2 = u * u;
        return (0.5f * s.n) * ((-u2 + 2 * u - 1) * s.p[0] + (3 * u2 - 4 * u) * s.p[1] +
                               (-3 * u2 + 2 * u + 1) * s.p[2] + u2 * s.p[3]);
    }

    T secondDerivativeAt(float t) const override {
        const sSpan s = spanAt(t);
        const float u = s.u;
        return (s.n * s.n) * ((1 - u) * s.p[0] + (3 * u - 2) * s.p[1] + (1 - 3 * u) * s.p[2] + u * s.p[3]);
    }

protected:
    struct sSpan {
        T p[4];
        float u;
        float n;
    };

    sSpan spanAt(float t) const {
        std::uint64_t segment = 0;
        float u = 0;
        this->locate(t, segment, u);
        const std::uint64_t count = this->controlPoints.count();
        sSpan span{};
        for (std::uint64_t k = 0; k < 4; ++k) {
            std::uint64_t index = segment + k;
            if (this->isClosed() && count != 0) index = (segment % count + k) % count;
            if (segment >= this->segmentCount()) index = count;
            span.p[k] = this->controlPoints.at(index);
        }
        span.u = u;
        span.n = static_cast<float>(this->segmentCount());
        return span;
    }
};

}  // namespace ulkGeometry
