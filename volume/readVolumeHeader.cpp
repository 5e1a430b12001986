/*
 * Turns the leading bytes of a volume file into header fields and, separately, tests such fields
 * for usable values. Each of the two readers settles the byte order first and then converts
 * numbers through word16At and word32At, returning false on short or unrecognised data. The check
 * functions throw instead, quoting the offending values. Neither reader calls them, so a header
 * read with success can still hold a size of 0 or a NaN length until checkBrickGeometry and
 * checkVolumeGeometry have accepted it.
 */
#include "volume/readVolumeHeader.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "io/cInputStream.h"

#include <bit>
#include <cmath>
#include <cctype>
#include <cstring>
#include <limits>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

constexpr std::size_t longestTypeLine = 100;

std::uint32_t swapped32(std::uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

std::uint16_t swapped16(std::uint16_t value) { return static_cast<std::uint16_t>((value >> 8) | (value << 8)); }

// Copies the bytes because header numbers lie at unaligned offsets, such as the brick edge at byte
// 1.
std::uint32_t word32At(const std::uint8_t* bytes, bool swap) {
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return swap ? swapped32(value) : value;
}

std::uint16_t word16At(const std::uint8_t* bytes, bool swap) {
    std::uint16_t value;
    std::memcpy(&value, bytes, 2);
    return swap ? swapped16(value) : value;
}

// The casts to unsigned char matter: std::tolower is undefined for negative values, which a plain
// char above 127 can be.
bool equalIgnoringCase(const std::string& a, const char* b) {
    const std::size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool readExactly(zemIO::cInputStream& stream, std::uint8_t* bytes, std::size_t count) {
    return stream.read(bytes, count) == count;
}

constexpr std::uint64_t largestBrickVoxels = 65536;
constexpr std::uint32_t colourBrickEdge = 8;

}  // namespace

void checkVolumeSize(const std::uint32_t (&size)[3]) {
    if (size[0] == 0 || size[1] == 0 || size[2] == 0)
        throw cExceptionBase(cString::format("Volume size %u x %u x %u has no voxels.", size[0], size[1], size[2]));
}

namespace {

// Of the files' own precision, so that a length written as the nearest float
// to a bound is inside.
constexpr float smallestLength = 1e-6f;
constexpr float largestLength = 1e6f;
// 2^24 = 16,777,216; up to this size a float holds each whole number exactly.
constexpr std::int32_t largestOffset = 1 << 24;

// NaN and infinity fail here as well as zero, negative and out-of-range values.
bool isLength(float value) { return std::isfinite(value) && value >= smallestLength && value <= largestLength; }

}  // namespace

void checkVoxelSize(const float (&voxelSize)[3], const char* field) {
    for (const float size : voxelSize)
        if (!isLength(size))
            throw cExceptionBase(cString::format("Volume %s %g x %g x %g is not a length of 1e-06 to 1e+06 mm on every axis.",
                                                 field, static_cast<double>(voxelSize[0]),
                                                 static_cast<double>(voxelSize[1]), static_cast<double>(voxelSize[2])));
}

// Compares with both bounds instead of taking the absolute value, which would overflow for the
// smallest 32-bit integer.
void checkOriginOffset(const std::int32_t (&originOffset)[3]) {
    for (const std::int32_t offset : originOffset)
        if (offset < -largestOffset || offset > largestOffset)
            throw cExceptionBase(cString::format("Volume origin offset %d x %d x %d lies beyond 16,777,216 voxels.",
                                                 originOffset[0], originOffset[1], originOffset[2]));
}

// Tests the first three vectors only; the fourth is not looked at.
void checkAxes(const std::array<zemMath::Vector3<float>, 4>& axes) {
    for (int axis = 0; axis < 3; ++axis) {
        const zemMath::Vector3<float>& v = axes[axis];
        // Summed in double because a float square can overflow: a component of 1e20 squares to
        // 1e40. A NaN component makes the length NaN, which isLength refuses.
        const double length = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                                        static_cast<double>(v.z) * v.z);
        if (!isLength(static_cast<float>(length)))
            throw cExceptionBase(cString::format("Volume axis %c (%g, %g, %g) is no direction.", "xyz"[axis],
                                                 static_cast<double>(v.x), static_cast<double>(v.y),
                                                 static_cast<double>(v.z)));
    }
}

