#pragma once

#include "volume/c3DImage.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

namespace zemImaging {

// The brick geometry of a volume kept as cubic bricks in their file
// encoding: the brick edge (a power of two), the bricks per axis and their
// strides. The voxel (x, y, z) (relative) lies in brick (x, y, z) >> shift,
// at (x & mask) + ((y & mask) << shift) + ((z & mask) << 2 shift) inside it.
// Set once by the loader, read-only once the store is filled.
class cBrickVolume : public c3DImage {
public:
    explicit cBrickVolume(std::uint32_t brickEdge);
    cBrickVolume(const cBrickVolume& other) = default;

    // Recomputes every brick field from the size and the edge and clears
    // storeFilled. The edge must be a power of two.
    void updateBrickGeometry();
    // Sets size, offset, voxel size and edge, then updateBrickGeometry; the
    // caller sets the axes. Throws "Volume is readonly." once the store is
    // filled, before anything changes.
    void setBrickGeometry(const zemMath::Vector3<std::uint32_t>& size, const zemMath::Vector3<std::int32_t>& offset,
                          const Vector3f& voxelSize, std::uint32_t edge);
    // Replaces the store by a zeroed one of size units (words or bytes) and
    // the brick table by a cleared one; storeFilled := size != 0.
    virtual void allocateBrickStore(std::uint64_t size) = 0;
    // Brick coordinates inside the grid; outside with throwsOutside set it throws.
    virtual bool checkBrick(std::uint32_t bx, std::uint32_t by, std::uint32_t bz) const;

    std::uint32_t getBrickEdge() const { return brickEdge; }
    std::uint32_t getBricksX() const { return bricksX; }
    std::uint32_t getBricksY() const { return bricksY; }
    std::uint32_t getBricksZ() const { return bricksZ; }
    std::uint32_t getBrickRowStride() const { return brickRowStride; }
    std::uint32_t getBrickSlabStride() const { return brickSlabStride; }
    std::uint32_t getBrickCount() const { return brickCount; }
    std::uint32_t getBrickShift() const { return brickShift; }
    std::uint32_t getBrickMask() const { return brickMask; }
    bool isStoreFilled() const { return storeFilled; }

protected:
    // Stores come from calloc: the system hands out large blocks already
    // zeroed, so a store that a reader fills at once is not cleared twice.
    struct sFreeStore {
        void operator()(void* store) const noexcept { std::free(store); }
    };
    template <class Unit>
    using Store = std::unique_ptr<Unit[], sFreeStore>;
    template <class Unit>
    static Store<Unit> zeroedStore(std::uint64_t units) {
        if (units > std::numeric_limits<std::size_t>::max() / sizeof(Unit)) throw std::bad_alloc();
        void* store = std::calloc(static_cast<std::size_t>(units), sizeof(Unit));
        if (store == nullptr) throw std::bad_alloc();
        return Store<Unit>(static_cast<Unit*>(store));
    }

    // The brick index and the voxel's index inside its brick.
    std::uint32_t brickIndexOf(std::uint32_t x, std::uint32_t y, std::uint32_t z) const {
        return (z >> brickShift) * brickSlabStride + (y >> brickShift) * brickRowStride + (x >> brickShift);
    }
    std::uint32_t indexInBrick(std::uint32_t x, std::uint32_t y, std::uint32_t z) const {
        return (x & brickMask) + ((y & brickMask) << brickShift) + ((z & brickMask) << (2 * brickShift));
    }

    std::uint32_t brickEdge;
    std::uint32_t bricksX = 0;
    std::uint32_t bricksY = 0;
    std::uint32_t bricksZ = 0;
    std::uint32_t brickRowStride = 0;
    std::uint32_t brickSlabStride = 0;
    std::uint32_t brickCount = 0;
    std::uint32_t brickShift = 0;
    std::uint32_t brickMask = 0;
    bool storeFilled = false;
};

}  // namespace zemImaging
