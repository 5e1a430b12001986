#pragma once

#include "core/math/Vector3.h"
#include "core/cArray.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ulkGeometry {

// Intersection tests of segments and rays with planes, spheres, boxes and
// triangles. Pure functions, any thread. The ray tests of boxes and
// triangles are inline: picking runs them for every box and triangle a ray
// reaches. Parameters t are along the given
// direction (or end − start): a point is start + t · direction.

// The line through the segment against the plane normal · x = distance:
// t = (distance − normal · start) / (normal · (end − start)), true, and t
// not limited to the segment. A segment parallel to the plane gives t = 0
// and true when it lies in the plane (normal · start equals distance within
// a relative 2^-23), else t = −1 and false.
bool intersectSegmentPlane(const zemMath::Vector3<float>& start, const zemMath::Vector3<float>& end,
                           const zemMath::Vector3<float>& normal, float distance, float& t);

// The line through the segment against the sphere: true with the parameters
// where the line enters (tNear, negative when start lies inside) and leaves
// (tFar), not limited to the segment; a touching line gives them equal.
// False, with both outputs unchanged, for a segment of zero length or a line
// that misses.
bool intersectSegmentSphere(const zemMath::Vector3<float>& start, const zemMath::Vector3<float>& end,
                            const zemMath::Vector3<float>& centre, float radius, float& tNear, float& tFar);

// The slab test of a ray against an axis-aligned box, the ray parameter
// running from 0 to 3.4028235e38: true with the entry (0 when origin lies
// inside) and exit parameters. An axis whose direction component is below
// 1.1920929e-7 in magnitude counts as parallel: the origin must then lie in
// that slab, bounds included. False when the exit comes before the entry.
// The corners may come in either order: each axis uses the smaller and the
// larger of the two.
inline bool rayBoxIntersection(const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& direction,
                               const zemMath::Vector3<float>& cornerA, const zemMath::Vector3<float>& cornerB,
                               float& tNear, float& tFar) {
    constexpr float ParallelLimit = 1.1920929e-7f;
    constexpr float LargestParameter = 3.4028235e38f;
    const auto intersectionComponent = [](const zemMath::Vector3<float>& v, int axis) {
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    };
    float entry = 0.0f;
    float exit = LargestParameter;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = intersectionComponent(origin, axis);
        const float d = intersectionComponent(direction, axis);
        const float low = std::min(intersectionComponent(cornerA, axis), intersectionComponent(cornerB, axis));
        const float high = std::max(intersectionComponent(cornerA, axis), intersectionComponent(cornerB, axis));
        if (std::abs(d) < ParallelLimit) {
            if (o < low || o > high) return false;
            continue;
        }
        float t1 = (low - o) / d;
        float t2 = (high - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        entry = std::max(entry, t1);
        exit = std::min(exit, t2);
    }
    if (exit < entry) return false;
    tNear = entry;
    tFar = exit;
    return true;
}

// The ray against the triangle (v0, v1, v2): true with t ≥ 0 and the
// barycentric weights u of v1 and v2 of v2 (v0 has 1 − u − v), edges and
// corners included. The front is the side from which the corners run
// counter-clockwise; with twoSided false a ray that meets the back is
// refused. A ray within 2^-23 (relative) of the triangle's plane, and a
// degenerate triangle, never hit.
// Always inlined: left to itself the compiler calls it out of line from the
// pick's loops, which then take about a tenth longer.
[[gnu::always_inline]] inline bool rayTriangleIntersection(const zemMath::Vector3<float>& origin,
                                                           const zemMath::Vector3<float>& direction,
                                                           const zemMath::Vector3<float>& v0,
                                                           const zemMath::Vector3<float>& v1,
                                                           const zemMath::Vector3<float>& v2, bool twoSided, float& t,
                                                           float& u, float& v) {
    constexpr float RelativeEpsilon = 0x1p-23f;
    const zemMath::Vector3<float> e1 = v1 - v0;
    const zemMath::Vector3<float> e2 = v2 - v0;
    const zemMath::Vector3<float> p = cross(direction, e2);
    // det = −direction · (e1 × e2): positive when the ray meets the front.
    const float det = dot(e1, p);
    if (det == 0.0f) return false;
    if (!twoSided && det < 0.0f) return false;
    const float inverse = 1.0f / det;
    const zemMath::Vector3<float> s = origin - v0;
    const float uu = dot(s, p) * inverse;
    if (uu < 0.0f || uu > 1.0f) return false;
    const zemMath::Vector3<float> q = cross(s, e1);
    const float vv = dot(direction, q) * inverse;
    if (vv < 0.0f || uu + vv > 1.0f) return false;
    const float tt = dot(e2, q) * inverse;
    if (!(tt >= 0.0f)) return false;
    // Most rays miss most triangles: the square roots of the plane test
    // come last, once the cheap tests have passed.
    const float scale = length(direction) * length(cross(e1, e2));
    if (!(std::abs(det) > RelativeEpsilon * scale)) return false;
    t = tt;
    u = uu;
    v = vv;
    return true;
}

// The polygon in which the plane through point with the given normal cuts
// the box, its corners in order around the polygon (counter-clockwise seen
// from the side the normal points to); empty when the plane misses the box,
// only touches it at a corner or an edge, or the normal is zero. A plane
// that holds a face of the box gives that face.
zemCore::cArray<zemMath::Vector3<float>> intersectPlaneBox(const zemMath::Vector3<float>& normal,
                                                           const zemMath::Vector3<float>& point,
                                                           const zemMath::Vector3<float>& boxMinimum,
                                                           const zemMath::Vector3<float>& boxMaximum);

}  // namespace ulkGeometry
