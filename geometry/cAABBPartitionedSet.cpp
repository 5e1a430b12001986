#include "geometry/cAABBPartitionedSet.h"

#include "geometry/Intersections.h"

#include "core/threads/cPartitionedRunnable.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <functional>
#include <limits>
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

// Four floats in one register, for the slab divisions below.
using AABBPartitionedLanes = float __attribute__((vector_size(16)));

// rayBoxIntersection with what depends only on the ray worked out once: the
// same operations on the same values, so the same boxes pass with the same
// entry parameter. The six slab divisions run as two of four lanes (the last
// lane a dummy); an axis the ray runs parallel to divides too, and its
// quotients are then passed over.
class cAABBPartitionedBoxRay {
public:
    cAABBPartitionedBoxRay(const Vector3<float>& origin, const Vector3<float>& direction)
        : mOrigin{origin.x, origin.y, origin.z, 0.0f}, mDirection{direction.x, direction.y, direction.z, 1.0f} {
        constexpr float ParallelLimit = 1.1920929e-7f;
        for (int axis = 0; axis < 3; ++axis) mParallel[axis] = std::abs(mDirection[axis]) < ParallelLimit;
    }

    [[gnu::always_inline]] bool meets(const zemMath::cBoundingBox<float>& box, float& tNear) const {
        constexpr float LargestParameter = 3.4028235e38f;
        const AABBPartitionedLanes a = {box.minimum.x, box.minimum.y, box.minimum.z, 0.0f};
        const AABBPartitionedLanes b = {box.maximum.x, box.maximum.y, box.maximum.z, 0.0f};
        // std::min and std::max lane by lane: the second only when it is
        // smaller (larger).
        const AABBPartitionedLanes low = b < a ? b : a;
        const AABBPartitionedLanes high = a < b ? b : a;
        const AABBPartitionedLanes t1 = (low - mOrigin) / mDirection;
        const AABBPartitionedLanes t2 = (high - mOrigin) / mDirection;
        float entry = 0.0f;
        float exit = LargestParameter;
        for (int axis = 0; axis < 3; ++axis) {
            if (mParallel[axis]) {
                if (mOrigin[axis] < low[axis] || mOrigin[axis] > high[axis]) return false;
                continue;
            }
            float near = t1[axis];
            float far = t2[axis];
            if (near > far) std::swap(near, far);
            entry = std::max(entry, near);
            exit = std::min(exit, far);
        }
        if (exit < entry) return false;
        tNear = entry;
        return true;
    }

private:
    AABBPartitionedLanes mOrigin;
    AABBPartitionedLanes mDirection;
    bool mParallel[3];
};

// A listed triangle while its entry is sorted into groups.
struct sAABBPartitionedGroupItem {
    std::uint32_t position;  // in the entry's list
    float centre[3];         // by axis, for the sort's comparisons
    bool live;
};

float aabbPartitionedAxis(const Vector3<float>& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Orders items[begin, end) so that runs of GroupSize lie near each other:
// halves at the median of the centres along their widest axis, the first
// half a whole number of groups so that only the last group is short.
void aabbPartitionedSortIntoGroups(std::vector<sAABBPartitionedGroupItem>& items, std::size_t begin,
                                   std::size_t end, std::size_t groupSize) {
    const std::size_t count = end - begin;
    if (count <= groupSize) return;
    float low[3], high[3];
    for (int axis = 0; axis < 3; ++axis) low[axis] = high[axis] = items[begin].centre[axis];
    for (std::size_t i = begin + 1; i < end; ++i)
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], items[i].centre[axis]);
            high[axis] = std::max(high[axis], items[i].centre[axis]);
        }
    const float size[3] = {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
    const int axis = size[0] >= size[1] && size[0] >= size[2] ? 0 : size[1] >= size[2] ? 1 : 2;
    const std::size_t middle = begin + (count / 2 + groupSize - 1) / groupSize * groupSize;
    std::nth_element(items.begin() + static_cast<std::ptrdiff_t>(begin),
                     items.begin() + static_cast<std::ptrdiff_t>(middle),
                     items.begin() + static_cast<std::ptrdiff_t>(end),
                     [axis](const sAABBPartitionedGroupItem& a, const sAABBPartitionedGroupItem& b) {
                         const float ca = a.centre[axis], cb = b.centre[axis];
                         return ca < cb || (ca == cb && a.position < b.position);
                     });
    aabbPartitionedSortIntoGroups(items, begin, middle, groupSize);
    aabbPartitionedSortIntoGroups(items, middle, end, groupSize);
}

