#include "geometry/cPartitionedMeshSet.h"

#include "geometry/detail/sBoxUnion.h"

#include "core/threads/cPartitionedRunnable.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

namespace ulkGeometry {

using zemMath::cBoundingBox;
using zemMath::Vector3;

namespace {

constexpr char CacheMagic[] = "PartitionedMeshSet";
constexpr std::size_t CacheMagicLength = sizeof(CacheMagic) - 1;
constexpr std::uint32_t CacheVersion = 1;
constexpr std::uint64_t FnvOffset = 1469598103934665603ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

using Box = cBoundingBox<float>;

float axisOf(const Vector3<float>& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

bool contains(const Box& outer, const Box& inner) {
    return outer.minimum.x <= inner.minimum.x && outer.minimum.y <= inner.minimum.y &&
           outer.minimum.z <= inner.minimum.z && outer.maximum.x >= inner.maximum.x &&
           outer.maximum.y >= inner.maximum.y && outer.maximum.z >= inner.maximum.z;
}

int longestAxis(const Box& box) {
    const Vector3<float> size = box.maximum - box.minimum;
    return size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
}

std::uint64_t fingerprintOf(const cTriangleMesh* mesh) {
    std::uint64_t h = FnvOffset;
    if (!mesh) return h;
    const auto mix = [&h](std::uint32_t word) { h = (h ^ word) * FnvPrime; };
    for (std::uint64_t i = 0; i < mesh->vertices().count(); ++i) {
        const Vector3<float>& v = *mesh->vertices().elementAt(i);
        mix(std::bit_cast<std::uint32_t>(v.x));
        mix(std::bit_cast<std::uint32_t>(v.y));
        mix(std::bit_cast<std::uint32_t>(v.z));
    }
    for (std::uint64_t i = 0; i < mesh->triangles().count(); ++i)
        for (std::uint32_t index : mesh->triangles().elementAt(i)->index) mix(index);
    return h;
}

// The partitions of one object, numbered from 0 for its root; children come
// after their parent.
struct sObjectTree {
    std::vector<sPartition> partitions;
};

class cObjectTreeBuilder {
public:
    cObjectTreeBuilder(const cTriangleMesh* mesh, std::uint32_t objectIndex, std::uint32_t splitThreshold)
        : mObjectIndex(objectIndex), mThreshold(std::max<std::uint32_t>(splitThreshold, 1)) {
        if (!mesh) return;
        const auto& triangles = mesh->triangles();
        for (std::uint64_t i = 0; i < triangles.count(); ++i) {
            const cTriangleSimplex& t = *triangles.elementAt(i);
            if (t.isDeleted()) continue;
            detail::sBoxUnion box;
            for (std::uint32_t corner : t.index) box.add(mesh->vertices().at(corner));
            mItems.push_back({static_cast<std::uint32_t>(i), box.box,
                              0.5f * (box.box.minimum + box.box.maximum)});
        }
    }

    sObjectTree build() {
        sObjectTree tree;
        tree.partitions.emplace_back();
        if (mItems.empty()) {
            leaf(tree.partitions[0], 0, 0);
            return tree;
        }
        buildNode(tree, 0, 0, mItems.size());
        return tree;
    }

private:
    struct sItem {
        std::uint32_t triangle;
        Box box;
        Vector3<float> centre;
    };

    void leaf(sPartition& partition, std::size_t begin, std::size_t end) {
        sPartitionData data;
        data.objectIndex = mObjectIndex;
        data.triangles.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) data.triangles.append(mItems[i].triangle);
        partition.data.append(data);
    }

    void buildNode(sObjectTree& tree, std::size_t node, std::size_t begin, std::size_t end) {
        detail::sBoxUnion box, centres;
        for (std::size_t i = begin; i < end; ++i) {
            box.add(mItems[i].box);
            centres.add(mItems[i].centre);
        }
        tree.partitions[node].box = box.box;
        const int axis = longestAxis(centres.box);
        if (end - begin <= mThreshold || axisOf(centres.box.maximum, axis) == axisOf(centres.box.minimum, axis)) {
            leaf(tree.partitions[node], begin, end);
            return;
        }
        const std::size_t middle = begin + (end - begin) / 2;
        std::nth_element(mItems.begin() + begin, mItems.begin() + middle, mItems.begin() + end,
                         [axis](const sItem& a, const sItem& b) {
                             const float ca = axisOf(a.centre, axis), cb = axisOf(b.centre, axis);
                             return ca < cb || (ca == cb && a.triangle < b.triangle);
                         });
        sPartitionData named;
        named.objectIndex = mObjectIndex;
        tree.partitions[node].data.append(named);
        const std::size_t first = tree.partitions.size();
        tree.partitions.emplace_back();
        tree.partitions[node].firstChild = static_cast<std::int32_t>(first);
        buildNode(tree, first, begin, middle);
        const std::size_t second = tree.partitions.size();
        tree.partitions.emplace_back();
        tree.partitions[node].secondChild = static_cast<std::int32_t>(second);
        buildNode(tree, second, middle, end);
    }

    std::uint32_t mObjectIndex;
    std::uint32_t mThreshold;
    std::vector<sItem> mItems;
};

// Builds the trees of whole objects on the workers, the largest first.
class cTreeRunnable : public zemCore::cPartitionedRunnable {
public:
    cTreeRunnable(std::uint32_t workers, const cPartitionedMeshSet::Meshes& meshes, std::uint32_t splitThreshold,
                  std::vector<sObjectTree>& trees)
        : cPartitionedRunnable(workers, zemCore::cString("PartitionedMeshSetBuilder")),
          mMeshes(meshes),
          mThreshold(splitThreshold),
          mTrees(trees),
          mOrder(meshes.count()) {
        std::iota(mOrder.begin(), mOrder.end(), 0u);
        const auto size = [&](std::uint32_t i) {
            const auto& mesh = mMeshes.at(i);
            return mesh ? mesh->triangles().count() : 0;
        };
        std::stable_sort(mOrder.begin(), mOrder.end(), [&](std::uint32_t a, std::uint32_t b) { return size(a) > size(b); });
    }

protected:
    void prepare() override { mNext = 0; }
    void runPartition(std::uint8_t) override {
        for (std::size_t k = mNext++; k < mOrder.size(); k = mNext++) {
            const std::uint32_t object = mOrder[k];
            mTrees[object] = cObjectTreeBuilder(mMeshes.at(object).get(), object, mThreshold).build();
        }
    }
    void finish() override {}

private:
    const cPartitionedMeshSet::Meshes& mMeshes;
    std::uint32_t mThreshold;
    std::vector<sObjectTree>& mTrees;
    std::vector<std::uint32_t> mOrder;
    std::atomic<std::size_t> mNext{0};
};

// Little-endian output that stops at the first refused byte and keeps the
// checksum of what it wrote.
class cCacheWriter {
public:
    explicit cCacheWriter(zemIO::cOutputStream& output) : mOutput(output) {}

