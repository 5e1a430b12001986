// Reads any bytes as a packed-file container and every entry of it to its
// end. A crash, a sanitizer report or an entry that gives more bytes than
// its size is a fault.

#include "io/cBufferInputStream.h"
#include "io/cPackedFileCollection.h"
#include "io/cURI.h"

#include "core/cBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::make_shared<zemCore::cBuffer<unsigned char, int>>(data, static_cast<int>(size));
    const auto container =
        std::make_shared<zemIO::cPackedFileCollection>(std::make_shared<zemIO::cBufferInputStream>(bytes));
    std::array<unsigned char, 4096> scratch{};
    for (const zemIO::sPackedFileEntry& entry : container->getEntries()) {
        const auto stream = container->open(zemIO::cURI(entry.name, true));
        if (!stream) continue;
        std::uint64_t total = 0;
        while (const std::size_t got = stream->read(scratch.data(), scratch.size())) {
            total += got;
            if (total > size) std::abort();
        }
    }
    return 0;
}
