/*
 * Builds one bounding-box tree over a list of triangle meshes, and saves that tree to a
 * checksummed binary cache or restores it from one. The constructor tries the cache first; when
 * readCache refuses it, the partial state is cleared and build runs instead. Each mesh gets a tree
 * of its own, and an upper tree over the meshes' boxes joins them in a single partition array
 * where children come after their parent. Writer and reader share one layout and hash, so a change
 * to one needs the same change in the other. A restored tree is used only after its structure,
 * checksum and mesh fingerprints have been compared with the meshes at hand.
 */
#include "geometry/cPartitionedMeshSet.h"

#include "geometry/detail/MeshReading.h"
#include "geometry/detail/sBoxUnion.h"

#include "core/threads/cPartitionedRunnable.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <functional>
#include <numeric>
#include <span>
#include <thread>
#include <vector>

namespace ulkGeometry {

using zemMath::cBoundingBox;
using zemMath::Vector3;

namespace {

constexpr char CacheMagic[] = "PartitionedMeshSet";
// Leaves out the terminating NUL, so the cache begins with the 18 letters alone.
constexpr std::size_t CacheMagicLength = sizeof(CacheMagic) - 1;
// readCache accepts this number only, so a change to the layout or to the hash needs a new one;
// caches with another number are then refused and the tree is built from the meshes.
constexpr std::uint32_t CacheVersion = 3;
constexpr std::uint64_t CacheHashPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t CacheHashPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t CacheHashPrime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t CacheHashPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t CacheHashPrime5 = 0x27D4EB2F165667C5ull;

static_assert(sizeof(Vector3<float>) == 12 && sizeof(cTriangleSimplex) == 12,
              "the fingerprint reads positions and triangles as packed words");

using Box = cBoundingBox<float>;

float axisOf(const Vector3<float>& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Touching faces count as inside, so a box contains itself. A NaN coordinate makes its comparison
// false, which lets readCache refuse a cache that holds one in these boxes.
bool contains(const Box& outer, const Box& inner) {
    return outer.minimum.x <= inner.minimum.x && outer.minimum.y <= inner.minimum.y &&
           outer.minimum.z <= inner.minimum.z && outer.maximum.x >= inner.maximum.x &&
           outer.maximum.y >= inner.maximum.y && outer.maximum.z >= inner.maximum.z;
}

// Ties go to the earlier axis: a size of (2, 3, 3) gives 1, and a cube gives 0. That keeps the
// choice of split axis the same from run to run.
int longestAxis(const Box& box) {
    const Vector3<float> size = box.maximum - box.minimum;
    return size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
}

// Little-endian loads; compilers make each a single load on such hosts.
std::uint64_t cacheLoad32(const unsigned char* p) {
    // Each byte is widened before its shift. As a plain int, a top byte of 0xFF shifted by 24
    // would turn negative and smear ones over the upper half of the 64-bit result.
    return std::uint64_t(p[0]) | std::uint64_t(p[1]) << 8 | std::uint64_t(p[2]) << 16 | std::uint64_t(p[3]) << 24;
}

std::uint64_t cacheLoad64(const unsigned char* p) {
    return cacheLoad32(p) | cacheLoad32(p + 4) << 32;
}

std::uint64_t cacheHashRound(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane + word * CacheHashPrime2, 31) * CacheHashPrime1;
}

// A 64-bit hash of bytes (the XXH64 construction): four independent lanes
// keep a cache of many megabytes checked at memory speed, where a byte-wise
// FNV chain took longer than building the tree it guards.
std::uint64_t cacheHash(const unsigned char* p, std::size_t size, std::uint64_t seed) {
    std::size_t at = 0;
    std::uint64_t h;
    // Shorter input skips the lanes and starts from the seed alone. An input of 45 bytes takes one
    // round of 32 bytes, then one word of 8, one of 4 and a single byte.
    if (size >= 32) {
        std::uint64_t lanes[4] = {seed + CacheHashPrime1 + CacheHashPrime2, seed + CacheHashPrime2, seed,
                                  seed - CacheHashPrime1};
        // The test subtracts instead of adding to the offset; at never passes size, so the
        // difference cannot wrap.
        for (; size - at >= 32; at += 32)
            for (int i = 0; i < 4; ++i) lanes[i] = cacheHashRound(lanes[i], cacheLoad64(p + at + 8 * i));
        h = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18);
        for (const std::uint64_t lane : lanes) h = (h ^ cacheHashRound(0, lane)) * CacheHashPrime1 + CacheHashPrime4;
    } else {
        h = seed + CacheHashPrime5;
    }
    // The length goes into the hash as well, so the result depends on it besides the bytes
    // themselves.
    h += size;
    for (; size - at >= 8; at += 8)
        h = std::rotl(h ^ cacheHashRound(0, cacheLoad64(p + at)), 27) * CacheHashPrime1 + CacheHashPrime4;
    if (size - at >= 4) {
        h = std::rotl(h ^ (cacheLoad32(p + at) * CacheHashPrime1), 23) * CacheHashPrime2 + CacheHashPrime3;
        at += 4;
    }
    for (; at < size; ++at) h = std::rotl(h ^ (p[at] * CacheHashPrime5), 11) * CacheHashPrime1;
    // The final shifts and multiplications spread the last bytes read over all 64 bits; without
    // them, a change near the end would reach only part of the result.
    h ^= h >> 33;
    h *= CacheHashPrime2;
    h ^= h >> 29;
    h *= CacheHashPrime3;
    return h ^ (h >> 32);
}

// The hash of the triangles is the seed for the hash of the positions, which ties the two together
// in one value. Normals, texture coordinates and other mesh data are not part of it, so changing
// those alone keeps a cache valid. A missing mesh gets the hash of no bytes.
std::uint64_t fingerprintOf(const cTriangleMesh* mesh) {
    if (!mesh) return cacheHash(nullptr, 0, 0);
    const auto& triangles = mesh->triangles();
    const auto& vertices = mesh->vertices();
    const std::uint64_t ofTriangles =
        cacheHash(reinterpret_cast<const unsigned char*>(triangles.data()), triangles.count() * sizeof(cTriangleSimplex), 0);
    return cacheHash(reinterpret_cast<const unsigned char*>(vertices.data()), vertices.count() * sizeof(Vector3<float>),
                     ofTriangles);
}

// Deleted triangles stay in the mesh's array, so this can be less than triangles().count().
// readCache compares it with the number of triangles that the leaves list.
std::uint64_t drawableTriangles(const cTriangleMesh* mesh) {
    if (!mesh) return 0;
    const cTriangleSimplex* triangles = mesh->triangles().data();
    std::uint64_t drawable = 0;
    for (std::uint64_t t = 0; t < mesh->triangles().count(); ++t) drawable += triangles[t].isDeleted() ? 0 : 1;
    return drawable;
}

// The partitions of one object, numbered from 0 for its root; children come
// after their parent.
struct sObjectTree {
    std::vector<sPartition> partitions;
};

// Makes the tree of one mesh by median splits. The items are gathered once and then reordered in
// place, so that each partition stands for a range [begin, end) of mItems and no lists are copied
// on the way down.
class cObjectTreeBuilder {
public:
    // Deleted triangles never become items and so reach no leaf. An item keeps the triangle's
    // index in the mesh, because its place in mItems changes with each split. A threshold of 0
    // counts as 1.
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
        // An empty or missing mesh still gets a root: a leaf with one entry that names the object
        // and lists nothing. cPartitionedMeshSet::build relies on this when it reads partition 0
        // and its first entry for every object.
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