// The listed triangle of a mesh, or nullptr when it is deleted; throws for a
// triangle or a corner the mesh does not have.
inline const cTriangleSimplex* liveListedTriangle(const cTriangleSimplex* triangles, std::uint64_t triangleCount,
                                                  std::uint64_t vertexCount, std::uint32_t index) {
    if (index >= triangleCount) zemCore::detail::throwIndexOutsideArrayBounds();
    const cTriangleSimplex& t = triangles[index];
    if (t.isDeleted()) return nullptr;
    if (t.index[0] >= vertexCount || t.index[1] >= vertexCount || t.index[2] >= vertexCount)
        zemCore::detail::throwIndexOutsideArrayBounds();
    return &t;
}

}  // namespace

// The ray as the triangle tests see it, with what the group boxes need.
struct cAABBPartitionedSet::sRay {
    Vector3<float> origin;
    // endPoint − origin, not the given direction: nearestTriangle tests
    // along this one, and the answers must be the same bits.
    Vector3<float> direction;
    float scale = 0.0f;
    float start[3]{};
    float inverse[3]{};
    // An axis along which the ray moves too little for its inverse to be
    // finite: the origin must lie in the box's slab.
    bool parallel[3]{};
};

std::uint64_t cAABBPartitionedSet::indexLeafEntries() {
    mFirstEntryOf.assign(mPartitions.count(), 0);
    mEntryGroups.clear();
    std::uint64_t groups = 0;
    std::uint64_t slots = 0;
    for (std::uint64_t p = 0; p < mPartitions.count(); ++p) {
        const sPartition& partition = *mPartitions.elementAt(p);
        mFirstEntryOf[p] = mEntryGroups.size();
        if (partition.firstChild >= 0) continue;
        for (std::uint64_t k = 0; k < partition.data.count(); ++k) {
            const sPartitionData& entry = *partition.data.elementAt(k);
            mEntryGroups.push_back({groups, slots});
            const std::uint64_t count = entry.triangles.count();
            // An object without a mesh is never visible, so never queried.
            if (count == 0 || !mObjects.at(entry.objectIndex).object) continue;
            slots += count;
            groups += (count + GroupSize - 1) / GroupSize;
        }
    }
    mSlots.resize(slots);
    return groups;
}

namespace {

// The box of some triangles' corners, empty (inverted) when none is added.
struct sAABBPartitionedCornerBox {
    Vector3<float> low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::infinity()};
    Vector3<float> high{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()};
    bool any = false;

    void add(const Vector3<float>& v) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
        any = true;
    }
};

}  // namespace

cAABBPartitionedSet::sTriangleGroupBox cAABBPartitionedSet::paddedBox(const Vector3<float>& low,
                                                                     const Vector3<float>& high, bool any) {
    constexpr float Infinite = std::numeric_limits<float>::infinity();
    if (!any) return {{-Infinite, -Infinite, -Infinite}, {Infinite, Infinite, Infinite}};
    // The triangle test rounds: it may meet a triangle a little outside its
    // corners' box. The padding, relative to the coordinates, lies far above
    // that rounding and far below the size of a group.
    const float largest = std::max({std::abs(low.x), std::abs(low.y), std::abs(low.z), std::abs(high.x),
                                    std::abs(high.y), std::abs(high.z)});
    const float padding = 0x1p-16f * largest;
    return {{low.x - padding, low.y - padding, low.z - padding}, {high.x + padding, high.y + padding, high.z + padding}};
}

cAABBPartitionedSet::sTriangleGroupBox cAABBPartitionedSet::paddedGroupBox(const cTriangleMesh& mesh,
                                                                          const sPartitionData& entry,
                                                                          const std::uint32_t* slots,
                                                                          std::size_t count) {
    const cTriangleSimplex* const triangles = mesh.triangles().data();
    const Vector3<float>* const vertices = mesh.vertices().data();
    sAABBPartitionedCornerBox corners;
    for (std::size_t i = 0; i < count; ++i)
        if (const cTriangleSimplex* t = liveListedTriangle(triangles, mesh.triangles().count(),
                                                           mesh.vertices().count(), entry.triangles.data()[slots[i]]))
            for (const std::uint32_t corner : t->index) corners.add(vertices[corner]);
    return paddedBox(corners.low, corners.high, corners.any);
}

