/*
 * Reads voxels straight out of encoded palette bricks without unpacking them first. The loader
 * calls allocateBrickStore, fills the bytes and records where each brick starts; after that a read
 * finds its brick through brickTable and lets decodeVoxel pick one colour. Single reads and the
 * slice samplers share readVoxel, so they agree on the pixels. With throwsOutside set, the slices
 * fall back to the base class.
 */
#include "volume/cColor6BitBrickVolume.h"

#include "volume/detail/SliceSampler.h"

#include <cstring>

namespace zemImaging {

cColor6BitBrickVolume::cColor6BitBrickVolume(std::uint32_t edge) : cBrickVolume(edge) {
    shapeBrick.setSize(static_cast<std::uint8_t>(colourBrickEdge));
    shapeBrick.setSize(static_cast<std::uint8_t>(brickEdge));
    if (brickCount > 0) brickTable = std::make_unique<const std::uint8_t*[]>(brickCount);
}

cColor6BitBrickVolume::~cColor6BitBrickVolume() = default;

void cColor6BitBrickVolume::decodeVoxel(const std::uint8_t* brick, std::uint32_t i, std::uint8_t* out) {
    const std::uint8_t k = brick[0];
    const std::uint8_t* colour = brick + 1;
    if (k != 0) {
        // Skips k and the k + 1 colours: with k = 1 the indices start at byte 1 + 3 * 2 = 7.
        const std::uint8_t* b = brick + 1 + 3 * (static_cast<std::uint32_t>(k) + 1);
        // Index i starts at bit 6i, so voxel 5 starts at bit 30, in byte 3.
        const std::uint32_t j = (6 * i) >> 3;
        std::uint32_t index;
        // Four indices fill three bytes, so i & 3 fixes the bit offset: 0, 6, 4 or 2. Cases 1 and
        // 2 straddle two bytes; for i = 1 the low two bits of b[0] become the top of the index and
        // the high four bits of b[1] the rest. Voxel 511 falls in the default case and reads only
        // byte 383, the last of the 384.
        switch (i & 3) {
        case 0:
            index = b[j] >> 2;
            break;
        case 1:
            index = ((b[j] << 4) & 63) | (b[j + 1] >> 4);
            break;
        case 2:
            index = ((b[j] << 2) & 63) | (b[j + 1] >> 6);
            break;
        default:
            index = b[j] & 63;
            break;
        }
        colour = brick + 1 + 3 * index;
    }
    out[0] = colour[2];
    out[1] = colour[1];
    out[2] = colour[0];
}

void cColor6BitBrickVolume::allocateBrickStore(std::uint64_t bytes) {
    // A fresh table is all null, and readVoxel answers a null brick with three zero bytes, so a
    // brick that the loader does not place reads as black.
    if (brickCount > 0) brickTable = std::make_unique<const std::uint8_t*[]>(brickCount);
    storeFilled = bytes != 0;
    if (bytes == 0) return;
    brickBytes = zeroedStore<std::uint8_t>(bytes);
    brickByteCount = bytes;
    // The first brick starts with the store; setBrickStart places the others.
    if (brickCount > 0) brickTable[0] = brickBytes.get();
}

bool cColor6BitBrickVolume::getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
    // A coordinate below the offset wraps around: 2 - 5 becomes 4294967293, which the upper bound
    // check in readVoxel rejects, so negatives need no test of their own.
    return getVoxelRel(x - static_cast<std::uint32_t>(originOffset.x), y - static_cast<std::uint32_t>(originOffset.y),
                       z - static_cast<std::uint32_t>(originOffset.z), out);
}

inline bool cColor6BitBrickVolume::readVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z,
                                             std::uint8_t* out) const {
    if (x >= width || y >= height || z >= depth) return false;
    const std::uint8_t* brick = brickTable[brickIndexOf(x, y, z)];
    if (brick == nullptr) {
        std::memset(out, 0, 3);
        return true;
    }
    decodeVoxel(brick, indexInBrick(x, y, z), out);
    return true;
}

bool cColor6BitBrickVolume::getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
    if (!checkVoxel(x, y, z)) return false;
    return readVoxel(x, y, z, out);
}

void cColor6BitBrickVolume::getOutsideValue(std::uint8_t* out) const { std::memset(out, 0, 3); }

// The sampler's reads, decoded in line.
struct cColor6BitBrickVolume::sBrickFetch {
    const cColor6BitBrickVolume& volume;
    bool read(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
        return volume.readVoxel(x, y, z, out);
    }
    void outside(std::uint8_t* out) const { std::memset(out, 0, 3); }
};

void cColor6BitBrickVolume::sampleSlice(std::uint8_t* output, unsigned pixelBytes, const Vector3f& origin,
                                        const Vector3f& uStep, const Vector3f& vStep, unsigned outputWidth,
                                        unsigned firstRow, unsigned rowCount, int interpolation,
                                        const CancelFlag* cancel) const {
    // The accessors throw outside the volume when told to: the generic
    // path keeps that.
    if (throwsOutside) {
        c3DImage::sampleSlice(output, pixelBytes, origin, uStep, vStep, outputWidth, firstRow, rowCount, interpolation,
                              cancel);
        return;
    }
    const std::uint32_t size[3] = {width, height, depth};
    // sBrickFetch reads coordinates relative to the volume, so the origin loses the offset here.
    const Vector3f relative = origin - Vector3f(static_cast<float>(originOffset.x), static_cast<float>(originOffset.y),
                                                static_cast<float>(originOffset.z));
    sliceSampling::sampleRows(sBrickFetch{*this}, size, output, pixelBytes, relative, uStep, vStep, outputWidth,
                              firstRow, rowCount, interpolation, cancel);
}

void cColor6BitBrickVolume::copyAxisSlice(std::uint8_t* output, unsigned pixelBytes,
                                          const zemMath::Dimension2<unsigned>& size,
                                          const std::array<std::uint8_t, 2>& axes,
                                          const std::array<std::int8_t, 2>& steps, unsigned firstRow,
                                          unsigned rowCount, const std::array<std::int32_t, 3>& startVoxel) const {
    if (throwsOutside) {
        c3DImage::copyAxisSlice(output, pixelBytes, size, axes, steps, firstRow, rowCount, startVoxel);
        return;
    }
    checkAxisCopy(pixelBytes, axes);
    // startVoxel passes through unchanged and is therefore taken as already relative to the
    // volume.
    sliceSampling::copyAxisRows(sBrickFetch{*this}, output, pixelBytes, 3, size.width, axes, steps, firstRow, rowCount,
                                startVoxel);
}

}  // namespace zemImaging
