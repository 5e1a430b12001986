#include "geometry/cAABBPartitionedSet.h"

#include "geometry/Intersections.h"

#include <vector>

namespace ulkGeometry {

using zemMath::Vector3;

namespace {

// The partitions still to visit, last in first out.
class cAABBPartitionedPendingStack {
public:
    void push(std::uint64_t index) {
        if (mCount < kInline) {
            mInline[mCount++] = index;
            return;
        }
        mOverflow.push_back(index);
    }
    std::uint64_t pop() {
        if (!mOverflow.empty()) {
            const std::uint64_t index = mOverflow.back();
            mOverflow.pop_back();
            return index;
        }
        return mInline[--mCount];
    }
    bool empty() const { return mCount == 0 && mOverflow.empty(); }

private:
    static constexpr std::size_t kInline = 64;
    std::uint64_t mInline[kInline];
    std::size_t mCount = 0;
    std::vector<std::uint64_t> mOverflow;
};

}  // namespace

bool cAABBPartitionedSet::isObjectVisible(std::uint64_t objectIndex) const {
    const sPartitionedObject& record = mObjects.at(objectIndex);
    return record.object && record.object->isVisible();
}

std::int32_t cAABBPartitionedSet::nearestTriangle(std::uint64_t objectIndex,
                                                  const zemCore::cArray<std::uint32_t>& triangles,
                                                  const Vector3<float>& origin, const Vector3<float>& endPoint,
                                                  float& distance) const {
    const sPartitionedObject& record = mObjects.at(objectIndex);
    if (!record.object) return -1;
    const cTriangleMesh& mesh = *record.object;
    const Vector3<float> direction = endPoint - origin;
    const float scale = length(direction);
    if (scale == 0.0f) return -1;
    // Plain pointers in the loop: it runs for every triangle of every leaf
    // the ray reaches, and the arrays' element access is a virtual call.
    const cTriangleSimplex* const meshTriangles = mesh.triangles().data();
    const std::uint64_t meshTriangleCount = mesh.triangles().count();
    const Vector3<float>* const vertices = mesh.vertices().data();
    const std::uint64_t vertexCount = mesh.vertices().count();
    const std::uint32_t* const listed = triangles.data();
    std::int32_t nearest = -1;
    for (std::uint64_t i = 0; i < triangles.count(); ++i) {
        const std::uint32_t index = listed[i];
        if (index >= meshTriangleCount) zemCore::detail::throwIndexOutsideArrayBounds();
        const cTriangleSimplex& t = meshTriangles[index];
        if (t.isDeleted()) continue;
        if (t.index[0] >= vertexCount || t.index[1] >= vertexCount || t.index[2] >= vertexCount)
            zemCore::detail::throwIndexOutsideArrayBounds();
        float along = 0, u = 0, v = 0;
        if (!rayTriangleIntersection(origin, direction, vertices[t.index[0]], vertices[t.index[1]],
                                     vertices[t.index[2]], true, along, u, v))
            continue;
        const float d = along * scale;
        if (d < distance) {
            distance = d;
            nearest = static_cast<std::int32_t>(index);
        }
    }
    return nearest;
}

template <typename Visit>
void cAABBPartitionedSet::forEachReachedLeaf(const Vector3<float>& origin, const Vector3<float>& direction,
                                             std::uint64_t start, Visit&& visit, const float* within) const {
    const float scale = within ? length(direction) : 0.0f;
    // An explicit stack: a tree read from a cache may be deeper than the
    // call stack allows. It starts on the call stack, since every pick runs
    // through here, and moves to the heap only for such a deep tree.
    cAABBPartitionedPendingStack pending;
    pending.push(start);
    while (!pending.empty()) {
        const std::uint64_t index = pending.pop();
        const sPartition& p = mPartitions.at(index);
        float tNear = 0, tFar = 0;
        if (!rayBoxIntersection(origin, direction, p.box.minimum, p.box.maximum, tNear, tFar)) continue;
        // Nothing in a box that begins beyond the nearest hit so far can
        // beat it; the margin keeps a triangle on the box's face whose
        // distance rounds below the box's.
        if (within && tNear * scale > *within * (1.0f + 1e-5f) + 1e-6f) continue;
        if (p.firstChild < 0) {
            visit(p);
            continue;
        }
        if (p.data.count() == 1 && !isObjectVisible(p.data.at(0).objectIndex)) continue;
        pending.push(static_cast<std::uint64_t>(p.secondChild));
        pending.push(static_cast<std::uint64_t>(p.firstChild));
    }
}

void cAABBPartitionedSet::collectRayCandidates(const Vector3<float>& origin, const Vector3<float>& direction,
                                               zemCore::cArray<sPartitionData>& candidates,
                                               std::uint64_t partitionIndex) const {
    forEachReachedLeaf(origin, direction, partitionIndex, [&](const sPartition& leaf) {
        for (std::uint64_t i = 0; i < leaf.data.count(); ++i) candidates.append(leaf.data.at(i));
    });
}

std::int32_t cAABBPartitionedSet::findNearestAlongRay(const Vector3<float>& origin, const Vector3<float>& direction,
                                                      std::int32_t& triangle, float& distance,
                                                      std::uint64_t startPartition) const {
    distance = NoHitDistance;
    triangle = -1;
    std::int32_t nearestObject = -1;
    const Vector3<float> endPoint = origin + direction;
    forEachReachedLeaf(origin, direction, startPartition, [&](const sPartition& leaf) {
        for (std::uint64_t i = 0; i < leaf.data.count(); ++i) {
            const sPartitionData& entry = *leaf.data.elementAt(i);
            if (!isObjectVisible(entry.objectIndex)) continue;
            float local = NoHitDistance;
            const std::int32_t hit = nearestTriangle(entry.objectIndex, entry.triangles, origin, endPoint, local);
            if (hit >= 0 && local < distance) {
                distance = local;
                triangle = hit;
                nearestObject = static_cast<std::int32_t>(entry.objectIndex);
            }
        }
    }, &distance);
    return nearestObject;
}

}  // namespace ulkGeometry
