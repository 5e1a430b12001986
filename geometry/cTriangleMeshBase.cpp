#include "geometry/cTriangleMeshBase.h"

#include "geometry/VertexCacheOrder.h"
#include "geometry/detail/sBoxUnion.h"

#include <algorithm>
#include <utility>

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

void cTriangleMeshBase::prepareVertexCacheOrder() {
    mPreparedOrder = sPreparedOrder{vertexCacheOrder(mTriangles, vertexCount()), mTriangleRevision,
                                    mTriangles.count(), mVertices.count()};
}

std::optional<std::vector<std::uint32_t>> cTriangleMeshBase::takeVertexCacheOrder() {
    std::optional<sPreparedOrder> prepared = std::exchange(mPreparedOrder, std::nullopt);
    if (!prepared || prepared->triangleRevision != mTriangleRevision || prepared->triangleCount != mTriangles.count() ||
        prepared->vertexCount != mVertices.count())
        return std::nullopt;
    return std::move(prepared->order);
}

zemMath::cBoundingBox<float> cTriangleMeshBase::computeBounds() const {
    detail::sBoxUnion bounds;
    for (std::uint64_t i = 0; i < mVertices.count(); ++i)
        bounds.add(*mVertices.elementAt(i));
    return bounds.box;
}

}  // namespace ulkGeometry
