#pragma once

#include "core/math/Vector3.h"
#include "core/cArray.h"

namespace ulkGeometry {

// Intersection tests of segments and rays with planes, spheres, boxes and
// triangles. Pure functions, any thread. Parameters t are along the given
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
bool rayBoxIntersection(const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& direction,
                        const zemMath::Vector3<float>& cornerA, const zemMath::Vector3<float>& cornerB, float& tNear,
                        float& tFar);

// The ray against the triangle (v0, v1, v2): true with t ≥ 0 and the
// barycentric weights u of v1 and v2 of v2 (v0 has 1 − u − v), edges and
// corners included. The front is the side from which the corners run
// counter-clockwise; with twoSided false a ray that meets the back is
// refused. A ray within 2^-23 (relative) of the triangle's plane, and a
// degenerate triangle, never hit.
bool rayTriangleIntersection(const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& direction,
                             const zemMath::Vector3<float>& v0, const zemMath::Vector3<float>& v1,
                             const zemMath::Vector3<float>& v2, bool twoSided, float& t, float& u, float& v);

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