namespace {

// Chunks of leaves large enough that taking one costs nothing beside
// preparing or checking it.
constexpr std::size_t LeavesPerChunk = 64;

// Runs a function over chunks of a range on the workers, each taking the
// next chunk as it finishes one: leaves differ in size, so a fixed share
// each would leave workers idle. Single tasks, where given, are taken one
// at a time before the chunks.
class cChunkRunnable : public zemCore::cPartitionedRunnable {
public:
    cChunkRunnable(std::uint32_t workers, std::size_t count, std::size_t chunk,
                   const std::function<void(std::size_t, std::size_t)>& work, std::size_t singles = 0,
                   const std::function<void(std::size_t)>* single = nullptr)
        : cPartitionedRunnable(workers, zemCore::cString("PartitionedSetGroups")),
          mCount(count),
          mChunk(chunk),
          mWork(work),
          mSingles(single ? singles : 0),
          mSingle(single) {}

protected:
    void prepare() override {
        mNext = 0;
        mNextSingle = 0;
    }
    void runPartition(std::uint8_t) override {
        for (std::size_t task = mNextSingle++; task < mSingles; task = mNextSingle++) (*mSingle)(task);
        for (std::size_t begin = mNext.fetch_add(mChunk); begin < mCount; begin = mNext.fetch_add(mChunk))
            mWork(begin, std::min(begin + mChunk, mCount));
    }
    void finish() override {}

private:
    std::size_t mCount;
    std::size_t mChunk;
    const std::function<void(std::size_t, std::size_t)>& mWork;
    std::size_t mSingles;
    const std::function<void(std::size_t)>* mSingle;
    std::atomic<std::size_t> mNext{0};
    std::atomic<std::size_t> mNextSingle{0};
};

}  // namespace

void cAABBPartitionedSet::prepareRayQueries(std::uint32_t workers) {
    // Each entry's groups and slots have their places from the index, so
    // the leaves can be prepared in any order and on several threads.
    mGroupBoxes.assign(indexLeafEntries(), sTriangleGroupBox{});
    std::vector<std::uint64_t> leaves;
    for (std::uint64_t p = 0; p < mPartitions.count(); ++p)
        if (mPartitions.elementAt(p)->firstChild < 0) leaves.push_back(p);
    const std::function<void(std::size_t, std::size_t)> prepareLeaves = [this, &leaves](std::size_t first,
                                                                                        std::size_t last) {
        std::vector<sAABBPartitionedGroupItem> items;
        for (std::size_t l = first; l < last; ++l) {
            const std::uint64_t p = leaves[l];
            const sPartition& partition = *mPartitions.elementAt(p);
            for (std::uint64_t k = 0; k < partition.data.count(); ++k) {
                const sPartitionData& entry = *partition.data.elementAt(k);
                const std::uint64_t count = entry.triangles.count();
                const sPartitionedObject& record = *mObjects.elementAt(entry.objectIndex);
                if (count == 0 || !record.object) continue;
                const sEntryGroups& place = mEntryGroups[mFirstEntryOf[p] + k];
                std::uint32_t* const slot = mSlots.data() + place.firstSlot;
                sTriangleGroupBox* box = mGroupBoxes.data() + place.firstGroup;
                const cTriangleMesh& mesh = *record.object;
                const cTriangleSimplex* const triangles = mesh.triangles().data();
                const Vector3<float>* const vertices = mesh.vertices().data();
                items.clear();
                for (std::uint64_t i = 0; i < count; ++i) {
                    const cTriangleSimplex* t = liveListedTriangle(triangles, mesh.triangles().count(),
                                                                   mesh.vertices().count(), entry.triangles.data()[i]);
                    sAABBPartitionedGroupItem item{static_cast<std::uint32_t>(i), {0.0f, 0.0f, 0.0f}, t != nullptr};
                    if (t) {
                        const Vector3<float> centre =
                            (vertices[t->index[0]] + vertices[t->index[1]] + vertices[t->index[2]]) * (1.0f / 3.0f);
                        for (int axis = 0; axis < 3; ++axis) item.centre[axis] = aabbPartitionedAxis(centre, axis);
                    }
                    items.push_back(item);
                }
                aabbPartitionedSortIntoGroups(items, 0, items.size(), GroupSize);
                for (std::size_t begin = 0; begin < items.size(); begin += GroupSize) {
                    const std::size_t end = std::min<std::size_t>(begin + GroupSize, items.size());
                    for (std::size_t i = begin; i < end; ++i) slot[i] = items[i].position;
                    *box++ = paddedGroupBox(mesh, entry, slot + begin, end - begin);
                }
            }
        }
    };
    if (workers <= 1 || leaves.size() < 4 * LeavesPerChunk) {
        prepareLeaves(0, leaves.size());
        return;
    }
    cChunkRunnable runnable(workers, leaves.size(), LeavesPerChunk, prepareLeaves);
    runnable.run();
}

