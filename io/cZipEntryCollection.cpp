#include "io/cZipEntryCollection.h"

#include "io/cBufferInputStream.h"
#include "io/cURI.h"
#include "io/cZipInputStream.h"
#include "io/detail/EncryptedContainer.h"
#include "io/detail/LittleEndian.h"
#include "io/detail/ZipRecords.h"
#include "io/detail/cCheckedEntryInputStream.h"
#include "io/detail/cSharedSource.h"
#include "io/detail/textUnits.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <utility>

namespace zemIO {

using namespace detail;

namespace {

// The characters of bytes 0x80 to 0xFF in code page 437, the names' code
// page when an entry does not declare UTF-8.
constexpr std::array<char16_t, 128> codePage437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

cString decodeName(std::string_view bytes, bool utf8) {
    if (utf8 || std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
        return cString(std::string(bytes));
    std::u16string units;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        units.push_back(value < 0x80 ? value : codePage437[value - 0x80]);
    }
    return cString(units.c_str(), 0, static_cast<std::int32_t>(units.size()));
}

// A name as a path from the root: normalised as every path is, without a
// leading '/'.
std::u16string rootRelative(const cPath& path) {
    std::u16string units(unitsOf(path.toString()));
    units.erase(0, std::min(units.find_first_not_of(u'/'), units.size()));
    return units;
}

bool inflatableTo(std::uint64_t compressedSize, std::uint64_t size) {
    return compressedSize > std::numeric_limits<std::uint64_t>::max() / maxDeflateRatio ||
           size <= compressedSize * maxDeflateRatio;
}

struct sDirectoryPlace {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    // What every offset that the archive states is short by: the bytes put
    // in front of it after it was written.
    std::uint64_t shift = 0;
};

bool hasSignatureAt(cSharedSource& source, std::uint64_t offset, std::uint32_t signature) {
    std::array<unsigned char, 4> bytes{};
    return source.readAt(offset, bytes.data(), bytes.size()) == bytes.size() && readUInt32(bytes.data()) == signature;
}

// Where the central directory lies, from the end record and, when a
// locator precedes that, the ZIP64 end record; none for a stream without
// them, a damaged one and an archive spread over several disks.
std::optional<sDirectoryPlace> findDirectory(cSharedSource& source) {
    const std::uint64_t length = source.length();
    if (length < endRecordSize) return std::nullopt;
    const auto tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(length, endRecordSize + maxCommentSize));
    const std::uint64_t tailStart = length - tailSize;
    std::vector<unsigned char> tail(tailSize);
    if (source.readAt(tailStart, tail.data(), tailSize) != tailSize) return std::nullopt;

    // The last record whose comment fits is the archive's own: a comment
    // may hold the signature too.
    std::size_t at = tailSize - endRecordSize;
    for (;; --at) {
        if (readUInt32(&tail[at]) == endRecordSignature &&
            at + endRecordSize + readUInt16(&tail[at + 20]) <= tailSize)
            break;
        if (at == 0) return std::nullopt;
    }
    const unsigned char* record = &tail[at];
    const std::uint64_t endOffset = tailStart + at;
    std::uint32_t disk = readUInt16(record + 4);
    std::uint32_t directoryDisk = readUInt16(record + 6);
    sDirectoryPlace place{readUInt32(record + 16), readUInt32(record + 12)};
    std::uint64_t directoryEnd = endOffset;

