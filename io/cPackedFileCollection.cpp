/*
 * Reads a container's directory once, in the constructor, and then serves its entries by name.
 * readDirectory fills mEntries and, from it, mIndex, which maps a name to a position in mEntries.
 * Neither changes afterwards, so the pointers from entryAt stay valid as long as the collection.
 * open and exists both look names up through entryAt.
 */
#include "io/cPackedFileCollection.h"

#include "io/cURI.h"
#include "io/detail/LittleEndian.h"
#include "io/detail/cSharedSource.h"
#include "io/detail/textUnits.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zemIO {

using namespace detail;

namespace {

constexpr std::size_t countSize = 4;
// A name's length, its offset and its size.
constexpr std::size_t smallestEntrySize = 2 + 8 + 8;

}  // namespace

cPackedFileCollection::cPackedFileCollection(std::shared_ptr<cInputStream> stream)
    : mSource(cSharedSource::make(std::move(stream))) {
    if (mSource) readDirectory();
}

void cPackedFileCollection::readDirectory() {
    const std::uint64_t length = mSource->length();
    std::array<unsigned char, magic.size() + countSize> head{};
    // The full read also shows that the stream has at least 18 bytes, so the subtraction below
    // can't wrap.
    if (mSource->readAt(0, head.data(), head.size()) != head.size() ||
        !std::equal(magic.begin(), magic.end(), head.begin()))
        return;
    const std::uint32_t count = readUInt32(head.data() + magic.size());
    // Bounds the reserve below by what the stream can hold: 100 bytes leave 82 after the head,
    // room for at most 4 entries of 18 bytes, so a count of 5 is refused.
    if (count > (length - head.size()) / smallestEntrySize) return;

    // Collected apart from mEntries, so each early return below leaves the collection empty rather
    // than half filled.
    std::vector<sPackedFileEntry> entries;
    entries.reserve(count);
    std::uint64_t at = head.size();
    for (std::uint32_t index = 0; index < count; ++index) {
        std::array<unsigned char, 2> nameLength{};
        if (mSource->readAt(at, nameLength.data(), nameLength.size()) != nameLength.size()) return;
        const std::size_t nameSize = readUInt16(nameLength.data());
        at += nameLength.size();
        if (!fits(at, nameSize + 16, length)) return;
        std::vector<unsigned char> record(nameSize + 16);
        if (mSource->readAt(at, record.data(), record.size()) != record.size()) return;
        at += record.size();
        sPackedFileEntry entry;
        entry.name = cString(std::string(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(nameSize)));
        // The name comes first in the record: with a 5-byte name the offset is at bytes 5 to 12
        // and the size at 13 to 20.
        entry.offset = readUInt64(record.data() + nameSize);
        entry.size = readUInt64(record.data() + nameSize + 8);
        // Only this entry is dropped; at already points to the next record.
        if (fits(entry.offset, entry.size, length)) entries.push_back(std::move(entry));
    }
    mEntries = std::move(entries);
    // emplace keeps an existing key, which is what makes the first entry of a repeated name win.
    for (std::size_t index = 0; index < mEntries.size(); ++index)
        mIndex.emplace(std::u16string(unitsOf(mEntries[index].name)), index);
}

const sPackedFileEntry* cPackedFileCollection::entryAt(const cURI& uri) const {
    std::u16string name(unitsOf(uri.getPath().toString()));
    // For a name that is empty or only slashes the search gives npos, which min turns into the
    // whole length.
    name.erase(0, std::min(name.find_first_not_of(u'/'), name.size()));
    const auto found = mIndex.find(name);
    return found == mIndex.end() ? nullptr : &mEntries[found->second];
}

std::unique_ptr<cInputStream> cPackedFileCollection::open(const cURI& uri) {
    const sPackedFileEntry* entry = entryAt(uri);
    if (!entry) return nullptr;
    return std::make_unique<cSourceSliceInputStream>(mSource, entry->offset, entry->size);
}

bool cPackedFileCollection::exists(const cURI& uri) {
    return entryAt(uri) != nullptr;
}

}  // namespace zemIO