    // The partition is passed by number, not by reference, since emplace_back may move the
    // vector's elements. For the same reason tree.partitions[node] is looked up again after each
    // growth.
    void buildNode(sObjectTree& tree, std::size_t node, std::size_t begin, std::size_t end) {
        // The box becomes the partition's bounds, while the spread of the centres picks the axis.
        // A few long triangles could stretch the box along an axis on which the centres hardly
        // differ.
        detail::sBoxUnion box, centres;
        for (std::size_t i = begin; i < end; ++i) {
            box.add(mItems[i].box);
            centres.add(mItems[i].centre);
        }
        tree.partitions[node].box = box.box;
        const int axis = longestAxis(centres.box);
        // When all centres coincide no axis can tell the triangles apart, so they stay together
        // even above the threshold: ten triangles with one common centre and a threshold of 4 make
        // a single leaf of ten.
        if (end - begin <= mThreshold || axisOf(centres.box.maximum, axis) == axisOf(centres.box.minimum, axis)) {
            leaf(tree.partitions[node], begin, end);
            return;
        }
        // At least two items are left here, so neither half is empty: 9 items split into 4 and 5.
        // Halving also keeps the depth of the recursion near the logarithm of the triangle count.
        const std::size_t middle = begin + (end - begin) / 2;
        // Only membership of the halves matters, so a full sort is not needed. Equal centres are
        // ordered by triangle index, which settles which triangles go to which side.
        std::nth_element(mItems.begin() + begin, mItems.begin() + middle, mItems.begin() + end,
                         [axis](const sItem& a, const sItem& b) {
                             const float ca = axisOf(a.centre, axis), cb = axisOf(b.centre, axis);
                             return ca < cb || (ca == cb && a.triangle < b.triangle);
                         });
        sPartitionData named;
        named.objectIndex = mObjectIndex;
        tree.partitions[node].data.append(named);
        // The first child's whole subtree is appended before the second child. Four triangles with
        // distinct centres and a threshold of 1 give a root 0 with children 1 and 4; partition 1
        // has the leaves 2 and 3, partition 4 the leaves 5 and 6.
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
    // Keeps references to the meshes and the trees, so both must outlive the run, and trees must
    // already hold one element per mesh because the workers assign into it by object number.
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
        // Large objects go first so that a big one is not started last while the other workers
        // have run out of work. The stable sort leaves objects of equal size in their given order.
        std::stable_sort(mOrder.begin(), mOrder.end(), [&](std::uint32_t a, std::uint32_t b) { return size(a) > size(b); });
    }

protected:
    void prepare() override { mNext = 0; }
    void runPartition(std::uint8_t) override {
        // The atomic increment hands each position of mOrder to one worker. A worker writes only
        // the tree of the object it took, so the trees need no lock.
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

// What a cache read checks against the meshes and its own bytes, as tasks
// for the workers that check the leaves (adoptRayQueries): the checksum of
// the bytes (task 0, the longest) and, one mesh a task, the largest first,
// each mesh's fingerprint and drawable triangles and that its leaves list
// each of its triangles at most once. On one thread they took as long as
// reading the tree.
struct sCacheChecks {
    // The triangle lists of the leaf entries, by object: lists from
    // firstListOf[o] to firstListOf[o + 1].
    std::vector<std::span<const std::uint32_t>> lists;
    std::vector<std::uint64_t> firstListOf;
    // The meshes, largest first, for tasks 1 onwards.
    std::vector<std::uint32_t> order;
    // A view of the bytes that readCache holds, not a copy; they must stay alive until task 0 has
    // run.
    std::string_view checked;

    // Indexed by object, not by task, and filled by run, so they mean something only once the
    // tasks are done.
    std::vector<std::uint64_t> fingerprints, drawable;
    // Per object, whether its listed triangles are its own, each once.
    std::vector<std::uint8_t> listedOnce;
    std::uint64_t checksum = 0;

    // Vertices count towards the size as well as triangles, since the fingerprint hashes both.
    sCacheChecks(const cPartitionedMeshSet::Meshes& meshes, std::string_view bytes)
        : firstListOf(meshes.count() + 1, 0),
          order(meshes.count()),
          checked(bytes),
          fingerprints(meshes.count()),
          drawable(meshes.count()),
          listedOnce(meshes.count(), 0) {
        std::iota(order.begin(), order.end(), 0u);
        const auto size = [&](std::uint32_t i) {
            const auto& mesh = meshes.at(i);
            return mesh ? mesh->triangles().count() + mesh->vertices().count() : 0;
        };
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return size(a) > size(b); });
    }