    std::array<unsigned char, zip64LocatorSize> locator{};
    if (endOffset >= zip64LocatorSize &&
        source.readAt(endOffset - zip64LocatorSize, locator.data(), locator.size()) == locator.size() &&
        readUInt32(locator.data()) == zip64LocatorSignature) {
        // Where the locator says, or, in an archive with bytes in front,
        // right before the locator, where writers put the record.
        const std::uint64_t stated = readUInt64(locator.data() + 8);
        const std::uint64_t recordsStart = endOffset - zip64LocatorSize;
        const std::uint64_t adjacent = recordsStart >= zip64EndRecordSize ? recordsStart - zip64EndRecordSize : stated;
        std::array<unsigned char, zip64EndRecordSize> zip64{};
        std::optional<std::uint64_t> found;
        for (const std::uint64_t candidate : {stated, adjacent}) {
            if (fits(candidate, zip64EndRecordSize, recordsStart) &&
                source.readAt(candidate, zip64.data(), zip64.size()) == zip64.size() &&
                readUInt32(zip64.data()) == zip64EndRecordSignature) {
                found = candidate;
                break;
            }
        }
        if (!found) return std::nullopt;
        const std::uint64_t recordOffset = *found;
        disk = readUInt32(zip64.data() + 16);
        directoryDisk = readUInt32(zip64.data() + 20);
        place = {readUInt64(zip64.data() + 48), readUInt64(zip64.data() + 40)};
        directoryEnd = recordOffset;
    }
    if (disk != 0 || directoryDisk != 0) return std::nullopt;
    // An archive with bytes put in front whose offsets nobody adjusted (a
    // stub prepended, as self-extracting archives are made) is read as
    // Info-ZIP reads it: the directory ends where the end records begin, so
    // the gap between that and where it says it ends is the shift of every
    // offset. Taken only when a directory header stands there and none
    // where the archive says, so that an archive with bytes between its
    // directory and its end record still reads as it always did.
    if (place.size > 0 && place.size <= directoryEnd && place.offset < directoryEnd - place.size) {
        const std::uint64_t shifted = directoryEnd - place.size;
        if (hasSignatureAt(source, shifted, centralHeaderSignature) &&
            !hasSignatureAt(source, place.offset, centralHeaderSignature)) {
            place.shift = shifted - place.offset;
            place.offset = shifted;
        }
    }
    if (!fits(place.offset, place.size, directoryEnd)) return std::nullopt;
    return place;
}

// Takes the ZIP64 values of the fields that hold the mark from the extra
// field; false when the extra data is damaged or lacks one of them.
bool readZip64Fields(std::string_view extra, sZipEntry& entry) {
    while (!extra.empty()) {
        if (extra.size() < 4) return false;
        const auto* header = reinterpret_cast<const unsigned char*>(extra.data());
        const std::uint16_t id = readUInt16(header);
        const std::size_t size = readUInt16(header + 2);
        if (size > extra.size() - 4) return false;
        if (id == zip64ExtraId) {
            std::string_view fields = extra.substr(4, size);
            for (std::uint64_t* field : {&entry.size, &entry.compressedSize, &entry.headerOffset}) {
                if (*field != zip64SizeMark) continue;
                if (fields.size() < 8) return false;
                *field = readUInt64(reinterpret_cast<const unsigned char*>(fields.data()));
                fields.remove_prefix(8);
            }
            return true;
        }
        extra.remove_prefix(4 + size);
    }
    return entry.size != zip64SizeMark && entry.compressedSize != zip64SizeMark && entry.headerOffset != zip64SizeMark;
}

// The data of the entry lies within the stream, and its size is one that
// its data can give.
bool isPlausible(const sZipEntry& entry, std::uint64_t length) {
    if (!fits(entry.headerOffset, localHeaderSize, length) ||
        !fits(entry.headerOffset + localHeaderSize, entry.compressedSize, length))
        return false;
    if (entry.encrypted) return true;
    if (entry.method == storedMethod) return entry.size == entry.compressedSize;
    if (entry.method == deflatedMethod) return inflatableTo(entry.compressedSize, entry.size);
    return true;
}

// The stored bytes of an enciphered entry can be one container of what the
// entry holds: the stored content itself, or deflate data that reaches the
// entry's size.
bool holdsContainer(const sZipEntry& entry) {
    using namespace zemCrypto::detail;
    if (!isEncryptedContainerSize(entry.compressedSize)) return false;
    if (entry.method == storedMethod) return encryptedContainerSize(entry.size) == entry.compressedSize;
    return inflatableTo(entry.compressedSize, entry.size);
}

}  // namespace

cZipEntryCollection::cZipEntryCollection(std::shared_ptr<cInputStream> stream, cString archiveName)
    : mSource(cSharedSource::make(std::move(stream))), mArchiveName(std::move(archiveName)) {
    if (mSource) readDirectory();
}

void cZipEntryCollection::readDirectory() {
    const auto place = findDirectory(*mSource);
    if (!place) return;
    std::vector<unsigned char> directory(static_cast<std::size_t>(place->size));
    if (mSource->readAt(place->offset, directory.data(), directory.size()) != directory.size()) return;

    const std::string_view text(reinterpret_cast<const char*>(directory.data()), directory.size());
    std::vector<sZipEntry> entries;
    entries.reserve(directory.size() / centralHeaderSize);
    std::size_t at = 0;
    while (at < directory.size()) {
        const unsigned char* header = directory.data() + at;
        if (directory.size() - at < centralHeaderSize || readUInt32(header) != centralHeaderSignature) return;
        const std::size_t nameLength = readUInt16(header + 28);
        const std::size_t extraLength = readUInt16(header + 30);
        const std::size_t commentLength = readUInt16(header + 32);
        const std::size_t recordSize = centralHeaderSize + nameLength + extraLength + commentLength;
        if (directory.size() - at < recordSize) return;

        sZipEntry entry;
        const std::uint16_t flags = readUInt16(header + 8);
        entry.encrypted = (flags & encryptedFlag) != 0;
        entry.method = readUInt16(header + 10);
        entry.crc32 = readUInt32(header + 16);
        entry.compressedSize = readUInt32(header + 20);
        entry.size = readUInt32(header + 24);
        entry.headerOffset = readUInt32(header + 42);
        const std::string_view rawName = text.substr(at + centralHeaderSize, nameLength);
        const std::string_view extra = text.substr(at + centralHeaderSize + nameLength, extraLength);
        at += recordSize;
        if (!readZip64Fields(extra, entry) || entry.headerOffset > std::numeric_limits<std::uint64_t>::max() - place->shift)
            continue;
        entry.headerOffset += place->shift;
        if (!isPlausible(entry, mSource->length())) continue;

        entry.name = decodeName(rawName, (flags & utf8NameFlag) != 0);
        const std::u16string name(unitsOf(entry.name));
        const std::size_t slash = name.rfind(u'/');
        const std::size_t fileStart = slash == std::u16string::npos ? 0 : slash + 1;
        entry.fileName = cString(name.c_str() + fileStart);
        if (fileStart > 0) entry.folder = cPath(cString(name.c_str(), 0, static_cast<std::int32_t>(fileStart)));
        entries.push_back(std::move(entry));
    }
    mEntries = std::move(entries);
    for (std::size_t index = 0; index < mEntries.size(); ++index)
        if (!mEntries[index].fileName.isEmpty()) mFileIndex.emplace(rootRelative(cPath(mEntries[index].name)), index);
}

