#pragma once

#include "geometry/cAABBPartitionedSet.h"
#include "geometry/cTriangleMesh.h"

#include "core/cArray.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemIO {
class cInputStream;
class cOutputStream;
}  // namespace zemIO

namespace ulkGeometry {

// A partitioned set over an array of meshes, object i being mesh i. It is
// read from a cache stream when one is given and the cache fits, else built:
// with the parallel flag and more than 3 meshes, on the calling thread and
// worker threads named "PartitionedMeshSetBuilder[i]", each taking whole
// meshes; the tree is the
// same either way. A read checks the meshes' fingerprints, their triangle
// lists and its checksum, one mesh at a time, on the workers that check the
// pick's groups ("PartitionedSetGroups[i]"). A partition holding more triangles than the split
// threshold is split in two at the median of their centres along the
// longest side; objects are split the same way until each has its own
// partition.
//
// The cache ("write", read by the constructor) is little-endian:
//   "PartitionedMeshSet" (18 bytes of text), version (u32, 3), object count
//   (u32); per object: vertex count (u32), triangle count (u32), fingerprint
//   (u64: the 64-bit hash below of its position floats, seeded with that of
//   its triangles' corner indices), root partition (i32);
//   partition count (u32); per partition: box minimum and maximum (6 × f32),
//   first and second child (i32 each, -1 for a leaf); a leaf then has its
//   entry count (u32) and per entry the object (u32), triangle count (u32)
//   and triangle indices (u32 each); the pick's triangle groups: slot count
//   (u32, one per listed triangle), per listed triangle, leaf entry by leaf
//   entry in partition order, its position in the entry's list in group
//   order (u32), group count (u32) and per group of up to eight slots its
//   padded box (minimum and maximum, 6 × f32), so that a read builds nothing;
//   last, the checksum (u64) of every byte
//   after the text: XXH64 with seed 0, whose four lanes hash megabytes in
//   about the time it takes to read them.
// A cache is taken only whole and only when it fits the meshes given: same
// version, objects, counts and fingerprints, a proper tree (children after
// their parent, each partition reached once), each object's drawable
// triangles listed exactly once below its own root partition, and every box
// holding what lies below it, the slots ordering each entry's list and each
// group's box holding its triangles. Anything else is ignored and the set
// built.
// The objects that inner partitions name are derived from the leaves, not
// stored.
class cPartitionedMeshSet : public cAABBPartitionedSet {
public:
    using Meshes = zemCore::cArray<std::shared_ptr<const cTriangleMesh>>;

    // cache may be null. A null mesh counts as an object without triangles.
    // Failures of the build (a triangle using a vertex that is not there)
    // throw cExceptionBase.
    cPartitionedMeshSet(const Meshes& meshes, std::uint32_t splitThreshold, zemIO::cInputStream* cache,
                        bool parallel);

    // Whether the tree came from the cache stream.
    bool wasReadFromCache() const { return mReadFromCache; }

    // Writes the cache for these meshes; false when the stream took fewer
    // bytes than given.
    bool write(zemIO::cOutputStream& output) const;

private:
    bool readCache(zemIO::cInputStream& cache, std::uint32_t workers);
    void build(std::uint32_t splitThreshold, bool parallel);
    // ownerOf, where given, names for each partition the object whose root
    // is at or above it (NoOwner for none).
    void nameObjectsOfInnerPartitions(const std::vector<std::uint32_t>* ownerOf = nullptr);

    static constexpr std::uint32_t NoOwner = 0xFFFFFFFFu;

    bool mReadFromCache = false;
};

}  // namespace ulkGeometry
