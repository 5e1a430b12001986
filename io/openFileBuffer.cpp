/*
 * Loads a file by sizing a buffer from what the stream reports, then filling it with repeated
 * reads.
 */
#include "io/openFileBuffer.h"

#include "io/cFile.h"
#include "io/cFileInputStream.h"

#include "core/cExceptionBase.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace zemIO {

std::shared_ptr<zemCore::cBuffer<unsigned char, int>> openFileBuffer(const cFile& file) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    std::optional<cFileInputStream> stream;
    try {
        stream.emplace(file);
    } catch (const zemCore::cExceptionBase&) {
        return buffer;
    }
    const std::uint64_t size = stream->available();
    // The limit is tested before the cast, since a larger size would not survive narrowing to int.
    if (size > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) || !buffer->resize(static_cast<int>(size)))
        return std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    std::size_t filled = 0;
    while (filled < size) {
        const std::size_t got = stream->read(buffer->data() + filled, static_cast<std::size_t>(size) - filled);
        if (got == 0) break;
        filled += got;
    }
    // Cuts the unfilled tail: 100 bytes announced but 60 read leaves 60.
    buffer->resize(static_cast<int>(filled));
    return buffer;
}

}  // namespace zemIO
