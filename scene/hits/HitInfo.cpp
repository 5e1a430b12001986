/*
 * Implements the records that keep the nearest hit found so far. A search starts from an invalid
 * record at the largest float distance and offers candidates; a nearer one makes the record valid,
 * and only then may location and ids be set. ObjectHitInfo adds the ids and an offer that takes
 * distance and ids together.
 */
#include "scene/hits/HitInfo.h"

#include "core/cExceptionBase.h"

#include <algorithm>

namespace ulkGeometry {

using zemCore::cExceptionBase;
using zemCore::cString;
using zemMath::Vector3;

HitInfo::~HitInfo() = default;

std::unique_ptr<HitInfo> HitInfo::clone() const {
    return std::make_unique<HitInfo>(*this);
}

void HitInfo::reset() {
    mDistance = InvalidDistance;
    mLocation = Vector3<float>();
}

bool HitInfo::isValid() const {
    return mDistance != InvalidDistance;
}

float HitInfo::distance() const {
    return mDistance;
}

Vector3<float> HitInfo::location() const {
    return mLocation;
}

Vector3<float> HitInfo::normal() const {
    return {};
}

bool HitInfo::setDistanceIfCloser(float d) {
    // Negated so that a NaN distance is refused too; an equal distance also fails, so the first of
    // two equally near hits stays.
    if (!(d < mDistance)) return false;
    mDistance = d;
    return true;
}

void HitInfo::setLocation(const Vector3<float>& location) {
    if (!isValid()) throw cExceptionBase(cString("Location cannot set on invalid hit."));
    mLocation = location;
}

// The distance is left alone, so after a scaling transform it still measures along the original
// query.
void HitInfo::transform(const zemMath::TransformT<float>& transform) {
    mLocation = transform.transformPoint(mLocation);
}

ObjectHitInfo::~ObjectHitInfo() = default;

std::unique_ptr<HitInfo> ObjectHitInfo::clone() const {
    return std::make_unique<ObjectHitInfo>(*this);
}

void ObjectHitInfo::reset() {
    HitInfo::reset();
    mObject = -1;
    mGroup = -1;
    mElement = -1;
}

void ObjectHitInfo::setObject(std::int64_t object, std::int32_t group, std::int32_t element) {
    // Tested before any assignment, so a throw leaves all three ids as they were.
    if (!isValid()) throw cExceptionBase(cString("Object cannot set on invalid hit."));
    mObject = object;
    mGroup = group;
    mElement = element;
}

std::int64_t ObjectHitInfo::object() const {
    return mObject;
}

std::int32_t ObjectHitInfo::group() const {
    return mGroup;
}

std::int32_t ObjectHitInfo::element() const {
    return mElement;
}

bool ObjectHitInfo::matches(std::int32_t group, std::int32_t element) const {
    return mGroup == group && mElement == element;
}

// A record without a group holds -1, so asking for -1 matches it.
bool ObjectHitInfo::matchesGroup(std::int32_t group) const {
    return mGroup == group;
}

bool ObjectHitInfo::matchesAnyGroup(const std::vector<std::int32_t>& groups) const {
    return std::any_of(groups.begin(), groups.end(), [this](std::int32_t group) { return matchesGroup(group); });
}

bool ObjectHitInfo::matchesAnyGroup(std::initializer_list<std::int32_t> groups) const {
    return std::any_of(groups.begin(), groups.end(), [this](std::int32_t group) { return matchesGroup(group); });
}

bool ObjectHitInfo::setIfCloser(float distance, std::int64_t object, std::int32_t group, std::int32_t element) {
    // A refused candidate changes nothing, so distance and ids always come from the same offer.
    if (!(distance < mDistance)) return false;
    mDistance = distance;
    mObject = object;
    mGroup = group;
    mElement = element;
    return true;
}

}  // namespace ulkGeometry
