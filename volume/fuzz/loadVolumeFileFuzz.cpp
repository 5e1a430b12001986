// Reads any bytes as a volume file and, when one results, every voxel of
// it. Refusals are cExceptionBase; anything else escaping, every crash,
// leak or sanitizer report, and an allocation far beyond the input are
// findings.

#include "volume/c3DImage.h"
#include "volume/loadVolumeFile.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "io/cBufferInputStream.h"

#include <algorithm>
#include <cstddef>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    buffer->resize(static_cast<int>(size));
    std::copy(data, data + size, buffer->data());
    try {
        const auto volume = zemImaging::loadVolumeFile(std::make_shared<zemIO::cBufferInputStream>(buffer), nullptr);
        std::uint8_t voxel[4];
        for (std::uint32_t z = 0; z < volume->getDepth(); ++z)
            for (std::uint32_t y = 0; y < volume->getHeight(); ++y)
                for (std::uint32_t x = 0; x < volume->getWidth(); ++x) volume->getVoxelRel(x, y, z, voxel);
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
