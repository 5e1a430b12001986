/*
 * Writes a container as one directory followed by the entries' bytes back to back. A first pass
 * over the entries collects the UTF-8 names and the directory's size, a second builds the
 * directory with offsets that start right behind it, and then the data follows in the same order.
 */
#include "io/writePackedFile.h"

#include "io/cPackedFileCollection.h"
#include "io/detail/LittleEndian.h"

#include "core/cExceptionBase.h"

#include <cstdint>
#include <string>

namespace zemIO {

using namespace detail;

void writePackedFile(const std::vector<sPackedFileInput>& entries, cOutputStream& output) {
    std::vector<std::string> names;
    // The 4 bytes hold the entry count. An entry adds 2 for the name length, its name, and 16 for
    // offset and size, so "a.png" adds 23.
    std::uint64_t directorySize = cPackedFileCollection::magic.size() + 4;
    for (const sPackedFileInput& entry : entries) {
        names.emplace_back(entry.name.utf8(), static_cast<std::size_t>(entry.name.utf8Length()));
        // Checked before output starts, so a name too long for the 16-bit length field leaves
        // nothing written.
        if (names.back().size() > 0xFFFF)
            throw zemCore::cExceptionBase(
                cString::formatWide(u"Packed file entry name too long: %ls", entry.name.wideChars()));
        directorySize += 2 + names.back().size() + 16;
    }

    std::vector<unsigned char> directory(cPackedFileCollection::magic.begin(), cPackedFileCollection::magic.end());
    appendUInt32(directory, static_cast<std::uint32_t>(entries.size()));
    std::uint64_t offset = directorySize;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const auto& bytes = entries[index].bytes;
        const std::uint64_t size = bytes ? static_cast<std::uint64_t>(bytes->length()) : 0;
        appendUInt16(directory, static_cast<std::uint16_t>(names[index].size()));
        directory.insert(directory.end(), names[index].begin(), names[index].end());
        appendUInt64(directory, offset);
        appendUInt64(directory, size);
        offset += size;
    }

    const auto write = [&output](const unsigned char* data, std::size_t count) {
        if (count > 0 && output.write(data, count) != count)
            throw zemCore::cExceptionBase("Could not write the packed file.");
    };
    write(directory.data(), directory.size());
    for (const sPackedFileInput& entry : entries)
        if (entry.bytes) write(entry.bytes->constData(), static_cast<std::size_t>(entry.bytes->length()));
    output.flush();
}

}  // namespace zemIO