    std::size_t taskCount() const { return order.size() + 1; }

    // Tasks may run at the same time: task 0 writes only the checksum, and another task writes
    // only the elements of its own object. The flags in listedOnce are whole bytes for this
    // reason, as neighbouring elements of a std::vector<bool> share a word.
    void run(const cPartitionedMeshSet::Meshes& meshes, std::size_t task) {
        if (task == 0) {
            checksum = cacheHash(reinterpret_cast<const unsigned char*>(checked.data()), checked.size(), 0);
            return;
        }
        const std::uint32_t object = order[task - 1];
        const cTriangleMesh* mesh = meshes.at(object).get();
        fingerprints[object] = fingerprintOf(mesh);
        drawable[object] = drawableTriangles(mesh);
        const std::uint64_t triangleCount = mesh ? mesh->triangles().count() : 0;
        // One bit per triangle, rounded up to whole words: 130 triangles need 3 words, and
        // triangle 129 is bit 1 of word 2.
        std::vector<std::uint64_t> listed((triangleCount + 63) / 64, 0);
        for (std::uint64_t l = firstListOf[object]; l < firstListOf[object + 1]; ++l)
            for (const std::uint32_t triangle : lists[l]) {
                // The range is tested before the index reaches the bitmap. Returning here, or on a
                // repeated triangle, leaves listedOnce at 0, and readCache then refuses the cache.
                if (triangle >= triangleCount) return;
                std::uint64_t& word = listed[triangle / 64];
                const std::uint64_t bit = std::uint64_t(1) << (triangle % 64);
                if (word & bit) return;
                word |= bit;
            }
        listedOnce[object] = 1;
    }
};

// Little-endian output gathered whole, so that its checksum is one pass
// over one block.
class cCacheWriter {
public:
    void bytes(const void* data, std::size_t count) {
        const auto* p = static_cast<const unsigned char*>(data);
        mBuffer.insert(mBuffer.end(), p, p + count);
    }
    // Bytes are taken out by shifts, so the file is the same whatever the byte order of the host.
    void u32(std::uint32_t value) {
        unsigned char b[4];
        for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(value >> (8 * i));
        bytes(b, 4);
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
    void u64(std::uint64_t value) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(value >> (8 * i));
        bytes(b, 8);
    }
    // The checksum of everything after the first `skipped` bytes.
    std::uint64_t checksum(std::size_t skipped) const {
        return cacheHash(mBuffer.data() + skipped, mBuffer.size() - skipped, 0);
    }
    // True only if the stream took the whole buffer; a short write counts as a failure.
    bool finish(zemIO::cOutputStream& output) const {
        return output.write(mBuffer.data(), mBuffer.size()) == mBuffer.size();
    }

private:
    std::vector<unsigned char> mBuffer;
};

// Little-endian input over the cache read whole; fails once it runs out.
class cCacheReader {
public:
    // Keeps a pointer into the caller's bytes, which must outlive the reader.
    explicit cCacheReader(std::string_view bytes)
        : mData(reinterpret_cast<const unsigned char*>(bytes.data())), mSize(bytes.size()) {}

