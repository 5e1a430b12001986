#include "geometry/cTriangleMeshBase.h"

#include <algorithm>

namespace ulkGeometry {

using zemMath::Vector3;

Vector3<float> cTriangleMeshBase::triangleNormal(std::uint32_t i, bool normalize) const {
    const cTriangleSimplex& t = mTriangles.at(i);
    if (t.isDeleted()) return {};
    const Vector3<float>& a = mVertices.at(t.index[0]);
    const Vector3<float>& b = mVertices.at(t.index[1]);
    const Vector3<float>& c = mVertices.at(t.index[2]);
    Vector3<float> normal = cross(b - a, c - a);
    if (normalize) normal.normalize();
    return normal;
}

zemMath::cBoundingBox<float> cTriangleMeshBase::computeBounds() const {
    if (mVertices.count() == 0) return {};
    zemMath::cBoundingBox<float> box(mVertices.at(0), mVertices.at(0));
    for (std::uint64_t i = 1; i < mVertices.count(); ++i) {
        const Vector3<float>& v = *mVertices.elementAt(i);
        box.minimum = {std::min(box.minimum.x, v.x), std::min(box.minimum.y, v.y), std::min(box.minimum.z, v.z)};
        box.maximum = {std::max(box.maximum.x, v.x), std::max(box.maximum.y, v.y), std::max(box.maximum.z, v.z)};
    }
    return box;
}

}  // namespace ulkGeometry