void checkVolumeGeometry(const sVolumeHeader& header) {
    checkVoxelSize(header.voxelSize, "voxel size");
    checkOriginOffset(header.originOffset);
    checkAxes(header.axes);
}

// Returns the bricks per axis, rounded up. Of the powers of two, edge 32 is the largest accepted
// (32,768 voxels), as 64 would give 262,144.
BrickCoordinates checkBrickGeometry(const sVolumeHeader& header, bool colour) {
    checkVolumeSize(header.size);
    const std::uint32_t edge = header.brickEdge;
    if (edge == 0 || !std::has_single_bit(edge))
        throw cExceptionBase(cString::format("Brick edge %u is not a power of two.", edge));
    if (colour && edge != colourBrickEdge)
        throw cExceptionBase(cString::format("Colour volume bricks have edge 8, not %u.", edge));
    // The edge is checked alone first: its cube overflows beyond 2^21.
    if (edge > 64 || static_cast<std::uint64_t>(edge) * edge * edge > largestBrickVoxels)
        throw cExceptionBase(cString::format("Brick edge %u gives bricks of more than 65,536 voxels.", edge));
    // For a power of two this is its logarithm: edge 8 has bit width 4, so the shift is 3.
    const std::uint32_t shift = static_cast<std::uint32_t>(std::bit_width(edge) - 1);
    BrickCoordinates counts{};
    std::uint64_t total = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // Size 100 with edge 8 gives (100 + 7) >> 3 = 13 bricks, the last partly filled. The sum
        // is 64-bit because a size near 2^32 would wrap.
        counts[axis] = static_cast<std::uint32_t>((static_cast<std::uint64_t>(header.size[axis]) + edge - 1) >> shift);
        // Each factor is below 2^32, so the product stays exact while it is.
        if (total <= std::numeric_limits<std::uint32_t>::max()) total *= counts[axis];
    }
    // Once too large, the total stays so, since checkVolumeSize has ruled out counts of 0. The
    // limit lets 32-bit numbers index every brick.
    if (total > std::numeric_limits<std::uint32_t>::max())
        throw cExceptionBase(cString::format("Volume size %u x %u x %u needs too many bricks.", header.size[0],
                                             header.size[1], header.size[2]));
    return counts;
}

