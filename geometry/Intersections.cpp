/*
 * Solves lines against planes and spheres for their parameter t, and cuts a box with a plane into
 * a polygon. The functions share no state. The box cut runs in stages: find the side of the plane
 * on which each corner lies, gather the corners on it and the edge crossings, merge near
 * duplicates, then sort what is left by angle around its mean.
 */
#include "geometry/Intersections.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ulkGeometry {

using zemMath::Vector3;

namespace {

constexpr float RelativeEpsilon = 0x1p-23f;

}  // namespace

bool intersectSegmentPlane(const Vector3<float>& start, const Vector3<float>& end, const Vector3<float>& normal,
                           float distance, float& t) {
    // For normal (0, 0, 1), distance 5 and a segment from z = 2 to z = 4 this is 2, and t = 3 / 2
    // lies past the end.
    const float denominator = dot(normal, end - start);
    if (denominator != 0.0f) {
        t = (distance - dot(normal, start)) / denominator;
        return true;
    }
    // Parallel: only a segment in the plane meets it, everywhere at once.
    const float offset = dot(normal, start);
    // With both values zero the tolerance is zero too, so the comparison has to include equality.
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
    // From x = −3 to −1 against a unit sphere at the origin: a = 4, b = −12, c = 8, discriminant
    // 16, so t = 1 and 2.
    const float discriminant = b * b - 4.0f * a * c;
    // Written as a negation so that a NaN is refused as well.
    if (!(discriminant >= 0.0f)) return false;
    const float root = std::sqrt(discriminant);
    tNear = (-b - root) / (2.0f * a);
    tFar = (-b + root) / (2.0f * a);
    return true;
}

zemCore::cArray<Vector3<float>> intersectPlaneBox(const Vector3<float>& normal, const Vector3<float>& point,
                                                  const Vector3<float>& boxMinimum,
                                                  const Vector3<float>& boxMaximum) {
    zemCore::cArray<Vector3<float>> polygon;
    // A zero normal would put all eight corners on the plane.
    if (normal == Vector3<float>()) return polygon;

    Vector3<float> corners[8];
    float side[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the larger x, y and z: corner 5 has maximum x, minimum y,
        // maximum z.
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
            // Setting a clear bit walks an edge from its lower corner, so each of the twelve edges
            // comes once.
            const int j = i | bit;
            if (j == i) continue;
            if ((side[i] < 0.0f && side[j] > 0.0f) || (side[i] > 0.0f && side[j] < 0.0f)) {
                // The signs differ strictly, so the divisor is not zero: sides −1 and 3 give f =
                // 0.25.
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
    // The helper axis must not be nearly parallel to n, or the cross product would be too short to
    // normalize well.
    Vector3<float> axisU = std::abs(n.x) < 0.9f ? cross(n, Vector3<float>(1, 0, 0)) : cross(n, Vector3<float>(0, 1, 0));
    axisU.normalize();
    // U, V and n are right-handed, so rising angles run counter-clockwise seen from the normal's
    // side.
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