bool cAABBPartitionedSet::adoptRayQueries(std::vector<std::uint32_t> slots, std::vector<sTriangleGroupBox> boxes,
                                          std::uint32_t workers, std::size_t alongsideTasks,
                                          const std::function<void(std::size_t)>& alongside) {
    const std::uint64_t groups = indexLeafEntries();
    if (slots.size() != mSlots.size() || boxes.size() != groups) return false;
    std::vector<std::uint64_t> leaves;
    for (std::uint64_t p = 0; p < mPartitions.count(); ++p)
        if (mPartitions.elementAt(p)->firstChild < 0) leaves.push_back(p);
    std::atomic<bool> refused{false};
    const std::function<void(std::size_t, std::size_t)> checkLeaves = [&](std::size_t first, std::size_t last) {
        if (refused.load(std::memory_order_relaxed)) return;
        // Marks the positions an entry's slots name, by the entry's number,
        // so that one array serves every entry without being cleared.
        std::vector<std::uint64_t> seenBy;
        std::uint64_t entryNumber = 0;
        const auto refuse = [&refused] { refused.store(true, std::memory_order_relaxed); };
        for (std::size_t l = first; l < last; ++l) {
            const std::uint64_t p = leaves[l];
            const sPartition& partition = *mPartitions.elementAt(p);
            const zemMath::cBoundingBox<float>& leafBox = partition.box;
            for (std::uint64_t k = 0; k < partition.data.count(); ++k) {
                const sPartitionData& entry = *partition.data.elementAt(k);
                const sEntryGroups& at = mEntryGroups[mFirstEntryOf[p] + k];
                const std::uint64_t count = entry.triangles.count();
                if (count == 0 || !mObjects.elementAt(entry.objectIndex)->object) continue;
                ++entryNumber;
                if (seenBy.size() < count) seenBy.resize(count, 0);
                const std::uint32_t* entrySlots = slots.data() + at.firstSlot;
                for (std::uint64_t i = 0; i < count; ++i) {
                    const std::uint32_t position = entrySlots[i];
                    if (position >= count || seenBy[position] == entryNumber) return refuse();
                    seenBy[position] = entryNumber;
                }
                const cTriangleMesh& mesh = *mObjects.elementAt(entry.objectIndex)->object;
                const cTriangleSimplex* const triangles = mesh.triangles().data();
                const Vector3<float>* const vertices = mesh.vertices().data();
                const std::uint64_t triangleCount = mesh.triangles().count();
                const std::uint64_t vertexCount = mesh.vertices().count();
                // A leaf's triangles lie anywhere in their mesh: ask for all
                // of them before waiting on any, so that the misses overlap
                // instead of coming one after another.
                const std::uint32_t* listed = entry.triangles.data();
                for (std::uint64_t i = 0; i < count; ++i)
                    if (listed[i] < triangleCount) __builtin_prefetch(&triangles[listed[i]]);
                // Group by group, in the order the pick reads them: each
                // listed triangle live, inside its leaf's box, and the group's
                // stored box at least the builder's (a smaller one would let a
                // ray pass by a triangle it meets).
                for (std::uint64_t begin = 0, group = at.firstGroup; begin < count; begin += GroupSize, ++group) {
                    const std::uint64_t end = std::min<std::uint64_t>(begin + GroupSize, count);
                    sAABBPartitionedCornerBox corners;
                    for (std::uint64_t i = begin; i < end; ++i) {
                        const std::uint32_t index = listed[entrySlots[i]];
                        if (index >= triangleCount) return refuse();
                        const cTriangleSimplex& t = triangles[index];
                        if (t.isDeleted()) return refuse();
                        for (const std::uint32_t corner : t.index) {
                            if (corner >= vertexCount) return refuse();
                            corners.add(vertices[corner]);
                        }
                    }
                    if (!(corners.low.x >= leafBox.minimum.x && corners.low.y >= leafBox.minimum.y &&
                          corners.low.z >= leafBox.minimum.z && corners.high.x <= leafBox.maximum.x &&
                          corners.high.y <= leafBox.maximum.y && corners.high.z <= leafBox.maximum.z))
                        return refuse();
                    const sTriangleGroupBox needed = paddedBox(corners.low, corners.high, corners.any);
                    const sTriangleGroupBox& stored = boxes[group];
                    for (int axis = 0; axis < 3; ++axis)
                        if (!(stored.minimum[axis] <= needed.minimum[axis]) ||
                            !(stored.maximum[axis] >= needed.maximum[axis]))
                            return refuse();
                }
            }
        }
    };
    if (workers <= 1 || leaves.size() < 4 * LeavesPerChunk) {
        if (alongside)
            for (std::size_t task = 0; task < alongsideTasks; ++task) alongside(task);
        checkLeaves(0, leaves.size());
    } else {
        cChunkRunnable runnable(workers, leaves.size(), LeavesPerChunk, checkLeaves, alongsideTasks,
                                alongside ? &alongside : nullptr);
        runnable.run();
    }
    if (refused.load()) return false;
    mSlots = std::move(slots);
    mGroupBoxes = std::move(boxes);
    return true;
}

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
        const cTriangleSimplex* const t = liveListedTriangle(meshTriangles, meshTriangleCount, vertexCount, index);
        if (!t) continue;
        float along = 0, u = 0, v = 0;
        if (!rayTriangleIntersection(origin, direction, vertices[t->index[0]], vertices[t->index[1]],
                                     vertices[t->index[2]], true, along, u, v))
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
    const cAABBPartitionedBoxRay ray(origin, direction);
    const sPartition* const partitions = mPartitions.data();
    const std::uint64_t partitionCount = mPartitions.count();
    // An explicit stack: a tree read from a cache may be deeper than the
    // call stack allows. It starts on the call stack, since every pick runs
    // through here, and moves to the heap only for such a deep tree.
    cAABBPartitionedPendingStack pending;
    pending.push(start);
    while (!pending.empty()) {
        const std::uint64_t index = pending.pop();
        if (index >= partitionCount) zemCore::detail::throwIndexOutsideArrayBounds();
        const sPartition& p = partitions[index];
        float tNear = 0;
        if (!ray.meets(p.box, tNear)) continue;
        // Nothing in a box that begins beyond the nearest hit so far can
        // beat it; the margin keeps a triangle on the box's face whose
        // distance rounds below the box's.
        if (within && tNear * scale > *within * (1.0f + 1e-5f) + 1e-6f) continue;
        if (p.firstChild < 0) {
            visit(index, p);
            continue;
        }
        if (p.data.count() == 1 && !isObjectVisible(p.data.data()->objectIndex)) continue;
        pending.push(static_cast<std::uint64_t>(p.secondChild));
        pending.push(static_cast<std::uint64_t>(p.firstChild));
    }
}

