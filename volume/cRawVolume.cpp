/*
 * Builds the uncompressed volume from a raw header's geometry and keeps a copy of the header.
 */
#include "volume/cRawVolume.h"

namespace zemImaging {

// The header's offsets are unsigned; the casts make them signed, so 0xFFFFFFFF becomes -1.
cRawVolume::cRawVolume(std::int32_t voxelKind, const sRawVolumeHeader& header)
    : cUncompressedVolume(voxelKind, {header.size[0], header.size[1], header.size[2]},
                          {static_cast<std::int32_t>(header.originOffset[0]),
                           static_cast<std::int32_t>(header.originOffset[1]),
                           static_cast<std::int32_t>(header.originOffset[2])},
                          {header.voxelSize[0], header.voxelSize[1], header.voxelSize[2]}),
      header(header) {}

}  // namespace zemImaging
