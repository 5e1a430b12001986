#pragma once

#include "geometry/cTriangleMesh.h"

#include "core/math/Vector3.h"
#include "core/cArray.h"
#include "core/math/cBoundingBox.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ulkGeometry {

// The triangles of one object inside one partition.
struct sPartitionData {
    std::uint32_t objectIndex = 0;
    // Indices into the object's triangles; empty in inner partitions, which
    // only name the objects below them (the leaves list every triangle once).
    zemCore::cArray<std::uint32_t> triangles;
};

// A node of the partition tree: its box holds every triangle listed below it.
struct sPartition {
    zemMath::cBoundingBox<float> box;
    zemCore::cArray<sPartitionData> data;
    std::int32_t firstChild = -1;  // -1: a leaf
    std::int32_t secondChild = -1;
};

// An object of the set: its mesh and the partition below which only that
// object's triangles are partitioned.
struct sPartitionedObject {
    std::int32_t rootPartition = -1;
    std::shared_ptr<const cTriangleMesh> object;
};

// Triangle meshes sorted into a tree of axis-aligned boxes, for ray queries
// over many meshes at once. The tree is stored in an array with the root at
// 0. Its upper part splits the objects until each has a partition of its
// own (the object's root partition); below that, an object's triangles are
// split until a leaf holds no more than the split threshold. So a query may
// start at an object's root partition and test only that object, in its own
// coordinates.
//
// The set only reads its meshes and their visible flags: a mesh whose flag
// is off is passed over. Made by cPartitionedMeshSet; after that read-only,
// so any number of threads may query it while nobody changes the meshes or
// their flags. findNearestAlongRay goes through an index of each leaf
// entry's triangles in groups that lie near each other (prepareRayQueries,
// or the maker's cache through adoptRayQueries) and gives the answers of
// testing every listed triangle. Every access by an
// index outside the partitions or the objects throws cExceptionBase "Index
// outside of array bounds".
class cAABBPartitionedSet {
public:
    static constexpr float NoHitDistance = 3.4028235e38f;

    virtual ~cAABBPartitionedSet() = default;

    std::uint64_t partitionCount() const { return mPartitions.count(); }
    const sPartition& partition(std::uint64_t index) const { return mPartitions.at(index); }
    std::uint64_t objectCount() const { return mObjects.count(); }
    const sPartitionedObject& object(std::uint64_t index) const { return mObjects.at(index); }

    bool isObjectVisible(std::uint64_t objectIndex) const;

    // The listed triangle of the object that the ray from origin towards
    // endPoint meets nearest, both sides counting, when its distance from
    // the origin is below `distance`, which is then lowered to it; else -1.
    // Deleted triangles are passed over; the first of equally near ones wins.
    std::int32_t nearestTriangle(std::uint64_t objectIndex, const zemCore::cArray<std::uint32_t>& triangles,
                                 const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& endPoint,
                                 float& distance) const;

    // Appends copies of the data of every leaf whose box the ray (parameter
    // 0 to unbounded) meets, depth first, first child first, starting at the
    // given partition; stops at an inner partition that holds only one
    // object when that object is hidden.
    void collectRayCandidates(const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& direction,
                              zemCore::cArray<sPartitionData>& candidates, std::uint64_t partitionIndex) const;

    // The nearest triangle of a visible object that the ray from origin
    // along direction meets, over the candidates of the start partition in
    // their order: the object index (-1 when none), with the triangle (-1)
    // and the distance from origin (NoHitDistance). Ties keep the earlier
    // candidate.
    std::int32_t findNearestAlongRay(const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& direction,
                                     std::int32_t& triangle, float& distance,
                                     std::uint64_t startPartition = 0) const;

protected:
    // Up to GroupSize triangles of one leaf entry that lie near each other,
    // with a box padded beyond their corners: a ray that misses the box
    // cannot hit them, whatever the rounding of the triangle test.
    static constexpr std::uint32_t GroupSize = 8;
    struct sTriangleGroupBox {
        float minimum[3];
        float maximum[3];
    };