void cAABBPartitionedSet::collectRayCandidates(const Vector3<float>& origin, const Vector3<float>& direction,
                                               zemCore::cArray<sPartitionData>& candidates,
                                               std::uint64_t partitionIndex) const {
    forEachReachedLeaf(origin, direction, partitionIndex, [&](std::uint64_t, const sPartition& leaf) {
        for (std::uint64_t i = 0; i < leaf.data.count(); ++i) candidates.append(leaf.data.at(i));
    });
}

std::int32_t cAABBPartitionedSet::findNearestAlongRay(const Vector3<float>& origin, const Vector3<float>& direction,
                                                      std::int32_t& triangle, float& distance,
                                                      std::uint64_t startPartition) const {
    assert(mFirstEntryOf.size() == mPartitions.count() && "the maker prepares the ray queries");
    distance = NoHitDistance;
    triangle = -1;
    std::int32_t nearestObject = -1;
    sRay ray;
    ray.origin = origin;
    ray.direction = (origin + direction) - origin;
    ray.scale = length(ray.direction);
    for (int axis = 0; axis < 3; ++axis) {
        ray.start[axis] = aabbPartitionedAxis(origin, axis);
        ray.inverse[axis] = 1.0f / aabbPartitionedAxis(ray.direction, axis);
        ray.parallel[axis] = !(std::abs(ray.inverse[axis]) < std::numeric_limits<float>::infinity());
    }
    // Nothing lies along a ray of no length, as nearestTriangle answers too.
    if (ray.scale == 0.0f) return nearestObject;
    forEachReachedLeaf(origin, direction, startPartition, [&](std::uint64_t leafIndex, const sPartition& leaf) {
        const sEntryGroups* const groups = mEntryGroups.data() + mFirstEntryOf[leafIndex];
        for (std::uint64_t i = 0; i < leaf.data.count(); ++i) {
            const sPartitionData& entry = *leaf.data.elementAt(i);
            if (!isObjectVisible(entry.objectIndex)) continue;
            // Ties keep the earlier candidate: a hit replaces the nearest so
            // far only when strictly nearer, as with a fresh distance per
            // entry compared afterwards.
            const std::int32_t hit = nearestGroupedTriangle(ray, entry, groups[i], distance);
            if (hit >= 0) {
                triangle = hit;
                nearestObject = static_cast<std::int32_t>(entry.objectIndex);
            }
        }
    }, &distance);
    return nearestObject;
}

