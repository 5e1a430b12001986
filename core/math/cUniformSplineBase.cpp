/*
 * Converts between the global parameter and segments by giving each segment an equal share, and
 * passes control point changes on to the events unless they are suspended. The conversions rest on
 * segmentCount and the virtual queries about where the curve starts and ends.
 */
#include "core/math/cUniformSplineBase.h"

namespace zemMath {

float cUniformSplineBase::controlPointParameter(std::uint64_t index) const {
    const std::uint64_t segments = segmentCount();
    if (segments == 0) return 0.0f;
    // A curve that starts at point 1 has its zero there, so with 4 segments point 0 gets -0.25.
    const float position = startsAtFirstPoint() ? static_cast<float>(index) : static_cast<float>(index) - 1.0f;
    return position / static_cast<float>(segments);
}

float cUniformSplineBase::segmentParameter(std::uint64_t segment) const {
    const std::uint64_t segments = segmentCount();
    if (segments == 0) return 0.0f;
    return static_cast<float>(segment) / static_cast<float>(segments);
}

std::uint64_t cUniformSplineBase::segmentCount() const {
    if (isClosed()) return controlPointCount();
    if (firstCurvePointIndex() == -1) {
        // The curve runs between the second and the second-to-last point.
        const std::uint64_t count = controlPointCount();
        // The test keeps the unsigned subtraction from wrapping for short splines; 5 points give 2
        // segments.
        return count > 2 ? count - 3 : 0;
    }
    return static_cast<std::uint64_t>(lastCurvePointIndex() - firstCurvePointIndex());
}

void cUniformSplineBase::locate(float t, std::uint64_t& segment, float& u) const {
    const std::uint64_t segments = segmentCount();
    const float n = static_cast<float>(segments);
    const float s = n * t;
    // Written as a negated comparison so that not-a-number lands here too, before the cast to an
    // integer. With 4 segments, t = 0.6 gives s = 2.4, hence segment 2 and u = 0.4.
    if (!(s >= 0.0f))
        segment = 0;
    else if (s >= n)
        segment = segments - 1;  // all bits set when there is no segment
    else
        segment = static_cast<std::uint64_t>(s);
    u = s - static_cast<float>(segment);
    const float snap = n * 0x1p-23f;
    if (u < snap)
        u = 0.0f;
    else if (1.0f - u < snap)
        u = 1.0f;
}

void cUniformSplineBase::notifyChanging(std::uint32_t kind, std::uint64_t index) {
    if (!notificationsSuspended) controlPointsChanging.fire(this, kind, index);
}

void cUniformSplineBase::notifyChanged(std::uint32_t kind, std::uint64_t index) {
    if (!notificationsSuspended) controlPointsChanged.fire(this, kind, index);
}

}  // namespace zemMath
