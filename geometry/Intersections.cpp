#include "geometry/Intersections.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ulkGeometry {

using zemMath::Vector3;

namespace {

constexpr float RelativeEpsilon = 0x1p-23f;
constexpr float ParallelLimit = 1.1920929e-7f;
constexpr float LargestParameter = 3.4028235e38f;

float component(const Vector3<float>& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

bool intersectSegmentPlane(const Vector3<float>& start, const Vector3<float>& end, const Vector3<float>& normal,
                           float distance, float& t) {
    const float denominator = dot(normal, end - start);
    if (denominator != 0.0f) {
        t = (distance - dot(normal, start)) / denominator;
        return true;
    }
    // Parallel: only a segment in the plane meets it, everywhere at once.
    const float offset = dot(normal, start);
    if (std::abs(offset - distance) <= RelativeEpsilon * std::max(std::abs(offset), std::abs(distance))) {
        t = 0.0f;
        return true;
    }
    t = -1.0f;
    return false;
}

bool intersectSegmentSphere(const Vector3<float>& start, const Vector3<float>& end, const Vector3<float>& centre,
                            float radius, float& tNear, float& tFar) {
    const Vector3<float> d = end - start;
    const float a = dot(d, d);
    if (a == 0.0f) return false;
    const Vector3<float> f = start - centre;
    const float b = 2.0f * dot(f, d);
    const float c = dot(f, f) - radius * radius;
    const float discriminant = b * b - 4.0f * a * c;
    if (!(discriminant >= 0.0f)) return false;
    const float root = std::sqrt(discriminant);
    tNear = (-b - root) / (2.0f * a);
    tFar = (-b + root) / (2.0f * a);
    return true;
}

bool rayBoxIntersection(const Vector3<float>& origin, const Vector3<float>& direction, const Vector3<float>& cornerA,
                        const Vector3<float>& cornerB, float& tNear, float& tFar) {
    float entry = 0.0f;
    float exit = LargestParameter;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = component(origin, axis);
        const float d = component(direction, axis);
        const float low = std::min(component(cornerA, axis), component(cornerB, axis));
        const float high = std::max(component(cornerA, axis), component(cornerB, axis));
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

bool rayTriangleIntersection(const Vector3<float>& origin, const Vector3<float>& direction, const Vector3<float>& v0,
                             const Vector3<float>& v1, const Vector3<float>& v2, bool twoSided, float& t, float& u,
                             float& v) {
    const Vector3<float> e1 = v1 - v0;
    const Vector3<float> e2 = v2 - v0;
    const Vector3<float> p = cross(direction, e2);
    // det = −direction · (e1 × e2): positive when the ray meets the front.
    const float det = dot(e1, p);
    const float scale = length(direction) * length(cross(e1, e2));
    if (!(std::abs(det) > RelativeEpsilon * scale)) return false;
    if (!twoSided && det < 0.0f) return false;
    const float inverse = 1.0f / det;
    const Vector3<float> s = origin - v0;
    const float uu = dot(s, p) * inverse;
    if (uu < 0.0f || uu > 1.0f) return false;
    const Vector3<float> q = cross(s, e1);
    const float vv = dot(direction, q) * inverse;
    if (vv < 0.0f || uu + vv > 1.0f) return false;
    const float tt = dot(e2, q) * inverse;
    if (!(tt >= 0.0f)) return false;
    t = tt;
    u = uu;
    v = vv;
    return true;
}

zemCore::cArray<Vector3<float>> intersectPlaneBox(const Vector3<float>& normal, const Vector3<float>& point,
                                                  const Vector3<float>& boxMinimum,
                                                  const Vector3<float>& boxMaximum) {
    zemCore::cArray<Vector3<float>> polygon;
    if (normal == Vector3<float>()) return polygon;

    Vector3<float> corners[8];
    float side[8];
    for (int i = 0; i < 8; ++i) {
        corners[i] = {(i & 1) ? boxMaximum.x : boxMinimum.x, (i & 2) ? boxMaximum.y : boxMinimum.y,
                      (i & 4) ? boxMaximum.z : boxMinimum.z};
        side[i] = dot(normal, corners[i] - point);
    }

    // The corners on the plane and the crossings of the edges through it.
    std::vector<Vector3<float>> points;
    for (int i = 0; i < 8; ++i)
        if (side[i] == 0.0f) points.push_back(corners[i]);
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int j = i | bit;
            if (j == i) continue;
            if ((side[i] < 0.0f && side[j] > 0.0f) || (side[i] > 0.0f && side[j] < 0.0f)) {
                const float f = side[i] / (side[i] - side[j]);
                points.push_back(corners[i] + f * (corners[j] - corners[i]));
            }
        }

    // Crossings next to a corner that lies on the plane land on it again.
    const float size = length(boxMaximum - boxMinimum);
    const float merge = 1e-6f * (size > 0.0f ? size : 1.0f);
    std::vector<Vector3<float>> distinct;
    for (const Vector3<float>& p : points) {
        const bool known = std::any_of(distinct.begin(), distinct.end(),
                                       [&](const Vector3<float>& q) { return length(p - q) <= merge; });
        if (!known) distinct.push_back(p);
    }
    if (distinct.size() < 3) return polygon;

    Vector3<float> centre;
    for (const Vector3<float>& p : distinct) centre += p;
    centre = centre * (1.0f / static_cast<float>(distinct.size()));
    const Vector3<float> n = normal.normalized();
    Vector3<float> axisU = std::abs(n.x) < 0.9f ? cross(n, Vector3<float>(1, 0, 0)) : cross(n, Vector3<float>(0, 1, 0));
    axisU.normalize();
    const Vector3<float> axisV = cross(n, axisU);
    std::vector<std::pair<float, Vector3<float>>> ordered;
    for (const Vector3<float>& p : distinct)
        ordered.emplace_back(std::atan2(dot(p - centre, axisV), dot(p - centre, axisU)), p);
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    polygon.reserve(ordered.size());
    for (const auto& [angle, p] : ordered) polygon.append(p);
    return polygon;
}

}  // namespace ulkGeometry