    void bytes(const void* data, std::size_t count, bool checksummed = true) {
        if (!mGood) return;
        const auto* p = static_cast<const unsigned char*>(data);
        if (checksummed)
            for (std::size_t i = 0; i < count; ++i) mChecksum = (mChecksum ^ p[i]) * FnvPrime;
        mBuffer.insert(mBuffer.end(), p, p + count);
        if (mBuffer.size() >= 65536) flush();
    }
    void u32(std::uint32_t value) {
        unsigned char b[4];
        for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(value >> (8 * i));
        bytes(b, 4);
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
    void u64(std::uint64_t value, bool checksummed = true) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(value >> (8 * i));
        bytes(b, 8, checksummed);
    }
    std::uint64_t checksum() const { return mChecksum; }
    bool finish() {
        flush();
        return mGood;
    }

private:
    void flush() {
        if (mGood && !mBuffer.empty()) mGood = mOutput.write(mBuffer.data(), mBuffer.size()) == mBuffer.size();
        mBuffer.clear();
    }

    zemIO::cOutputStream& mOutput;
    std::vector<unsigned char> mBuffer;
    std::uint64_t mChecksum = FnvOffset;
    bool mGood = true;
};

// Little-endian input that fails once the stream ends early and keeps the
// checksum of what it read.
class cCacheReader {
public:
    explicit cCacheReader(zemIO::cInputStream& input) : mInput(input) {}

