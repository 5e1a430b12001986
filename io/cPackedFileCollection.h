#pragma once

#include "io/cInputStreamProducer.h"

#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zemIO {

using zemCore::cString;

namespace detail {
class cSharedSource;
}

// One entry of a packed-file container's directory.
struct sPackedFileEntry {
    // As the directory holds it; it comes from the file, so never make a
    // location of the file system from it unchecked.
    cString name;
    // Of the entry's first byte from the container's first byte.
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// A packed-file container read from a stream: its entries' bytes stored one
// after another behind a directory. The layout, every integer little-endian:
//
//   14 bytes  the magic "ZEM_PackedFile" (ASCII, no terminator)
//    4 bytes  the number of entries
//   then for each entry, in directory order:
//    2 bytes  the length of its name in bytes
//    n bytes  the name, UTF-8
//    8 bytes  the offset of its first byte from the container's first byte
//    8 bytes  its size in bytes
//   then the entries' bytes, where the offsets say.
//
// The directory is read at once when the collection is made. A stream
// without the magic, or whose directory ends before its count of entries
// does, gives no entries; an entry whose bytes would lie outside the stream
// is left out. Nothing from the directory is allocated or read before it
// has been checked against the stream's length.
//
// A producer of its entries by name: a URI's path, without a leading '/',
// is an entry's name; the first entry of a name wins. Lives in a shared
// pointer and keeps the stream, which it reads from then on; any number of
// threads may open and read its entries at once.
class cPackedFileCollection : public cInputStreamProducer {
public:
    static constexpr std::string_view magic = "ZEM_PackedFile";

    // A null stream gives no entries.
    explicit cPackedFileCollection(std::shared_ptr<cInputStream> stream);

    // In directory order.
    const std::vector<sPackedFileEntry>& getEntries() const { return mEntries; }

    // A stream over the entry's bytes; null when there is no such entry.
    std::unique_ptr<cInputStream> open(const cURI& uri) override;
    bool exists(const cURI& uri) override;

private:
    void readDirectory();
    const sPackedFileEntry* entryAt(const cURI& uri) const;

    std::shared_ptr<detail::cSharedSource> mSource;
    std::vector<sPackedFileEntry> mEntries;
    std::unordered_map<std::u16string, std::size_t> mIndex;
};

}  // namespace zemIO