    bool bytes(void* data, std::size_t count) {
        // Compared with what is left rather than by adding to the position: mPosition never
        // exceeds mSize, so the subtraction cannot wrap, whereas a huge count read from a damaged
        // file could overflow a sum.
        if (count > mSize - mPosition) return false;
        std::memcpy(data, mData + mPosition, count);
        mPosition += count;
        return true;
    }
    bool u32(std::uint32_t& value) {
        if (4 > mSize - mPosition) return false;
        const unsigned char* b = mData + mPosition;
        value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
        mPosition += 4;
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
    bool u64(std::uint64_t& value) {
        std::uint32_t low = 0, high = 0;
        // If only the high half is missing, the low one has already been consumed. That does no
        // harm as long as callers give up on the first false, as readCache does.
        if (!u32(low) || !u32(high)) return false;
        value = std::uint64_t(high) << 32 | low;
        return true;
    }
    // count words into values, in one copy on a little-endian host.
    bool u32s(std::uint32_t* values, std::size_t count) {
        // Dividing the remaining bytes avoids the overflow that 4 * count could have. The check
        // covers the whole block, so the loop below need not test each u32.
        if (count > (mSize - mPosition) / 4) return false;
        // An empty array's data pointer may be null, and memcpy must not be given a null pointer
        // even for zero bytes.
        if (count == 0) return true;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(values, mData + mPosition, 4 * count);
            mPosition += 4 * count;
        } else {
            for (std::size_t i = 0; i < count; ++i) u32(values[i]);
        }
        return true;
    }
    // count floats into the block at `floats` (of packed floats only), in
    // one copy on a little-endian host.
    bool f32s(void* floats, std::size_t count) {
        if (count > (mSize - mPosition) / 4) return false;
        if (count == 0) return true;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(floats, mData + mPosition, 4 * count);
            mPosition += 4 * count;
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                float value = 0;
                f32(value);
                std::memcpy(static_cast<unsigned char*>(floats) + 4 * i, &value, 4);
            }
        }
        return true;
    }
    std::size_t position() const { return mPosition; }
    // The bytes from `from` to the current position.
    std::string_view since(std::size_t from) const {
        return {reinterpret_cast<const char*>(mData) + from, mPosition - from};
    }

private:
    const unsigned char* mData;
    std::size_t mSize;
    std::size_t mPosition = 0;
};

// The threads of a parallel build: the cores, at most 8, and no more than
// the objects.
std::uint32_t builderWorkers(std::uint64_t objectCount) {
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 2. With 16
    // cores, 5 objects get 5 workers and 100 objects get 8; no objects still give 1.
    const std::uint32_t cores = std::max(2u, std::thread::hardware_concurrency());
    return static_cast<std::uint32_t>(std::min<std::uint64_t>({cores, 8u, std::max<std::uint64_t>(objectCount, 1)}));
}

}  // namespace