    bool bytes(void* data, std::size_t count, bool checksummed = true) {
        auto* p = static_cast<unsigned char*>(data);
        while (count > 0) {
            if (mPosition == mBuffer.size()) {
                mBuffer.resize(65536);
                mBuffer.resize(mInput.read(mBuffer.data(), mBuffer.size()));
                mPosition = 0;
                if (mBuffer.empty()) return false;
            }
            const std::size_t n = std::min(count, mBuffer.size() - mPosition);
            std::memcpy(p, mBuffer.data() + mPosition, n);
            if (checksummed)
                for (std::size_t i = 0; i < n; ++i) mChecksum = (mChecksum ^ p[i]) * FnvPrime;
            mPosition += n;
            p += n;
            count -= n;
        }
        return true;
    }
    bool u32(std::uint32_t& value) {
        unsigned char b[4];
        if (!bytes(b, 4)) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) value |= std::uint32_t(b[i]) << (8 * i);
        return true;
    }
    bool i32(std::int32_t& value) {
        std::uint32_t raw = 0;
        if (!u32(raw)) return false;
        value = static_cast<std::int32_t>(raw);
        return true;
    }
    bool f32(float& value) {
        std::uint32_t raw = 0;
        if (!u32(raw)) return false;
        value = std::bit_cast<float>(raw);
        return true;
    }
    bool u64(std::uint64_t& value, bool checksummed = true) {
        unsigned char b[8];
        if (!bytes(b, 8, checksummed)) return false;
        value = 0;
        for (int i = 0; i < 8; ++i) value |= std::uint64_t(b[i]) << (8 * i);
        return true;
    }
    std::uint64_t checksum() const { return mChecksum; }

private:
    zemIO::cInputStream& mInput;
    std::vector<unsigned char> mBuffer;
    std::size_t mPosition = 0;
    std::uint64_t mChecksum = FnvOffset;
};

}  // namespace

cPartitionedMeshSet::cPartitionedMeshSet(const Meshes& meshes, std::uint32_t splitThreshold,
                                         zemIO::cInputStream* cache, bool parallel) {
    mObjects.reserve(meshes.count());
    for (std::uint64_t i = 0; i < meshes.count(); ++i) mObjects.append({-1, meshes.at(i)});
    if (cache && readCache(*cache)) {
        mReadFromCache = true;
        return;
    }
    mPartitions.clear();
    for (std::uint64_t i = 0; i < mObjects.count(); ++i) mObjects.at(i).rootPartition = -1;
    build(splitThreshold, parallel);
}

