/*
 * Decodes single voxels out of the bricks that the base class fetches: volume coordinates become
 * relative ones, then a brick and a place inside it.
 */
#include "volume/cStreamedColorVolume.h"

#include "volume/cColor6BitBrickVolume.h"

#include <cstring>

namespace zemImaging {

cStreamedColorVolume::cStreamedColorVolume(std::unique_ptr<zemIO::cInputStream> stream, const zemCore::cString& name,
                                           std::uint32_t slotCount)
    : cStreamedBrickVolume(std::move(stream), name, slotCount) {
    shapeBrick.setSize(static_cast<std::uint8_t>(brickEdge));
}

bool cStreamedColorVolume::getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
    // Unsigned wrap lets one upper bound catch both sides: with an offset of 10, x = 4 becomes
    // 4294967290, which lies outside.
    return getVoxelRel(x - static_cast<std::uint32_t>(originOffset.x), y - static_cast<std::uint32_t>(originOffset.y),
                       z - static_cast<std::uint32_t>(originOffset.z), out);
}

bool cStreamedColorVolume::getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
    if (!checkVoxel(x, y, z)) return false;
    const std::uint8_t* brick = fetchBrick(x >> brickShift, y >> brickShift, z >> brickShift);
    // The pointer leads into the thread's own copy, so the voxel is decoded before any other
    // fetch.
    cColor6BitBrickVolume::decodeVoxel(brick, indexInBrick(x, y, z), out);
    return true;
}

void cStreamedColorVolume::getOutsideValue(std::uint8_t* out) const { std::memset(out, 0, 3); }

}  // namespace zemImaging
