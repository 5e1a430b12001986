#pragma once

#include "volume/c3DImage.h"

#include <memory>
#include <vector>

namespace zemImaging {

// Several resolutions of one volume, answering each slice request from the
// coarsest level that is still fine enough for the pixel size. Geometry is
// the first level's; voxel reads go to the finest level. Built while a
// dataset loads, unchanged afterwards; reads are as thread-safe as its levels.
class cMultiResolutionVolume : public c3DImage {
public:
    struct sSubVolume {
        std::shared_ptr<c3DImage> volume;
        // The smallest of the level's voxel sizes.
        float resolution;
    };

    explicit cMultiResolutionVolume(std::shared_ptr<c3DImage> firstLevel);

    // Inserts the level in order of resolution (finest first); throws when a
    // level of the same resolution is already there.
    void addVolume(std::shared_ptr<c3DImage> level);
    const std::vector<sSubVolume>& getLevels() const { return levels; }

    unsigned getBytesPerVoxel() const override;
    bool getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override;
    bool getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override;
    void getOutsideValue(std::uint8_t* out) const override;
    // Chooses the level by the pixel footprint, scales the origin and steps
    // into its voxels and lets it sample.
    void sampleSlice(std::uint8_t* output, unsigned pixelBytes, const Vector3f& origin, const Vector3f& uStep,
                     const Vector3f& vStep, unsigned outputWidth, unsigned firstRow, unsigned rowCount,
                     int interpolation, const CancelFlag* cancel) const override;

    // The index of the level that sampleSlice uses for these steps.
    std::size_t chooseLevel(const Vector3f& uStep, const Vector3f& vStep) const;

private:
    const c3DImage& finest() const;

    std::vector<sSubVolume> levels;
};

}  // namespace zemImaging