void cPartitionedMeshSet::build(std::uint32_t splitThreshold, bool parallel) {
    const std::uint64_t objectCount = mObjects.count();
    Meshes meshes;
    for (std::uint64_t i = 0; i < objectCount; ++i) meshes.append(mObjects.at(i).object);

    std::vector<sObjectTree> trees(objectCount);
    if (parallel && objectCount > 3) {
        const std::uint32_t cores = std::max(2u, std::thread::hardware_concurrency());
        const auto workers = static_cast<std::uint32_t>(std::min<std::uint64_t>({cores, 8u, objectCount}));
        cTreeRunnable runnable(workers, meshes, splitThreshold, trees);
        runnable.run();
    } else {
        for (std::uint64_t i = 0; i < objectCount; ++i)
            trees[i] = cObjectTreeBuilder(meshes.at(i).get(), static_cast<std::uint32_t>(i), splitThreshold).build();
    }

    // The objects' own partitions are the leaves of an upper tree that
    // splits the objects by the centres of their boxes.
    std::vector<std::uint32_t> order(objectCount);
    std::iota(order.begin(), order.end(), 0u);
    const auto objectBox = [&](std::uint32_t object) { return trees[object].partitions[0].box; };
    const auto hasTriangles = [&](std::uint32_t object) {
        const sPartition& root = trees[object].partitions[0];
        return root.firstChild >= 0 || root.data.at(0).triangles.count() != 0;
    };
    std::vector<std::uint64_t> placeOf(objectCount);
    const auto buildUpper = [&](auto&& self, std::uint64_t node, std::size_t begin, std::size_t end) -> void {
        if (end - begin == 1) {
            placeOf[order[begin]] = node;
            return;
        }
        detail::sBoxUnion box, centres;
        for (std::size_t i = begin; i < end; ++i)
            if (hasTriangles(order[i])) {
                box.add(objectBox(order[i]));
                centres.add(0.5f * (objectBox(order[i]).minimum + objectBox(order[i]).maximum));
            }
        const int axis = longestAxis(centres.box);
        const std::size_t middle = begin + (end - begin) / 2;
        std::nth_element(order.begin() + begin, order.begin() + middle, order.begin() + end,
                         [&](std::uint32_t a, std::uint32_t b) {
                             const float ca = axisOf(objectBox(a).minimum + objectBox(a).maximum, axis);
                             const float cb = axisOf(objectBox(b).minimum + objectBox(b).maximum, axis);
                             return ca < cb || (ca == cb && a < b);
                         });
        mPartitions.at(node).box = box.box;
        const std::uint64_t first = mPartitions.count();
        mPartitions.append({});
        mPartitions.at(node).firstChild = static_cast<std::int32_t>(first);
        self(self, first, begin, middle);
        const std::uint64_t second = mPartitions.count();
        mPartitions.append({});
        mPartitions.at(node).secondChild = static_cast<std::int32_t>(second);
        self(self, second, middle, end);
    };
    mPartitions.append({});
    if (objectCount == 0) {
        return;
    }
    buildUpper(buildUpper, 0, 0, objectCount);

    for (std::uint64_t object = 0; object < objectCount; ++object) {
        std::vector<sPartition>& local = trees[object].partitions;
        const std::uint64_t root = placeOf[object];
        const std::int64_t offset = static_cast<std::int64_t>(mPartitions.count()) - 1;
        const auto place = [&](sPartition& p) {
            if (p.firstChild >= 0) {
                p.firstChild = static_cast<std::int32_t>(p.firstChild + offset);
                p.secondChild = static_cast<std::int32_t>(p.secondChild + offset);
            }
        };
        place(local[0]);
        mPartitions.at(root) = std::move(local[0]);
        for (std::size_t i = 1; i < local.size(); ++i) {
            place(local[i]);
            mPartitions.append(std::move(local[i]));
        }
        mObjects.at(object).rootPartition = static_cast<std::int32_t>(root);
        local.clear();
    }
    nameObjectsOfInnerPartitions();
}

void cPartitionedMeshSet::nameObjectsOfInnerPartitions() {
    // Children come after their parent, so going backwards finds every
    // child's objects named before its parent's.
    for (std::uint64_t i = mPartitions.count(); i-- > 0;) {
        sPartition& p = mPartitions.at(i);
        if (p.firstChild < 0) continue;
        const sPartition& a = mPartitions.at(static_cast<std::uint64_t>(p.firstChild));
        const sPartition& b = mPartitions.at(static_cast<std::uint64_t>(p.secondChild));
        std::vector<std::uint32_t> objects;
        for (const sPartition* child : {&a, &b})
            for (std::uint64_t k = 0; k < child->data.count(); ++k) objects.push_back(child->data.at(k).objectIndex);
        std::sort(objects.begin(), objects.end());
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        p.data.clear();
        p.data.reserve(objects.size());
        for (std::uint32_t object : objects) {
            sPartitionData named;
            named.objectIndex = object;
            p.data.append(named);
        }
    }
}

