#pragma once

#include "volume/cUncompressedVolume.h"

#include <cstdint>

namespace zemImaging {

// The parsed 256-byte header of a legacy raw volume file, kept as parsed.
struct sRawVolumeHeader {
    std::uint16_t marker = 0;
    std::uint8_t swap = 0;
    std::uint8_t dataType = 0;
    // 0 for data type 2, 2 for data type 5.
    std::int32_t value = 0;
    std::uint32_t size[3] = {0, 0, 0};
    std::uint32_t further[3] = {0, 0, 0};
    std::uint32_t originOffset[3] = {0, 0, 0};
    float voxelSize[3] = {0.0f, 0.0f, 0.0f};
};

// An uncompressed volume read from a legacy raw file, with that file's
// header record; nothing reads the record back.
class cRawVolume : public cUncompressedVolume {
public:
    cRawVolume(std::int32_t voxelKind, const sRawVolumeHeader& header);

    const sRawVolumeHeader& getHeader() const { return header; }

private:
    sRawVolumeHeader header;
};

}  // namespace zemImaging
