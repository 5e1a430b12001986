#pragma once

#include "core/cUniformSpline.h"

#include <cstdint>

namespace ulkGeometry {

// The uniform Catmull-Rom curve (tension 1/2) through the inner control
// points: segment i runs from point i + 1 to point i + 2 and is shaped by
// points i and i + 3, so an open spline of n points has n − 3 segments and
// passes through points 1 to n − 2. Closed, it has n segments and the
// indices wrap. T needs +, − and a float factor, and `length` for arcLength.
// Evaluating a spline without segments throws "Index outside of array
// bounds". One thread at a time.
template <typename T>
class cCatmullRomSpline : public zemMath::cUniformSpline<T> {
public:
    ~cCatmullRomSpline() override = default;

    bool startsAtFirstPoint() const override { return false; }
    bool endsWithLastPoint() const override { return false; }
    std::int64_t firstCurvePointIndex() const override { return this->controlPoints.count() >= 3 ? 1 : -1; }
    std::int64_t lastCurvePointIndex() const override {
        return this->controlPoints.count() >= 3 ? static_cast<std::int64_t>(this->controlPoints.count()) - 2 : -1;
    }

    T valueAt(float t) const override {
        const sSpan s = spanAt(t);
        const float u = s.u, u2 = u * u, u3 = u2 * u;
        return 0.5f * ((-u3 + 2 * u2 - u) * s.p[0] + (3 * u3 - 5 * u2 + 2) * s.p[1] +
                       (-3 * u3 + 4 * u2 + u) * s.p[2] + (u3 - u2) * s.p[3]);
    }

    T firstDerivativeAt(float t) const override {
        const sSpan s = spanAt(t);
        const float u = s.u, u2 = u * u;
        return (0.5f * s.n) * ((-3 * u2 + 4 * u - 1) * s.p[0] + (9 * u2 - 10 * u) * s.p[1] +
                               (-9 * u2 + 8 * u + 1) * s.p[2] + (3 * u2 - 2 * u) * s.p[3]);
    }

    T secondDerivativeAt(float t) const override {
        const sSpan s = spanAt(t);
        const float u = s.u;
        return (0.5f * s.n * s.n) *
               ((-6 * u + 4) * s.p[0] + (18 * u - 10) * s.p[1] + (-18 * u + 8) * s.p[2] + (6 * u - 2) * s.p[3]);
    }

protected:
    struct sSpan {
        T p[4];
        float u;
        float n;  // segments: du/dt
    };

    // The four points that shape the segment of t.
    sSpan spanAt(float t) const {
        std::uint64_t segment = 0;
        float u = 0;
        this->locate(t, segment, u);
        const std::uint64_t count = this->controlPoints.count();
        sSpan span{};
        for (std::uint64_t k = 0; k < 4; ++k) {
            std::uint64_t index = segment + k;
            if (this->isClosed() && count != 0) index = (segment % count + k) % count;
            if (segment >= this->segmentCount()) index = count;  // no segment: refused below
            span.p[k] = this->controlPoints.at(index);
        }
        span.u = u;
        span.n = static_cast<float>(this->segmentCount());
        return span;
    }
};

}  // namespace ulkGeometry
