/*
 * Gives the bricks of a streamed file the voxel interface of a volume, at three bytes a voxel.
 */
#pragma once

#include "volume/cBrickBase.h"
#include "volume/cStreamedBrickVolume.h"

namespace zemImaging {

// The voxels of a streamed volume in the 6-bit colour brick encoding.
class cStreamedColorVolume : public cStreamedBrickVolume {
public:
    cStreamedColorVolume(std::unique_ptr<zemIO::cInputStream> stream, const zemCore::cString& name,
                         std::uint32_t slotCount = 0);

    unsigned getBytesPerVoxel() const override { return 3; }
    // Coordinates here include the origin offset, while those of getVoxelRel start at 0; out needs
    // room for three bytes.
    bool getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override;
    bool getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override;
    void getOutsideValue(std::uint8_t* out) const override;

private:
    cColor6BitBrick shapeBrick;
};

}  // namespace zemImaging