cString cZipEntryCollection::getFirstEntryName() const {
    return mEntries.empty() ? cString() : mEntries.front().name;
}

std::optional<sZipEntry> cZipEntryCollection::findEntry(const cString& fileName, const cString& folder) const {
    std::u16string folderText(unitsOf(folder));
    folderText.erase(0, std::min(folderText.find_first_not_of(u'/'), folderText.size()));
    if (!folderText.empty() && folderText.back() != u'/') folderText.push_back(u'/');
    const cPath folderPath(cString(folderText.c_str()));
    for (const sZipEntry& entry : mEntries)
        if (!entry.fileName.isEmpty() && entry.fileName == fileName && entry.folder == folderPath) return entry;
    return std::nullopt;
}

std::unique_ptr<cInputStream> cZipEntryCollection::openEntry(const std::optional<sZipEntry>& entry) const {
    if (!entry || !mSource || entry->fileName.isEmpty() ||
        (entry->method != storedMethod && entry->method != deflatedMethod) || !isPlausible(*entry, mSource->length()) ||
        (entry->encrypted && !holdsContainer(*entry)))
        return nullptr;
    std::array<unsigned char, localHeaderSize> header{};
    if (mSource->readAt(entry->headerOffset, header.data(), header.size()) != header.size() ||
        readUInt32(header.data()) != localHeaderSignature)
        return nullptr;
    const std::uint64_t dataOffset =
        entry->headerOffset + localHeaderSize + readUInt16(header.data() + 26) + readUInt16(header.data() + 28);
    if (!fits(dataOffset, entry->compressedSize, mSource->length())) return nullptr;
    std::unique_ptr<cInputStream> content;
    if (entry->encrypted)
        content = openEnciphered(*entry, dataOffset);
    else if (entry->method == storedMethod)
        content = std::make_unique<cSourceSliceInputStream>(mSource, dataOffset, entry->size);
    else
        content = std::make_unique<cZipInputStream>(
            std::make_shared<cSourceSliceInputStream>(mSource, dataOffset, entry->compressedSize), entry->size);
    if (!content) return nullptr;
    return std::make_unique<cCheckedEntryInputStream>(std::move(content), entry->size, entry->crc32, entry->name,
                                                      mArchiveName);
}

std::unique_ptr<cInputStream> cZipEntryCollection::openEnciphered(const sZipEntry& entry,
                                                                  std::uint64_t dataOffset) const {
    cSourceSliceInputStream stored(mSource, dataOffset, entry.compressedSize);
    const std::shared_ptr<const zemCore::cBuffer<unsigned char, int>> plain = decipherEntry(stored);
    if (entry.method == storedMethod) {
        // The directory is not authenticated: a size that the content does
        // not have was changed after the entry was enciphered.
        if (static_cast<std::uint64_t>(plain->length()) != entry.size) return nullptr;
        return std::make_unique<cBufferInputStream>(plain);
    }
    return std::make_unique<cZipInputStream>(std::make_shared<cBufferInputStream>(plain), entry.size);
}

const sZipEntry* cZipEntryCollection::entryAt(const cURI& uri) const {
    const auto found = mFileIndex.find(rootRelative(uri.getPath()));
    return found == mFileIndex.end() ? nullptr : &mEntries[found->second];
}

std::unique_ptr<cInputStream> cZipEntryCollection::open(const cURI& uri) {
    const sZipEntry* entry = entryAt(uri);
    return entry ? openEntry(*entry) : nullptr;
}

bool cZipEntryCollection::exists(const cURI& uri) {
    return entryAt(uri) != nullptr;
}

std::shared_ptr<cZipEntryCollection> makeZipEntryCollection(std::shared_ptr<cInputStream> stream,
                                                            const cString& archiveName) {
    return std::make_shared<cZipEntryCollection>(std::move(stream), archiveName);
}

}  // namespace zemIO
