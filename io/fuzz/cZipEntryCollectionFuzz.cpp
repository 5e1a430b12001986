// Reads any bytes as a zip archive: lists, finds and opens every entry and
// reads it to its end. A crash, a sanitizer report, an entry that gives
// more bytes than its size or a plain entry whose opening throws is a
// fault; reading may throw, since content that does not match the
// directory is an error. There is no content key: an enciphered entry that looks like a
// container must throw, its container being fuzzed on its own
// (readEncryptedStreamFuzz) without the deliberately slow key derivation.

#include "io/cBufferInputStream.h"
#include "io/cURI.h"
#include "io/cZipEntryCollection.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"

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
        std::unique_ptr<zemIO::cInputStream> stream;
        try {
            stream = archive->openEntry(entry);
        } catch (const zemCore::cExceptionBase&) {
            if (!entry.encrypted) std::abort();
            continue;
        }
        if (!stream) continue;
        std::uint64_t total = 0;
        try {
            while (const std::size_t got = stream->read(scratch.data(), scratch.size())) {
                total += got;
                if (total > entry.size) std::abort();
            }
        } catch (const zemCore::cExceptionBase&) {
            continue;
        }
    }
    return 0;
}
