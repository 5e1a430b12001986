#pragma once

#include "volume/cBrickBase.h"
#include "volume/cBrickVolume.h"

#include <cstdint>
#include <memory>

namespace zemImaging {

// A colour volume kept as 6-bit palette bricks of 8 x 8 x 8 voxels in one
// byte store: byte k (0: one colour), the palette of k + 1 colours stored
// reversed (stored p0, p1, p2 reads p2, p1, p0), then for k > 0 the 512
// indices of 6 bits, most significant bit first, and a spare byte. Filled
// once by the loader; any number of threads read it afterwards.
class cColor6BitBrickVolume : public cBrickVolume {
public:
    static constexpr std::uint32_t colourBrickEdge = 8;
    static constexpr std::uint32_t largestBrickBytes = 578;

    explicit cColor6BitBrickVolume(std::uint32_t brickEdge = colourBrickEdge);
    ~cColor6BitBrickVolume() override;

    // Bytes of a brick whose first byte is k: 4, or 3k + 389.
    static std::uint32_t brickBytesFor(std::uint8_t k) { return k == 0 ? 4 : 3u * k + 389; }
    // The three voxel bytes of voxel i of an encoded brick.
    static void decodeVoxel(const std::uint8_t* brick, std::uint32_t i, std::uint8_t* out);

    unsigned getBytesPerVoxel() const override { return 3; }
    bool getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override;
    bool getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override;
    void getOutsideValue(std::uint8_t* out) const override;
    // The generic sampler decoding the bricks directly: the same pixels
    // with one virtual call a part of a slice rather than one a voxel.
    void sampleSlice(std::uint8_t* output, unsigned pixelBytes, const Vector3f& origin, const Vector3f& uStep,
                     const Vector3f& vStep, unsigned outputWidth, unsigned firstRow, unsigned rowCount,
                     int interpolation, const CancelFlag* cancel) const override;
    // The same for the generic axis copy.
    void copyAxisSlice(std::uint8_t* output, unsigned pixelBytes, const zemMath::Dimension2<unsigned>& size,
                       const std::array<std::uint8_t, 2>& axes, const std::array<std::int8_t, 2>& steps,
                       unsigned firstRow, unsigned rowCount,
                       const std::array<std::int32_t, 3>& startVoxel) const override;
    void allocateBrickStore(std::uint64_t bytes) override;

    // For the loader: the store, and where each brick starts in it.
    std::uint8_t* getBrickBytes() { return brickBytes.get(); }
    std::uint64_t getBrickByteCount() const { return brickByteCount; }
    void setBrickStart(std::uint32_t brick, const std::uint8_t* start) { brickTable[brick] = start; }

private:
    struct sBrickFetch;
    // getVoxelRel inside the volume, outside false without the exception.
    bool readVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const;

    std::unique_ptr<const std::uint8_t*[]> brickTable;
    Store<std::uint8_t> brickBytes;
    std::uint64_t brickByteCount = 0;
    cColor6BitBrick shapeBrick;
};

}  // namespace zemImaging