// The objects are stored before anything else because both readCache and build take the meshes
// from mObjects.
cPartitionedMeshSet::cPartitionedMeshSet(const Meshes& meshes, std::uint32_t splitThreshold,
                                         zemIO::cInputStream* cache, bool parallel) {
    mObjects.reserve(meshes.count());
    for (std::uint64_t i = 0; i < meshes.count(); ++i) mObjects.append({-1, meshes.at(i)});
    const std::uint32_t workers = parallel ? builderWorkers(meshes.count()) : 1;
    if (cache && readCache(*cache, workers)) {
        mReadFromCache = true;
    } else {
        // A refused cache may have left partitions and root numbers behind. build takes partition
        // 0 as the root of the whole set, so the array has to be empty when it starts.
        mPartitions.clear();
        for (std::uint64_t i = 0; i < mObjects.count(); ++i) mObjects.at(i).rootPartition = -1;
        build(splitThreshold, parallel);
        prepareRayQueries(workers);
    }
}

// Works in three steps: a tree for each object, an upper tree that reserves one partition per
// object, and then the copying of the object trees into those places with their child numbers
// shifted. Expects mPartitions to be empty.
void cPartitionedMeshSet::build(std::uint32_t splitThreshold, bool parallel) {
    const std::uint64_t objectCount = mObjects.count();
    Meshes meshes;
    for (std::uint64_t i = 0; i < objectCount; ++i) meshes.append(mObjects.at(i).object);

    std::vector<sObjectTree> trees(objectCount);
    // Up to three objects are built on the calling thread.
    if (parallel && objectCount > 3) {
        cTreeRunnable runnable(builderWorkers(objectCount), meshes, splitThreshold, trees);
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
    // Takes itself as an argument because a lambda cannot name itself. The range must not be
    // empty, which is why a set without objects returns before the first call. There is no
    // threshold here: the splitting goes on until each object has a partition of its own, recorded
    // in placeOf.
    const auto buildUpper = [&](auto&& self, std::uint64_t node, std::size_t begin, std::size_t end) -> void {
        if (end - begin == 1) {
            placeOf[order[begin]] = node;
            return;
        }
        detail::sBoxUnion box, centres;
        // Objects without triangles have no meaningful box, so they are kept out of the bounds and
        // of the choice of axis. They still get a place in the tree.
        for (std::size_t i = begin; i < end; ++i)
            if (hasTriangles(order[i])) {
                box.add(objectBox(order[i]));
                centres.add(0.5f * (objectBox(order[i]).minimum + objectBox(order[i]).maximum));
            }
        const int axis = longestAxis(centres.box);
        const std::size_t middle = begin + (end - begin) / 2;
        std::nth_element(order.begin() + begin, order.begin() + middle, order.begin() + end,
                         [&](std::uint32_t a, std::uint32_t b) {
                             // The sum of the corners is twice the centre and orders the objects
                             // alike, so the halving is left out.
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
    // The root exists even for a set without objects, as a lone partition with no children and no
    // entries; readCache likewise refuses a partition count of 0.
    mPartitions.append({});
    if (objectCount == 0) {
        return;
    }
    buildUpper(buildUpper, 0, 0, objectCount);

    for (std::uint64_t object = 0; object < objectCount; ++object) {
        std::vector<sPartition>& local = trees[object].partitions;
        const std::uint64_t root = placeOf[object];
        // The object's root goes into the place reserved for it and the rest is appended, so local
        // partition k, from 1 on, lands at count + k - 1. With 5 partitions present the offset is
        // 4, and local children 1 and 4 become 5 and 8.
        const std::int64_t offset = static_cast<std::int64_t>(mPartitions.count()) - 1;
        const auto place = [&](sPartition& p) {
            if (p.firstChild >= 0) {
                p.firstChild = static_cast<std::int32_t>(p.firstChild + offset);
                p.secondChild = static_cast<std::int32_t>(p.secondChild + offset);
            }
        };
        place(local[0]);
        // The reserved place has a lower number than anything appended now, so children still come
        // after their parent, as nameObjectsOfInnerPartitions and readCache require.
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

// Gives each inner partition one entry without triangles for each object named below it, in
// ascending order; leaves keep their entries. Without ownerOf the names are gathered from both
// children: {2, 5} and {2} give {2, 5}. With it, partitions inside an object's tree take their
// owner directly, which saves the gathering and sorting.
void cPartitionedMeshSet::nameObjectsOfInnerPartitions(const std::vector<std::uint32_t>* ownerOf) {
    // Children come after their parent, so going backwards finds every
    // child's objects named before its parent's.
    std::vector<std::uint32_t> objects;
    for (std::uint64_t i = mPartitions.count(); i-- > 0;) {
        sPartition& p = mPartitions.at(i);
        if (p.firstChild < 0) continue;
        const sPartition& a = mPartitions.at(static_cast<std::uint64_t>(p.firstChild));
        const sPartition& b = mPartitions.at(static_cast<std::uint64_t>(p.secondChild));
        objects.clear();
        if (ownerOf && (*ownerOf)[i] != NoOwner) {
            // Below an object's root only that object is named.
            if (a.data.count() != 0 || b.data.count() != 0) objects.push_back((*ownerOf)[i]);
        } else {
            for (const sPartition* child : {&a, &b})
                for (std::uint64_t k = 0; k < child->data.count(); ++k)
                    objects.push_back(child->data.at(k).objectIndex);
            std::sort(objects.begin(), objects.end());
            objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        }
        p.data.clear();
        p.data.reserve(objects.size());
        for (std::uint32_t object : objects) {
            sPartitionData named;
            named.objectIndex = object;
            p.data.append(named);
        }
    }
}

// Writes the magic, version and object count, a record per object, the partitions, the groups and
// last the checksum. readCache reads the fields in exactly this order.
bool cPartitionedMeshSet::write(zemIO::cOutputStream& output) const {
    cCacheWriter out;
    out.bytes(CacheMagic, CacheMagicLength);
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
        // The entries of inner partitions are not stored, as the reader works them out again from
        // the leaves.
        if (p.firstChild >= 0) continue;
        out.u32(static_cast<std::uint32_t>(p.data.count()));
        for (std::uint64_t k = 0; k < p.data.count(); ++k) {
            const sPartitionData& entry = p.data.at(k);
            out.u32(entry.objectIndex);
            out.u32(static_cast<std::uint32_t>(entry.triangles.count()));
            for (std::uint64_t t = 0; t < entry.triangles.count(); ++t) out.u32(entry.triangles.at(t));
        }
    }
    out.u32(static_cast<std::uint32_t>(groupSlots().size()));
    for (const std::uint32_t slot : groupSlots()) out.u32(slot);
    out.u32(static_cast<std::uint32_t>(groupBoxes().size()));
    for (const sTriangleGroupBox& box : groupBoxes())
        for (const float* corner : {box.minimum, box.maximum})
            for (int axis = 0; axis < 3; ++axis) out.f32(corner[axis]);
    // The checksum is computed before u64 appends it, so it covers what lies between the magic and
    // itself, the same range that readCache cuts out with since.
    out.u64(out.checksum(CacheMagicLength));
    return out.finish(output);
}

// Cheap tests of counts and structure come first, while hashing the bytes and the meshes is left
// to tasks at the end. On false, mPartitions and the root numbers may be partly filled, and the
// caller must reset them as the constructor does.
bool cPartitionedMeshSet::readCache(zemIO::cInputStream& cache, std::uint32_t workers) {
    const detail::cStreamBytes bytes = detail::readRest(cache);
    cCacheReader in(bytes.view());
    char magic[CacheMagicLength];
    if (!in.bytes(magic, CacheMagicLength) || std::memcmp(magic, CacheMagic, CacheMagicLength) != 0) return false;
    std::uint32_t version = 0, objectCount = 0;
    // The file's object count must equal that of the meshes given, in the same order, since all
    // later records refer to objects by number.
    if (!in.u32(version) || version != CacheVersion || !in.u32(objectCount) || objectCount != mObjects.count())
        return false;

    // Compared with the meshes' own once the rest is read, which may refuse
    // the cache sooner.
    std::vector<std::uint64_t> fingerprints(objectCount);
    std::uint64_t triangleTotal = 0;
    for (std::uint32_t i = 0; i < objectCount; ++i) {
        const cTriangleMesh* mesh = mObjects.at(i).object.get();
        std::uint32_t vertices = 0, triangles = 0;
        std::uint64_t fingerprint = 0;
        std::int32_t root = 0;
        if (!in.u32(vertices) || !in.u32(triangles) || !in.u64(fingerprint) || !in.i32(root)) return false;
        // Differing counts refuse the cache without hashing any mesh. A missing mesh matches only
        // zeros.
        if (vertices != (mesh ? mesh->vertexCount() : 0) || triangles != (mesh ? mesh->triangleCount() : 0))
            return false;
        mObjects.at(i).rootPartition = root;
        fingerprints[i] = fingerprint;
        // Counts deleted triangles too, which makes it an upper limit for the listed ones, not the
        // exact number.
        triangleTotal += mesh ? mesh->triangles().count() : 0;
    }

    // A tree has at most one leaf per listed triangle or object, and as many
    // inner partitions less one; no more triangles are listed than there are.
    std::uint32_t partitionCount = 0;
    // The limit is tested before the count sizes any array, so that a damaged number cannot demand
    // a huge allocation. For 10 triangles and 2 objects it is 25.
    if (!in.u32(partitionCount) || partitionCount == 0 || partitionCount > 2 * (triangleTotal + objectCount) + 1)
        return false;

    // Checked as the partitions are read, while their bytes are at hand:
    // children come after their parent, so a partition's object (the one
    // whose root partition is above it) is known before it is read.
    constexpr std::uint32_t NoObject = NoOwner;
    std::vector<std::uint32_t> objectOf(partitionCount, NoObject);
    for (std::uint32_t object = 0; object < objectCount; ++object) {
        const std::int32_t root = mObjects.at(object).rootPartition;
        // The range test has to come before the lookup in objectOf. No two objects may share a
        // root partition.
        if (root < 0 || root >= static_cast<std::int64_t>(partitionCount) || objectOf[root] != NoObject) return false;
        objectOf[root] = object;
    }
    std::vector<std::uint8_t> parents(partitionCount, 0);
    std::vector<std::uint64_t> found(objectCount, 0);
    // The objects of the leaves' triangle lists, for the exactly-once test
    // on the workers.
    std::vector<std::uint32_t> listOwners;
    mPartitions.reserve(partitionCount);
    std::uint64_t listed = 0;
    for (std::uint32_t i = 0; i < partitionCount; ++i) {
        // Filled in place: the array copies what it is given.
        mPartitions.append(sPartition());
        sPartition& p = *mPartitions.elementAt(i);
        if (!in.f32(p.box.minimum.x) || !in.f32(p.box.minimum.y) || !in.f32(p.box.minimum.z) ||
            !in.f32(p.box.maximum.x) || !in.f32(p.box.maximum.y) || !in.f32(p.box.maximum.z) ||
            !in.i32(p.firstChild) || !in.i32(p.secondChild))
            return false;
        // A partition with just one child fits neither case: it is no leaf, and the -1 of the
        // other child fails the test of after.
        const bool leaf = p.firstChild == -1 && p.secondChild == -1;
        const auto after = [&](std::int32_t child) {
            return child > static_cast<std::int64_t>(i) && child < static_cast<std::int64_t>(partitionCount);
        };
        // Already final here, because a parent has a lower number and passed its owner on when it
        // was read.
        const std::uint32_t owner = objectOf[i];
        if (!leaf) {
            if (!(after(p.firstChild) && after(p.secondChild) && p.firstChild != p.secondChild)) return false;
            // Each partition but the root has exactly one parent, and an
            // object's part holds no other object's root.
            for (const std::int32_t child : {p.firstChild, p.secondChild}) {
                if (++parents[child] > 1) return false;
                if (owner != NoObject) {
                    if (objectOf[child] != NoObject) return false;
                    objectOf[child] = owner;
                }
            }
        } else {
            std::uint32_t entries = 0;
            // The limit keeps a damaged count from reserving more entries than there are objects.
            if (!in.u32(entries) || entries > objectCount) return false;
            p.data.reserve(entries);
            for (std::uint32_t e = 0; e < entries; ++e) {
                p.data.append(sPartitionData());
                sPartitionData& entry = *p.data.elementAt(e);
                std::uint32_t count = 0;
                if (!in.u32(entry.objectIndex) || entry.objectIndex >= objectCount || !in.u32(count)) return false;
                // Only an object's own part may list its triangles.
                if (owner != NoObject && entry.objectIndex != owner) return false;
                // Past this test a list with triangles always has a real owner, so found[owner]
                // below stays within its array.
                if (count != 0 && owner == NoObject) return false;
                listed += count;
                // The running total is tested before the list is resized, so all lists together
                // never take more room than the meshes have triangles.
                if (listed > triangleTotal) return false;
                entry.triangles.resize(count, true);
                if (!in.u32s(entry.triangles.data(), count)) return false;
                if (count == 0) continue;
                // One owner per non-empty list, in reading order. The later walk over the
                // partitions consumes these in step, so it must visit the leaves in the same order
                // and skip empty lists too.
                listOwners.push_back(owner);
                found[owner] += count;
            }
        }
    }
    // The pick's groups, checked against the leaves once those are.
    std::uint32_t slotCount = 0, groupCount = 0;
    // There is one slot for each listed triangle, so this number is known before the slots are
    // read.
    if (!in.u32(slotCount) || slotCount != listed) return false;
    std::vector<std::uint32_t> slots(slotCount);
    if (!in.u32s(slots.data(), slotCount) || !in.u32(groupCount) || groupCount > listed) return false;
    std::vector<sTriangleGroupBox> groupBoxes(groupCount);
    static_assert(sizeof(sTriangleGroupBox) == 6 * sizeof(float), "a group's box is read as six floats");
    if (!in.f32s(groupBoxes.data(), 6 * std::size_t(groupCount))) return false;
    // Taken before the checksum is read, so the view ends where the checksum starts.
    const std::string_view checked = in.since(CacheMagicLength);
    std::uint64_t checksum = 0;
    if (!in.u64(checksum)) return false;
    // One parent for each partition but the first, and always one with a lower number, means that
    // following parents leads down to 0: the partitions form a single tree without cycles or loose
    // parts.
    for (std::uint32_t i = 1; i < partitionCount; ++i)
        if (parents[i] != 1) return false;

    // At this point only leaves have entries, so this marks the leaves that list triangles. The
    // pass below carries the marks up to the inner partitions.
    std::vector<std::uint8_t> holdsTriangles(partitionCount, 0);
    for (std::uint32_t i = 0; i < partitionCount; ++i) {
        const sPartition& p = *mPartitions.elementAt(i);
        for (std::uint64_t k = 0; k < p.data.count() && !holdsTriangles[i]; ++k)
            holdsTriangles[i] = p.data.elementAt(k)->triangles.count() != 0;
    }

    // Inner boxes hold their children's; a part without triangles (the
    // partition of an empty mesh) may lie anywhere.
    for (std::uint32_t i = partitionCount; i-- > 0;) {
        const sPartition& p = *mPartitions.elementAt(i);
        if (p.firstChild < 0) continue;
        for (std::int32_t child : {p.firstChild, p.secondChild})
            if (holdsTriangles[child]) {
                if (!contains(p.box, mPartitions.elementAt(static_cast<std::uint64_t>(child))->box)) return false;
                holdsTriangles[i] = 1;
            }
    }
    nameObjectsOfInnerPartitions(&objectOf);

    // The lists by object, in partition order within each.
    Meshes meshes;
    meshes.reserve(objectCount);
    for (std::uint32_t object = 0; object < objectCount; ++object) meshes.append(mObjects.at(object).object);
    sCacheChecks checks(meshes, checked);
    // Counts each object's lists one place further on, then sums them up. Lists owned by objects
    // 1, 0, 1 give {0, 1, 2} and then {0, 1, 3}: object 0 has list 0, object 1 has lists 1 and 2.
    for (const std::uint32_t owner : listOwners) ++checks.firstListOf[owner + 1];
    for (std::uint32_t object = 0; object < objectCount; ++object)
        checks.firstListOf[object + 1] += checks.firstListOf[object];
    checks.lists.resize(listOwners.size());
    // The next free place for each object, advanced as its lists are filed. firstListOf itself
    // must stay unchanged, since the tasks read their ranges from it.
    std::vector<std::uint64_t> next(checks.firstListOf.begin(), checks.firstListOf.end() - 1);
    std::size_t l = 0;
    for (std::uint32_t i = 0; i < partitionCount; ++i) {
        const sPartition& p = *mPartitions.elementAt(i);
        if (p.firstChild >= 0) continue;
        for (std::uint64_t k = 0; k < p.data.count(); ++k) {
            const zemCore::cArray<std::uint32_t>& list = p.data.elementAt(k)->triangles;
            // The span points into the partition's own array, so the leaves' lists must not be
            // resized or moved while the tasks read them.
            if (list.count() != 0) checks.lists[next[listOwners[l++]]++] = std::span(list.data(), list.count());
        }
    }
    const std::function<void(std::size_t)> check = [&](std::size_t task) { checks.run(meshes, task); };
    // The checksum, fingerprints and other results are filled in by the tasks handed over here, so
    // they are compared only after the call has returned; || evaluates it before the checksum
    // test. The slots and group boxes are moved from and must not be used afterwards.
    if (!adoptRayQueries(std::move(slots), std::move(groupBoxes), workers, checks.taskCount(), check) ||
        checksum != checks.checksum)
        return false;
    // Each object lists each of its drawable triangles once; that they are
    // live, inside their leaves' boxes and in their groups' boxes was
    // checked group by group as the pick's index was taken.
    for (std::uint32_t object = 0; object < objectCount; ++object)
        if (fingerprints[object] != checks.fingerprints[object] || !checks.listedOnce[object] ||
            found[object] != checks.drawable[object])
            return false;
    return true;
}

}  // namespace ulkGeometry
