/*
 * Derives the brick grid of a volume from its size and brick edge, and guards a filled store
 * against a change of grid. The constructor and setBrickGeometry both go through
 * updateBrickGeometry, so counts, strides, shift and mask come from one edge.
 */
#include "volume/cBrickVolume.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"

#include <bit>

namespace zemImaging {

cBrickVolume::cBrickVolume(std::uint32_t edge) : brickEdge(edge) { updateBrickGeometry(); }

void cBrickVolume::updateBrickGeometry() {
    brickShift = brickEdge == 0 ? 0 : static_cast<std::uint32_t>(std::bit_width(brickEdge) - 1);
    brickMask = brickEdge == 0 ? 0 : brickEdge - 1;
    const auto bricksOf = [&](std::uint32_t extent) {
        // Rounds up, so a partly covered brick counts: extent 17 with edge 8 gives (17 + 7) >> 3 =
        // 3. The 64-bit sum keeps an extent near the 32-bit limit from wrapping.
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(extent) + brickEdge - 1) >> brickShift);
    };
    bricksX = bricksOf(width);
    bricksY = bricksOf(height);
    bricksZ = bricksOf(depth);
    brickRowStride = bricksX;
    brickSlabStride = bricksX * bricksY;
    brickCount = brickSlabStride * bricksZ;
    // A new grid needs a new store; allocateBrickStore sets the flag again.
    storeFilled = false;
}

void cBrickVolume::setBrickGeometry(const zemMath::Vector3<std::uint32_t>& size,
                                    const zemMath::Vector3<std::int32_t>& offset, const Vector3f& voxels,
                                    std::uint32_t edge) {
    // The bricks of a filled store are laid out for the geometry they were
    // read with.
    if (storeFilled) throw zemCore::cExceptionBase(zemCore::cString("Volume is readonly."));
    setGeometry(size, offset, voxels);
    brickEdge = edge;
    updateBrickGeometry();
}

bool cBrickVolume::checkBrick(std::uint32_t bx, std::uint32_t by, std::uint32_t bz) const {
    if (bx < bricksX && by < bricksY && bz < bricksZ) return true;
    if (throwsOutside)
        throw zemCore::cExceptionBase(zemCore::cString::format(
            "Specified brick is outside the bounds of the volume (%g x %g x %g).", static_cast<double>(bricksX),
            static_cast<double>(bricksY), static_cast<double>(bricksZ)));
    return false;
}

}  // namespace zemImaging
