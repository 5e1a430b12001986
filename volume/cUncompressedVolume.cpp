#include "volume/cUncompressedVolume.h"

#include "volume/detail/SliceSampler.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

std::uint8_t bytesOfKind(std::int32_t kind) {
    switch (kind) {
    case cUncompressedVolume::Unsigned16:
    case cUncompressedVolume::Signed16:
        return 2;
    case cUncompressedVolume::Colour24:
        return 3;
    default:
        throw cExceptionBase(
            cString::format("Unsupported voxel kind %d: expected 0 (unsigned 16-bit), 1 (signed 16-bit) or 2 "
                            "(colour).",
                            kind));
    }
}

std::uint64_t byteCountOf(const zemMath::Vector3<std::uint32_t>& size, std::uint8_t bytes) {
    std::uint64_t count = bytes;
    for (std::uint32_t extent : {size.x, size.y, size.z}) {
        if (extent != 0 && count > std::numeric_limits<std::uint64_t>::max() / extent)
            throw cExceptionBase(cString::format("A volume of %u x %u x %u voxels is too large.", size.x, size.y,
                                                 size.z));
        count *= extent;
    }
    if (count > std::numeric_limits<std::size_t>::max())
        throw cExceptionBase(cString::format("A volume of %u x %u x %u voxels is too large.", size.x, size.y, size.z));
    return count;
}

// Direct array reads for the sampler: the accessors' results, inlined.
struct sArrayVoxelFetch {
    const std::uint8_t* voxels;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t depth;
    unsigned bytes;
    const std::uint8_t* outsideValue;
    bool read(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
        if (x >= width || y >= height || z >= depth) return false;
        const std::size_t index = (static_cast<std::size_t>(z) * height + y) * width + x;
        std::memcpy(out, voxels + index * bytes, bytes);
        return true;
    }
    void outside(std::uint8_t* out) const { std::memcpy(out, outsideValue, bytes); }
};

}  // namespace

cUncompressedVolume::cUncompressedVolume(std::int32_t kind, const zemMath::Vector3<std::uint32_t>& size,
                                         const zemMath::Vector3<std::int32_t>& offset, const Vector3f& voxelSize)
    : c3DImage(size, offset, voxelSize), voxelKind(kind), bytesPerVoxel(bytesOfKind(kind)) {
    voxelBytes = byteCountOf(size, bytesPerVoxel);
    voxels = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(voxelBytes));
}

cUncompressedVolume::~cUncompressedVolume() = default;

bool cUncompressedVolume::getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
    return getVoxelRel(x - static_cast<std::uint32_t>(originOffset.x), y - static_cast<std::uint32_t>(originOffset.y),
                       z - static_cast<std::uint32_t>(originOffset.z), out);
}

bool cUncompressedVolume::getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
    if (x >= width || y >= height || z >= depth) return outsideResult();
    const std::size_t index = (static_cast<std::size_t>(z) * height + y) * width + x;
    std::memcpy(out, voxels.get() + index * bytesPerVoxel, bytesPerVoxel);
    return true;
}

void cUncompressedVolume::setVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, const std::uint8_t* in) {
    setVoxelRel(x - static_cast<std::uint32_t>(originOffset.x), y - static_cast<std::uint32_t>(originOffset.y),
                z - static_cast<std::uint32_t>(originOffset.z), in);
}

void cUncompressedVolume::setVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, const std::uint8_t* in) {
    if (x >= width || y >= height || z >= depth) {
        outsideResult();
        return;
    }
    const std::size_t index = (static_cast<std::size_t>(z) * height + y) * width + x;
    std::memcpy(voxels.get() + index * bytesPerVoxel, in, bytesPerVoxel);
}

void cUncompressedVolume::getOutsideValue(std::uint8_t* out) const { std::memcpy(out, outsideValue, bytesPerVoxel); }

void cUncompressedVolume::sampleSlice(std::uint8_t* output, unsigned pixelBytes, const Vector3f& origin,
                                      const Vector3f& uStep, const Vector3f& vStep, unsigned outputWidth,
                                      unsigned firstRow, unsigned rowCount, int interpolation,
                                      const CancelFlag* cancel) const {
    if (throwsOutside) {
        // The accessors throw outside the volume; keep that through the
        // generic path.
        c3DImage::sampleSlice(output, pixelBytes, origin, uStep, vStep, outputWidth, firstRow, rowCount, interpolation,
                              cancel);
        return;
    }
    const std::uint32_t size[3] = {width, height, depth};
    const Vector3f relative = origin - Vector3f(static_cast<float>(originOffset.x), static_cast<float>(originOffset.y),
                                                static_cast<float>(originOffset.z));
    const sArrayVoxelFetch fetch{voxels.get(), width, height, depth, bytesPerVoxel, outsideValue};
    sliceSampling::sampleRows(fetch, size, output, pixelBytes, relative, uStep, vStep, outputWidth, firstRow, rowCount,
                              interpolation, cancel);
}

void cUncompressedVolume::chooseOutsideValue() {
    if (voxelKind == Colour24) return;
    const std::size_t count = static_cast<std::size_t>(voxelBytes / 2);
    if (count == 0) return;
    std::int32_t minimum = std::numeric_limits<std::int32_t>::max();
    std::int32_t maximum = std::numeric_limits<std::int32_t>::min();
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t value;
        if (voxelKind == Signed16) {
            std::int16_t v;
            std::memcpy(&v, voxels.get() + 2 * i, 2);
            value = v;
        } else {
            std::uint16_t v;
            std::memcpy(&v, voxels.get() + 2 * i, 2);
            value = v;
        }
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
    const std::int32_t lowest = voxelKind == Signed16 ? -32768 : 0;
    const std::int32_t highest = voxelKind == Signed16 ? 32767 : 65535;
    std::int32_t chosen;
    if (minimum != lowest)
        chosen = lowest;
    else if (maximum == highest)
        throw cExceptionBase(cString("Unable to assign zero value."));
    else
        chosen = highest;
    const auto bits = static_cast<std::uint16_t>(chosen);
    std::memcpy(outsideValue, &bits, 2);
}

}  // namespace zemImaging
