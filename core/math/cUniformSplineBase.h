#pragma once

#include "core/EventBase.h"

#include <cstdint>

namespace zemMath {

// What every spline shares: the change events of its control points, the
// closed flag and the uniform mapping between the global parameter t in
// [0, 1] and a segment with its local parameter u in [0, 1] (every segment
// gets the same share of t). A virtual base of the spline classes, so that an
// object that is both a geometric object and a spline holds it once. Splines
// are held by shared pointers and used on one thread at a time.
class cUniformSplineBase {
public:
    // The kind argument of the change events.
    enum ChangeKind : std::uint32_t {
        Inserted = 0,  // index: the new point's position
        Removed = 1,   // index: the former position, or AllControlPoints
        Replaced = 2,  // index: the point's position
    };
    static constexpr std::uint64_t AllControlPoints = ~std::uint64_t(0);

    // (spline, kind, index), fired with the address of this base part.
    using ChangeEvent = zemCore::EventBase<cUniformSplineBase*, std::uint32_t, std::uint64_t>;

    virtual ~cUniformSplineBase() = default;

    // Whether the curve begins at control point 0 (ends at the last one).
    virtual bool startsAtFirstPoint() const { return false; }
    virtual bool endsWithLastPoint() const { return false; }
    // The first (last) control point the curve passes through, -1 for none.
    virtual std::int64_t firstCurvePointIndex() const { return -1; }
    virtual std::int64_t lastCurvePointIndex() const { return -1; }
    virtual bool isClosed() const { return closed; }
    virtual void setClosed(bool value) { closed = value; }
    // The global parameter of a control point; a point before the curve (a
    // spline that does not start at point 0) gets a negative one.
    virtual float controlPointParameter(std::uint64_t index) const;
    virtual float segmentParameter(std::uint64_t segment) const;
    virtual std::uint64_t controlPointCount() const = 0;
    virtual std::uint64_t segmentCount() const;
    // The segment of t and the local parameter in it. t below 0 gives the
    // start of segment 0, t of 1 or more the end of the last segment; u within
    // n·2^-23 of a segment end snaps to it. A t that is not a number gives
    // segment 0 and u not a number. Without segments the segment is
    // AllControlPoints (no index), which any bounds test refuses.
    virtual void locate(float t, std::uint64_t& segment, float& u) const;
    // The length of the curve between two global parameters, to the tolerance.
    virtual float arcLength(float from, float to, float tolerance) const = 0;

    // While suspended, editing fires neither event.
    bool areNotificationsSuspended() const { return notificationsSuspended; }
    void setNotificationsSuspended(bool value) { notificationsSuspended = value; }

    // Before a control point is added, removed or replaced.
    ChangeEvent controlPointsChanging;
    // After the change.
    ChangeEvent controlPointsChanged;

protected:
    void notifyChanging(std::uint32_t kind, std::uint64_t index);
    void notifyChanged(std::uint32_t kind, std::uint64_t index);

    bool notificationsSuspended = false;
    bool closed = false;
};

}  // namespace zemMath