std::int32_t cAABBPartitionedSet::nearestGroupedTriangle(const sRay& ray, const sPartitionData& entry,
                                                         const sEntryGroups& groups, float& distance) const {
    const std::uint64_t count = entry.triangles.count();
    if (count == 0) return -1;
    const cTriangleMesh& mesh = *mObjects.at(entry.objectIndex).object;
    const cTriangleSimplex* const meshTriangles = mesh.triangles().data();
    const std::uint64_t meshTriangleCount = mesh.triangles().count();
    const Vector3<float>* const vertices = mesh.vertices().data();
    const std::uint64_t vertexCount = mesh.vertices().count();
    const std::uint32_t* const listed = entry.triangles.data();
    const std::uint32_t* const slots = mSlots.data() + groups.firstSlot;
    const sTriangleGroupBox* const boxes = mGroupBoxes.data() + groups.firstGroup;
    // The slab test's parameters round too; widened by far more than that,
    // a box the ray truly meets is never missed.
    constexpr float Widening = 0x1p-16f;
    // The traversal's margin for boxes beyond the nearest hit.
    const auto reach = [](float nearest) { return nearest * (1.0f + 1e-5f) + 1e-6f; };
    float within = reach(distance);
    std::int32_t nearest = -1;
    std::uint32_t nearestPosition = 0;
    for (std::uint64_t begin = 0, group = 0; begin < count; begin += GroupSize, ++group) {
        const sTriangleGroupBox& box = boxes[group];
        float entryAt = 0.0f;
        float exitAt = std::numeric_limits<float>::infinity();
        bool outside = false;
        for (int axis = 0; axis < 3; ++axis) {
            const float o = ray.start[axis];
            if (ray.parallel[axis]) {
                outside |= o < box.minimum[axis] || o > box.maximum[axis];
                continue;
            }
            float t1 = (box.minimum[axis] - o) * ray.inverse[axis];
            float t2 = (box.maximum[axis] - o) * ray.inverse[axis];
            if (t1 > t2) std::swap(t1, t2);
            entryAt = std::max(entryAt, t1);
            exitAt = std::min(exitAt, t2);
        }
        entryAt *= 1.0f - Widening;
        exitAt *= 1.0f + Widening;
        if (outside || exitAt < entryAt || entryAt * ray.scale > within) continue;
        const std::uint64_t end = std::min<std::uint64_t>(begin + GroupSize, count);
        for (std::uint64_t slot = begin; slot < end; ++slot) {
            const std::uint32_t position = slots[slot];
            const std::uint32_t index = listed[position];
            const cTriangleSimplex* const t = liveListedTriangle(meshTriangles, meshTriangleCount, vertexCount, index);
            if (!t) continue;
            float along = 0, u = 0, v = 0;
            if (!rayTriangleIntersection(ray.origin, ray.direction, vertices[t->index[0]], vertices[t->index[1]],
                                         vertices[t->index[2]], true, along, u, v))
                continue;
            const float d = along * ray.scale;
            // The groups are not in listed order: of equally near triangles
            // of this entry the one listed first wins.
            if (d < distance || (d == distance && nearest >= 0 && position < nearestPosition)) {
                distance = d;
                nearest = static_cast<std::int32_t>(index);
                nearestPosition = position;
                within = reach(distance);
            }
        }
    }
    return nearest;
}

}  // namespace ulkGeometry
