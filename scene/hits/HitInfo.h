#pragma once

#include "core/math/TransformT.h"
#include "core/math/Vector3.h"

#include <cfloat>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace ulkGeometry {

// Where a query ray (or sphere) met something: the distance along the query
// and the point. A distance of FLT_MAX marks an invalid record, which is
// what a new or reset record is; searches keep one record and offer each
// candidate through setDistanceIfCloser, so only a strictly nearer one
// replaces it. Handed around as a unique owner (or shared by the scenes);
// callers tell the kind by dynamic casts. One thread at a time.
class HitInfo {
public:
    static constexpr float InvalidDistance = FLT_MAX;

    HitInfo() = default;
    HitInfo(const HitInfo& other) = default;
    HitInfo& operator=(const HitInfo&) = delete;
    virtual ~HitInfo();

    // A new record of the same class; shared members are shared, not copied.
    virtual std::unique_ptr<HitInfo> clone() const;
    // Back to the state of a new invalid record of the class.
    virtual void reset();
    // A NaN distance counts as valid: only FLT_MAX itself is invalid.
    virtual bool isValid() const;
    virtual float distance() const;
    virtual zemMath::Vector3<float> location() const;
    // (0, 0, 0) for records without a surface.
    virtual zemMath::Vector3<float> normal() const;
    // Stores d and answers true only when d is smaller than the distance held.
    virtual bool setDistanceIfCloser(float d);
    // Throws zemCore::cExceptionBase "Location cannot set on invalid hit." on
    // an invalid record, which then stays unchanged.
    virtual void setLocation(const zemMath::Vector3<float>& location);
    // Maps the location (and what a subclass adds) through the transform.
    virtual void transform(const zemMath::TransformT<float>& transform);

protected:
    float mDistance = InvalidDistance;
    zemMath::Vector3<float> mLocation;
};

// A hit that also says what was hit: the object, group and element ids of
// the node hit (or inherited down the hit traversal), -1 for none.
class ObjectHitInfo : public HitInfo {
public:
    ObjectHitInfo() = default;
    ObjectHitInfo(const ObjectHitInfo& other) = default;
    ~ObjectHitInfo() override;

    std::unique_ptr<HitInfo> clone() const override;
    void reset() override;

    // Throws zemCore::cExceptionBase "Object cannot set on invalid hit." on
    // an invalid record, which then stays unchanged.
    virtual void setObject(std::int64_t object, std::int32_t group, std::int32_t element);
    virtual std::int64_t object() const;
    virtual std::int32_t group() const;
    virtual std::int32_t element() const;
    virtual bool matches(std::int32_t group, std::int32_t element) const;
    virtual bool matchesGroup(std::int32_t group) const;
    // False for an empty list.
    virtual bool matchesAnyGroup(const std::vector<std::int32_t>& groups) const;
    virtual bool matchesAnyGroup(std::initializer_list<std::int32_t> groups) const;
    // Takes the distance and the three ids when the distance is smaller than
    // the one held; the location stays as it was.
    virtual bool setIfCloser(float distance, std::int64_t object, std::int32_t group, std::int32_t element);

protected:
    std::int64_t mObject = -1;
    std::int32_t mGroup = -1;
    std::int32_t mElement = -1;
};

}  // namespace ulkGeometry
