// Reads any bytes as a zip archive: lists, finds and opens every entry and
// reads it to its end. A crash, a sanitizer report or an entry that gives
// more bytes than its size is a fault.

#include "io/cBufferInputStream.h"
#include "io/cURI.h"
#include "io/cZipEntryCollection.h"

#include "core/cBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::make_shared<zemCore::cBuffer<unsigned char, int>>(data, static_cast<int>(size));
    const auto archive = zemIO::makeZipEntryCollection(std::make_shared<zemIO::cBufferInputStream>(bytes));
    std::array<unsigned char, 4096> scratch{};
    for (const zemIO::sZipEntry& entry : archive->getEntries()) {
        archive->findEntry(entry.fileName, entry.folder.toString());
        archive->exists(zemIO::cURI(entry.name, true));
        const auto stream = archive->openEntry(entry);
        if (!stream) continue;
        std::uint64_t total = 0;
        while (const std::size_t got = stream->read(scratch.data(), scratch.size())) {
            total += got;
            if (total > entry.size) std::abort();
        }
    }
    return 0;
}