bool cPartitionedMeshSet::write(zemIO::cOutputStream& output) const {
    cCacheWriter out(output);
    out.bytes(CacheMagic, CacheMagicLength, false);
    out.u32(CacheVersion);
    out.u32(static_cast<std::uint32_t>(mObjects.count()));
    for (std::uint64_t i = 0; i < mObjects.count(); ++i) {
        const sPartitionedObject& o = mObjects.at(i);
        out.u32(o.object ? o.object->vertexCount() : 0);
        out.u32(o.object ? o.object->triangleCount() : 0);
        out.u64(fingerprintOf(o.object.get()));
        out.i32(o.rootPartition);
    }
    out.u32(static_cast<std::uint32_t>(mPartitions.count()));
    for (std::uint64_t i = 0; i < mPartitions.count(); ++i) {
        const sPartition& p = mPartitions.at(i);
        for (const Vector3<float>& corner : {p.box.minimum, p.box.maximum}) {
            out.f32(corner.x);
            out.f32(corner.y);
            out.f32(corner.z);
        }
        out.i32(p.firstChild);
        out.i32(p.secondChild);
        if (p.firstChild >= 0) continue;
        out.u32(static_cast<std::uint32_t>(p.data.count()));
        for (std::uint64_t k = 0; k < p.data.count(); ++k) {
            const sPartitionData& entry = p.data.at(k);
            out.u32(entry.objectIndex);
            out.u32(static_cast<std::uint32_t>(entry.triangles.count()));
            for (std::uint64_t t = 0; t < entry.triangles.count(); ++t) out.u32(entry.triangles.at(t));
        }
    }
    out.u64(out.checksum(), false);
    return out.finish();
}

