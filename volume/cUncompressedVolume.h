#pragma once

#include "volume/c3DImage.h"

#include <cstdint>
#include <memory>

namespace zemImaging {

// A volume held as one plain array: 16-bit values (kind 0 unsigned, kind 1
// signed; native little-endian) or 3-byte colours (kind 2), x fastest, then
// y, then z. Filled once by a reader; reads are lock-free afterwards.
// setVoxel is not synchronised with readers.
class cUncompressedVolume : public c3DImage {
public:
    enum VoxelKind : std::int32_t { Unsigned16 = 0, Signed16 = 1, Colour24 = 2 };

    // Zeroed voxels and outside value, default axes. Throws for a kind other
    // than 0, 1 or 2 and for a size whose byte count does not fit 64 bits.
    cUncompressedVolume(std::int32_t voxelKind, const zemMath::Vector3<std::uint32_t>& size,
                        const zemMath::Vector3<std::int32_t>& originOffset, const Vector3f& voxelSize);
    // The same with the voxels given: an array of the size's byte count that
    // a reader filled as its data arrived.
    cUncompressedVolume(std::int32_t voxelKind, const zemMath::Vector3<std::uint32_t>& size,
                        const zemMath::Vector3<std::int32_t>& originOffset, const Vector3f& voxelSize,
                        std::unique_ptr<std::uint8_t[]> filled);
    ~cUncompressedVolume() override;

    unsigned getBytesPerVoxel() const override { return bytesPerVoxel; }
    bool getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override;
    bool getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override;
    void setVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, const std::uint8_t* in) override;
    void setVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, const std::uint8_t* in) override;
    void getOutsideValue(std::uint8_t* out) const override;
    // The generic sampler reading the array directly: the same pixels
    // without a virtual call per voxel.
    void sampleSlice(std::uint8_t* output, unsigned pixelBytes, const Vector3f& origin, const Vector3f& uStep,
                     const Vector3f& vStep, unsigned outputWidth, unsigned firstRow, unsigned rowCount,
                     int interpolation, const CancelFlag* cancel) const override;
    // The generic axis copy reading the array directly, each voxel a move of
    // its width.
    void copyAxisSlice(std::uint8_t* output, unsigned pixelBytes, const zemMath::Dimension2<unsigned>& size,
                       const std::array<std::uint8_t, 2>& axes, const std::array<std::int8_t, 2>& steps,
                       unsigned firstRow, unsigned rowCount,
                       const std::array<std::int32_t, 3>& startVoxel) const override;

    // 2 or 3; throws for a kind other than 0, 1 or 2.
    static std::uint8_t bytesOfKind(std::int32_t voxelKind);

    // Picks a 16-bit value that the data does not use as the outside value
    // (nothing for colour). Throws "Unable to assign zero value." when every
    // candidate occurs.
    void chooseOutsideValue();

    std::int32_t getVoxelKind() const { return voxelKind; }
    std::uint64_t getVoxelByteCount() const { return voxelBytes; }
    // The voxel array, for readers that fill it and for whole-volume walks.
    std::uint8_t* getVoxels() { return voxels.get(); }
    const std::uint8_t* getVoxels() const { return voxels.get(); }

private:
    // Calls use with the reader of the array for this volume's voxel width
    // and outside rule.
    template <class Use>
    void withFetch(Use&& use) const;
    // The sampler over the array, for any plane and interpolation.
    void sampleGenericRows(std::uint8_t* output, unsigned pixelBytes, const Vector3f& relativeOrigin,
                           const Vector3f& uStep, const Vector3f& vStep, unsigned outputWidth, unsigned firstRow,
                           unsigned rowCount, int interpolation, const CancelFlag* cancel) const;
    // Nearest rows whose step moves along voxel axis 0, 1 or 2, the others
    // by less than a voxel over a row.
    void sampleRowsAlongAxis(int axis, std::uint8_t* output, unsigned pixelBytes, Vector3f relativeOrigin,
                             const Vector3f& uStep, const Vector3f& vStep, unsigned outputWidth, unsigned firstRow,
                             unsigned rowCount, const CancelFlag* cancel) const;
    bool copyRun(std::uint8_t* pixel, const std::uint8_t* voxelLine, float start, float step, unsigned first,
                 unsigned last, const std::uint8_t* outsidePixel) const;
    // The first voxel of row y of slab z.
    const std::uint8_t* line(std::uint32_t y, std::uint32_t z) const;

    std::unique_ptr<std::uint8_t[]> voxels;
    std::uint64_t voxelBytes = 0;
    std::int32_t voxelKind;
    std::uint8_t bytesPerVoxel;
    std::uint8_t outsideValue[3] = {0, 0, 0};
};

}  // namespace zemImaging
