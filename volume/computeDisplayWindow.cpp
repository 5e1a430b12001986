#include "volume/computeDisplayWindow.h"

#include "volume/c3DImage.h"
#include "volume/cUncompressedVolume.h"

#include <array>
#include <cstring>

namespace zemImaging {

namespace {

using HighByteHistogram = std::array<std::uint64_t, 256>;

void countArrayHighBytes(const cUncompressedVolume& volume, HighByteHistogram& bins) {
    const std::uint8_t* voxels = volume.getVoxels();
    const std::uint64_t count = volume.getVoxelByteCount() / 2;
    // Four tables filled in turn and summed afterwards: runs of one value
    // (air, the inside of a label) would otherwise make every increment wait
    // for the one before.
    std::array<HighByteHistogram, 4> partial{};
    std::uint64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        ++partial[0][voxels[2 * i + 1]];
        ++partial[1][voxels[2 * i + 3]];
        ++partial[2][voxels[2 * i + 5]];
        ++partial[3][voxels[2 * i + 7]];
    }
    for (; i < count; ++i) ++partial[0][voxels[2 * i + 1]];
    for (std::size_t bin = 0; bin < bins.size(); ++bin)
        bins[bin] = partial[0][bin] + partial[1][bin] + partial[2][bin] + partial[3][bin];
}

void countVoxelHighBytes(const c3DImage& volume, HighByteHistogram& bins) {
    const std::uint32_t width = volume.getWidth(), height = volume.getHeight(), depth = volume.getDepth();
    for (std::uint32_t z = 0; z < depth; ++z)
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                std::uint8_t bytes[2] = {0, 0};
                volume.getVoxelRel(x, y, z, bytes);
                std::uint16_t value;
                std::memcpy(&value, bytes, sizeof value);
                ++bins[value / 256];
            }
}

}  // namespace

sDisplayWindow computeDisplayWindow(const c3DImage& volume) {
    HighByteHistogram bins{};
    if (const auto* uncompressed = dynamic_cast<const cUncompressedVolume*>(&volume))
        countArrayHighBytes(*uncompressed, bins);
    else
        countVoxelHighBytes(volume, bins);

    // The voxel count is a 32-bit product and the threshold passes through
    // a float: both belong to the rule, so that every reader of a dataset
    // arrives at the same window.
    const std::uint32_t voxelCount = volume.getWidth() * volume.getHeight() * volume.getDepth();
    const auto threshold = static_cast<std::uint64_t>(static_cast<float>(voxelCount / 256) * 0.1f);
    int first = 256;
    int last = 0;
    bool found = false;
    for (int highByte = -128; highByte <= 127; ++highByte) {
        if (bins[static_cast<std::uint8_t>(highByte)] <= threshold) continue;
        if (!found) first = highByte;
        found = true;
        last = highByte;
    }
    return {static_cast<std::int16_t>((first + last) * 128), static_cast<std::int16_t>((last - first) * 256)};
}

}  // namespace zemImaging