bool cPartitionedMeshSet::readCache(zemIO::cInputStream& cache) {
    cCacheReader in(cache);
    char magic[CacheMagicLength];
    if (!in.bytes(magic, CacheMagicLength, false) || std::memcmp(magic, CacheMagic, CacheMagicLength) != 0)
        return false;
    std::uint32_t version = 0, objectCount = 0;
    if (!in.u32(version) || version != CacheVersion || !in.u32(objectCount) || objectCount != mObjects.count())
        return false;

    // Every drawable triangle of every object, for the exactly-once test.
    std::uint64_t drawable = 0;
    for (std::uint32_t i = 0; i < objectCount; ++i) {
        const cTriangleMesh* mesh = mObjects.at(i).object.get();
        std::uint32_t vertices = 0, triangles = 0;
        std::uint64_t fingerprint = 0;
        std::int32_t root = 0;
        if (!in.u32(vertices) || !in.u32(triangles) || !in.u64(fingerprint) || !in.i32(root)) return false;
        if (vertices != (mesh ? mesh->vertexCount() : 0) || triangles != (mesh ? mesh->triangleCount() : 0) ||
            fingerprint != fingerprintOf(mesh))
            return false;
        mObjects.at(i).rootPartition = root;
        if (mesh)
            for (std::uint64_t t = 0; t < mesh->triangles().count(); ++t)
                drawable += mesh->triangles().elementAt(t)->isDeleted() ? 0 : 1;
    }

    // A tree has at most one leaf per listed triangle or object, and as many
    // inner partitions less one.
    std::uint32_t partitionCount = 0;
    if (!in.u32(partitionCount) || partitionCount == 0 || partitionCount > 2 * (drawable + objectCount) + 1)
        return false;
    mPartitions.reserve(partitionCount);
    std::uint64_t listed = 0;
    for (std::uint32_t i = 0; i < partitionCount; ++i) {
        sPartition p;
        if (!in.f32(p.box.minimum.x) || !in.f32(p.box.minimum.y) || !in.f32(p.box.minimum.z) ||
            !in.f32(p.box.maximum.x) || !in.f32(p.box.maximum.y) || !in.f32(p.box.maximum.z) ||
            !in.i32(p.firstChild) || !in.i32(p.secondChild))
            return false;
        const bool leaf = p.firstChild == -1 && p.secondChild == -1;
        const auto after = [&](std::int32_t child) {
            return child > static_cast<std::int64_t>(i) && child < static_cast<std::int64_t>(partitionCount);
        };
        if (!leaf && !(after(p.firstChild) && after(p.secondChild) && p.firstChild != p.secondChild)) return false;
        if (leaf) {
            std::uint32_t entries = 0;
            if (!in.u32(entries) || entries > objectCount) return false;
            for (std::uint32_t e = 0; e < entries; ++e) {
                sPartitionData entry;
                std::uint32_t count = 0;
                if (!in.u32(entry.objectIndex) || entry.objectIndex >= objectCount || !in.u32(count)) return false;
                listed += count;
                if (listed > drawable) return false;
                entry.triangles.resize(count, true);
                for (std::uint32_t t = 0; t < count; ++t)
                    if (!in.u32(*entry.triangles.elementAt(t))) return false;
                p.data.append(entry);
            }
        }
        mPartitions.append(p);
    }
    const std::uint64_t expected = in.checksum();
    std::uint64_t checksum = 0;
    if (!in.u64(checksum, false) || checksum != expected || listed != drawable) return false;

    // Each partition but the root has exactly one parent.
    std::vector<std::uint8_t> parents(partitionCount, 0);
    for (std::uint32_t i = 0; i < partitionCount; ++i) {
        const sPartition& p = mPartitions.at(i);
        if (p.firstChild < 0) continue;
        if (++parents[p.firstChild] > 1 || ++parents[p.secondChild] > 1) return false;
    }
    for (std::uint32_t i = 1; i < partitionCount; ++i)
        if (parents[i] != 1) return false;

    // Boxes hold their children and their triangles; a part without
    // triangles (the partition of an empty mesh) may lie anywhere.
    std::vector<std::uint8_t> holdsTriangles(partitionCount, 0);
    for (std::uint32_t i = partitionCount; i-- > 0;) {
        const sPartition& p = mPartitions.at(i);
        if (p.firstChild >= 0) {
            for (std::int32_t child : {p.firstChild, p.secondChild})
                if (holdsTriangles[child]) {
                    if (!contains(p.box, mPartitions.at(child).box)) return false;
                    holdsTriangles[i] = 1;
                }
            continue;
        }
        for (std::uint64_t e = 0; e < p.data.count(); ++e) {
            const sPartitionData& entry = p.data.at(e);
            const cTriangleMesh* mesh = mObjects.at(entry.objectIndex).object.get();
            if (!mesh && entry.triangles.count() != 0) return false;
            for (std::uint64_t t = 0; t < entry.triangles.count(); ++t) {
                const std::uint32_t index = entry.triangles.at(t);
                if (index >= mesh->triangles().count() || mesh->triangles().at(index).isDeleted()) return false;
                for (std::uint32_t corner : mesh->triangles().at(index).index) {
                    if (corner >= mesh->vertices().count()) return false;
                    const Vector3<float>& v = mesh->vertices().at(corner);
                    if (!contains(p.box, Box(v, v))) return false;
                }
                holdsTriangles[i] = 1;
            }
        }
    }

    // Below its root partition an object finds each of its drawable
    // triangles once and nothing of other objects.
    std::vector<std::uint8_t> ownedBy(partitionCount, 0);
    for (std::uint32_t object = 0; object < objectCount; ++object) {
        const std::int32_t root = mObjects.at(object).rootPartition;
        if (root < 0 || root >= static_cast<std::int64_t>(partitionCount) || ownedBy[root]) return false;
        const cTriangleMesh* mesh = mObjects.at(object).object.get();
        std::vector<bool> seen(mesh ? mesh->triangles().count() : 0, false);
        std::uint64_t found = 0;
        std::vector<std::uint32_t> pending{static_cast<std::uint32_t>(root)};
        while (!pending.empty()) {
            const std::uint32_t index = pending.back();
            pending.pop_back();
            if (ownedBy[index]) return false;
            ownedBy[index] = 1;
            const sPartition& p = mPartitions.at(index);
            if (p.firstChild >= 0) {
                pending.push_back(static_cast<std::uint32_t>(p.firstChild));
                pending.push_back(static_cast<std::uint32_t>(p.secondChild));
                continue;
            }
            for (std::uint64_t e = 0; e < p.data.count(); ++e) {
                const sPartitionData& entry = p.data.at(e);
                if (entry.objectIndex != object) return false;
                for (std::uint64_t t = 0; t < entry.triangles.count(); ++t) {
                    const std::uint32_t triangle = entry.triangles.at(t);
                    if (seen[triangle]) return false;
                    seen[triangle] = true;
                    ++found;
                }
            }
        }
        std::uint64_t own = 0;
        if (mesh)
            for (std::uint64_t t = 0; t < mesh->triangles().count(); ++t)
                own += mesh->triangles().elementAt(t)->isDeleted() ? 0 : 1;
        if (found != own) return false;
    }
    nameObjectsOfInnerPartitions();
    return true;
}

}  // namespace ulkGeometry
