#pragma once

#include "volume/cRawVolume.h"

#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string>

namespace zemIO {
class cInputStream;
}

namespace zemImaging {

// The header of a typed volume file: the version, the ten fields of the
// fixed block (in the machine's order once read), the orientation vectors
// and, from version 4, the brick-index flag and the reserved bytes after it.
struct sVolumeHeader {
    std::uint8_t version = 0;
    std::uint32_t brickEdge = 0;
    std::uint32_t size[3] = {0, 0, 0};
    std::int32_t originOffset[3] = {0, 0, 0};
    float voxelSize[3] = {0.0f, 0.0f, 0.0f};
    // x, y and z axis and a fourth vector that nothing uses.
    std::array<zemMath::Vector3<float>, 4> axes{
        zemMath::Vector3<float>{1.0f, 0.0f, 0.0f}, zemMath::Vector3<float>{0.0f, -1.0f, 0.0f},
        zemMath::Vector3<float>{0.0f, 0.0f, -1.0f}, zemMath::Vector3<float>{0.0f, 0.0f, 0.0f}};
    std::uint8_t brickIndexFlag = 0;
    std::array<std::uint8_t, 1024> reserved{};
};

// The type names of the typed volume files.
inline constexpr const char* maskVolumeType = "VariableBitBrickVolume";
inline constexpr const char* colourVolumeType = "Color6BitBrickVolume";
inline constexpr const char* uncompressedVolumeType = "UncompressedVolume";

// Reads the type line (up to 100 bytes and a line feed) and, for the three
// typed formats (names compared ignoring case), the version byte, the fixed
// block and the blocks of the version; swap says the file is big-endian.
// A line beginning with "NRRD" ends the header right after the line. False
// for anything else, and for a stream that ends inside the header.
bool readVolumeHeader(zemIO::cInputStream& stream, std::string& typeLine, sVolumeHeader& header, bool& swap);

// Brick coordinates (x, y, z).
using BrickCoordinates = std::array<std::uint32_t, 3>;

// Throws "Volume size %u x %u x %u has no voxels." when an extent is 0.
void checkVolumeSize(const std::uint32_t (&size)[3]);

// Refuses a geometry that no volume can be placed by, naming the field: a
// voxel size that is not a finite length of 1e-6 to 1e6 mm on every axis, an
// origin offset beyond 2^24 voxels on an axis (past it float world positions
// lose whole voxels), axes with a component that is not finite or of a length
// outside 1e-6 to 1e6. Every reader calls it before it makes its volume.
void checkVoxelSize(const float (&voxelSize)[3], const char* field);
void checkOriginOffset(const std::int32_t (&originOffset)[3]);
void checkAxes(const std::array<zemMath::Vector3<float>, 4>& axes);
// The three checks over a typed file's header.
void checkVolumeGeometry(const sVolumeHeader& header);

// The bricks per axis of a brick file, after checking that it has voxels,
// that its edge is a power of two whose cube is at most 65,536 (8 for
// colour bricks) and that the brick count fits 32 bits. Throws saying which.
BrickCoordinates checkBrickGeometry(const sVolumeHeader& header, bool colour);

// Reads the 256-byte header of a legacy raw volume; false when the stream
// holds fewer bytes or the marker is 0.
bool readRawVolumeHeader(zemIO::cInputStream& stream, sRawVolumeHeader& header);

}  // namespace zemImaging