    cAABBPartitionedSet() = default;

    // Indexes the leaves' triangles for findNearestAlongRay; the maker calls
    // it once the partitions are final, before any query, sharing the leaves
    // out among that many threads (the calling one among them). Throws
    // cExceptionBase "Index outside of array bounds" for a listed triangle
    // or corner the mesh does not have.
    void prepareRayQueries(std::uint32_t workers);
    // Takes the index that prepareRayQueries made for the same partitions
    // (groupSlots and groupBoxes, as a cache stored them) instead of making
    // it, checking the leaves on the way: the slots, leaf entry by leaf
    // entry, must order each entry's list; every listed triangle must be a
    // live one of its mesh, with corners the mesh has, inside its leaf's
    // box; and each group box must hold what the builder's would. False,
    // with the index to be made again, for anything else. The leaves are
    // checked on that many threads, as prepareRayQueries makes them; the
    // maker's own tasks 0 to alongsideTasks - 1 (its checks of the cache),
    // where given, run on the same threads first, one at a time, so that
    // one team of threads serves both.
    [[nodiscard]] bool adoptRayQueries(std::vector<std::uint32_t> slots, std::vector<sTriangleGroupBox> boxes,
                                       std::uint32_t workers, std::size_t alongsideTasks = 0,
                                       const std::function<void(std::size_t)>& alongside = {});
    // Per listed triangle, entry by entry: its position in the entry's list,
    // in the order of the groups; and the groups' boxes in the same order.
    const std::vector<std::uint32_t>& groupSlots() const { return mSlots; }
    const std::vector<sTriangleGroupBox>& groupBoxes() const { return mGroupBoxes; }

    // Calls visit(index, partition) for each leaf the ray reaches, in
    // candidate order. With within, boxes that begin beyond that distance from the
    // origin (read before each box) are passed over.
    template <typename Visit>
    void forEachReachedLeaf(const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& direction,
                            std::uint64_t start, Visit&& visit, const float* within = nullptr) const;

    zemCore::cArray<sPartition> mPartitions;
    zemCore::cArray<sPartitionedObject> mObjects;

private:
    // Where a leaf entry's groups and slots begin; its groups cover its
    // slots GroupSize at a time, the last one taking the rest.
    struct sEntryGroups {
        std::uint64_t firstGroup = 0;
        std::uint64_t firstSlot = 0;
    };
    struct sRay;

    // The nearest hit among the entry's listed triangles below `distance`,
    // as nearestTriangle gives it, passing over groups the ray misses or
    // that begin beyond `distance`.
    std::int32_t nearestGroupedTriangle(const sRay& ray, const sPartitionData& entry, const sEntryGroups& groups,
                                        float& distance) const;
    // Fills mFirstEntryOf and mEntryGroups from the leaves' lists and sizes
    // mSlots to match; answers the number of groups.
    std::uint64_t indexLeafEntries();
    // The padded box of the live triangles at these slots of the entry; the
    // infinite box when none is live.
    static sTriangleGroupBox paddedGroupBox(const cTriangleMesh& mesh, const sPartitionData& entry,
                                            const std::uint32_t* slots, std::size_t count);
    // The box of corners from low to high (none when not any) padded as the
    // pick needs it.
    static sTriangleGroupBox paddedBox(const zemMath::Vector3<float>& low, const zemMath::Vector3<float>& high,
                                       bool any);

    // Indexed by partition: a leaf's first record in mEntryGroups, one
    // record per entry. About 7 bytes per listed triangle in all.
    std::vector<std::uint64_t> mFirstEntryOf;
    std::vector<sEntryGroups> mEntryGroups;
    std::vector<sTriangleGroupBox> mGroupBoxes;
    // Per listed triangle, entry by entry: its position in the entry's list,
    // in the order of the groups.
    std::vector<std::uint32_t> mSlots;
};

}  // namespace ulkGeometry