// For an NRRD file it returns true with header and swap untouched, so the caller must look at
// typeLine before using either.
bool readVolumeHeader(zemIO::cInputStream& stream, std::string& typeLine, sVolumeHeader& header, bool& swap) {
    typeLine.clear();
    for (;;) {
        std::uint8_t byte;
        if (!readExactly(stream, &byte, 1)) return false;
        // A first byte other than these four letters, in either case, ends the attempt after a
        // single byte.
        if (typeLine.empty() && byte != '\n') {
            const int first = std::toupper(byte);
            if (first != 'V' && first != 'C' && first != 'U' && first != 'N') return false;
        }
        if (byte == '\n') break;
        typeLine.push_back(static_cast<char>(byte));
        // Keeps a file without line breaks from being read into the string to its end.
        if (typeLine.size() == longestTypeLine) break;
    }
    if (typeLine.rfind("NRRD", 0) == 0) return true;
    if (!equalIgnoringCase(typeLine, maskVolumeType) && !equalIgnoringCase(typeLine, colourVolumeType) &&
        !equalIgnoringCase(typeLine, uncompressedVolumeType))
        return false;

    // 41 bytes: the version byte, a 4-byte edge, then three 4-byte numbers each for size, origin
    // offset and voxel size, from bytes 5, 17 and 29.
    std::uint8_t fixed[41];
    if (!readExactly(stream, fixed, sizeof fixed)) return false;
    const std::uint8_t versionByte = fixed[0];
    bool littleEndian;
    // 0 and 0xFF both mean version 1 and differ only in byte order. They are tested first, as
    // masking 0xFF would give version 127. Otherwise the top bit is the order: 0x83 is version 3
    // little-endian, 0x03 version 3 big-endian.
    if (versionByte == 0 || versionByte == 0xFF) {
        header.version = 1;
        littleEndian = versionByte == 0xFF;
    } else {
        header.version = versionByte & 0x7F;
        littleEndian = (versionByte & 0x80) != 0;
    }
    swap = !littleEndian;
    header.brickEdge = word32At(fixed + 1, swap);
    for (int axis = 0; axis < 3; ++axis) {
        header.size[axis] = word32At(fixed + 5 + 4 * axis, swap);
        header.originOffset[axis] = static_cast<std::int32_t>(word32At(fixed + 17 + 4 * axis, swap));
        header.voxelSize[axis] = std::bit_cast<float>(word32At(fixed + 29 + 4 * axis, swap));
    }
    if (header.version < 3) return true;

    // Four vectors of three floats, read unswapped even when the fields before them were swapped.
    std::uint8_t orientation[48];
    if (!readExactly(stream, orientation, sizeof orientation)) return false;
    for (int vector = 0; vector < 4; ++vector) {
        float v[3];
        for (int component = 0; component < 3; ++component)
            v[component] = std::bit_cast<float>(word32At(orientation + 12 * vector + 4 * component, false));
        header.axes[vector] = {v[0], v[1], v[2]};
    }
    // Later versions use the same 2000 bytes as 1 + 1024 + 975, so the data after the header
    // starts at the same offset either way.
    if (header.version == 3) return stream.skip(2000) == 2000;
    std::uint8_t flagAndReserved[1025];
    if (!readExactly(stream, flagAndReserved, sizeof flagAndReserved)) return false;
    header.brickIndexFlag = flagAndReserved[0];
    std::memcpy(header.reserved.data(), flagAndReserved + 1, header.reserved.size());
    return stream.skip(975) == 975;
}

bool readRawVolumeHeader(zemIO::cInputStream& stream, sRawVolumeHeader& header) {
    std::uint8_t bytes[256];
    if (!readExactly(stream, bytes, sizeof bytes)) return false;
    // The last byte tells the two layouts apart. The extended one states its byte order in byte
    // 128; the short one is first taken as swapped.
    const bool extended = bytes[255] == 0xFF;
    bool swap = extended ? bytes[128] == 1 : true;
    std::uint16_t marker = word16At(bytes, swap);
    if (marker == 0) return false;
    // A first word of 1 reverses the order chosen above. In a short header the bytes 00 01 read as
    // 1 when swapped, so the fields after them are read unswapped.
    if (marker == 1) {
        swap = !swap;
        marker = swap ? 256 : 1;
    }
    // Cleared only now, so a refused file leaves the caller's header as it was.
    header = sRawVolumeHeader{};
    header.marker = marker;
    header.swap = swap ? 1 : 0;
    header.dataType = bytes[2];
    header.value = header.dataType == 5 ? 2 : 0;
    for (int axis = 0; axis < 3; ++axis) {
        header.size[axis] = word16At(bytes + 3 + 2 * axis, swap);
        header.originOffset[axis] = word16At(bytes + 9 + 2 * axis, swap);
    }
    // A size of 1.0 stored as 00 00 80 3F reads as about 4.6e-41 when swapped. The first axis
    // alone decides whether all three are read again unswapped.
    if (extended) {
        for (int axis = 0; axis < 3; ++axis)
            header.voxelSize[axis] = std::bit_cast<float>(word32At(bytes + 129 + 4 * axis, swap));
        // Files whose writer stored the sizes unswapped read as tiny numbers.
        if (swap && header.voxelSize[0] < 0.01f)
            for (int axis = 0; axis < 3; ++axis)
                header.voxelSize[axis] = std::bit_cast<float>(word32At(bytes + 129 + 4 * axis, false));
        // These words follow the three 4-byte voxel sizes: 129 + 12 = 141.
        for (int i = 0; i < 3; ++i) header.further[i] = word16At(bytes + 141 + 2 * i, swap);
    } else {
        // The short header holds no voxel size; a volume needs one, and 1 mm
        // is every volume's default.
        for (float& size : header.voxelSize) size = 1.0f;
    }
    return true;
}

}  // namespace zemImaging
