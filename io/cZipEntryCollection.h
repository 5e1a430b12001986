#pragma once

#include "io/cEncryptable.h"
#include "io/cInputStreamProducer.h"
#include "io/cPath.h"

#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zemIO {

namespace detail {
class cSharedSource;
}

// One entry of a zip archive as the archive's central directory lists it.
struct sZipEntry {
    // The name as the archive stores it, '/'-separated ("dir/m0042.iv";
    // "dir/" for a folder). It comes from the file: never make a location
    // of the file system from it unchecked, it may be absolute or hold "..".
    cString name;
    // The part after the last '/'; empty for a folder entry.
    cString fileName;
    // The part up to and including the last '/'; empty in the root.
    cPath folder;
    // Bytes of the entry's content.
    std::uint64_t size = 0;
    // Bytes of the stored data: the same as size for a stored entry.
    std::uint64_t compressedSize = 0;
    std::uint32_t crc32 = 0;
    // 0 stored, 8 deflated. Entries of other methods are listed but do not
    // open.
    std::uint16_t method = 0;
    // Enciphered: the directory's general-purpose flag has bit 0 set, and
    // the stored bytes are an encrypted container that the collection's
    // content key opens (the scheme is described in cEncryptable.h).
    bool encrypted = false;
    // Where the entry's local header begins in the archive.
    std::uint64_t headerOffset = 0;
};

// A zip archive read from a stream: its central directory (ZIP64 records
// included) is read once when it is made; entries are opened as streams
// that inflate deflated data as it is read. Names are UTF-8 when the entry
// says so, else code page 437.
//
// Nothing from the archive is trusted: a stream that holds no zip archive,
// or whose directory is damaged, gives a collection without entries; an
// entry whose data would lie outside the stream, or whose size no deflate
// data of its length can reach, is left out. An entry whose local header
// turns out damaged does not open. No size from the file is allocated or
// read before it has been checked against the stream's length. An entry's
// stream gives at most the entry's size and, read to its end, checks the
// content against the directory's size and CRC-32: content that ends early
// or does not match throws cExceptionBase from the read that meets it,
// naming the entry and the archive ("Zip entry '%s' in archive '%s' is
// damaged: its data does not match its CRC-32."), never passing damaged
// bytes off as good (cCheckedEntryInputStream).
//
// An archive with bytes in front of it whose offsets were not adjusted (a
// stub prepended by concatenation, as self-extracting archives are made)
// reads as if the bytes were not there.
//
// A producer of its entries by name: a URI's path names an entry from the
// archive's root. Lives in a shared pointer and keeps the stream, which it
// reads from then on; any number of threads may open and read its entries
// at once.
//
// Enciphered entries open with the content key that the dataset hands over
// (setContentKey). Such an entry is authenticated and deciphered whole when
// it is opened, so a missing or wrong key and damaged bytes are errors of
// opening, never bytes read; whether its deflate data then holds what the
// directory promises shows as for any other entry.
class cZipEntryCollection : public cInputStreamProducer, public zemCrypto::cEncryptable {
public:
    // A null stream gives no entries. The archive's name (its file's path)
    // is what the errors of reading its entries name it by; without one
    // they name the entry alone.
    explicit cZipEntryCollection(std::shared_ptr<cInputStream> stream, cString archiveName = cString());

    // In the order of the central directory.
    const std::vector<sZipEntry>& getEntries() const { return mEntries; }
    // The name of the first entry; empty without entries.
    cString getFirstEntryName() const;
    // The first entry of that file name in that folder, which is given
    // '/'-separated with or without a leading or trailing '/' ("" for the
    // root).
    std::optional<sZipEntry> findEntry(const cString& fileName, const cString& folder) const;
    // A stream over the entry's content; null for none, for a folder, an
    // entry of another method, one whose local header is damaged and an
    // enciphered entry whose stored bytes cannot be a container of its size
    // (or whose deciphered bytes are not of that size). An enciphered entry
    // that cannot be deciphered throws cExceptionBase as
    // cEncryptable::decipherEntry does: "Missing content key for an
    // enciphered entry" without a key, "Encrypted file failed
    // authentication" for a wrong key or damaged bytes.
    std::unique_ptr<cInputStream> openEntry(const std::optional<sZipEntry>& entry) const;

    // The first file entry of the URI's path, taken from the root; null
    // when there is none. Throws as openEntry does.
    std::unique_ptr<cInputStream> open(const cURI& uri) override;
    bool exists(const cURI& uri) override;

private:
    void readDirectory();
    const sZipEntry* entryAt(const cURI& uri) const;
    std::unique_ptr<cInputStream> openEnciphered(const sZipEntry& entry, std::uint64_t dataOffset) const;

    std::shared_ptr<detail::cSharedSource> mSource;
    const cString mArchiveName;
    std::vector<sZipEntry> mEntries;
    // The index of the first file entry of each name, the name normalised as
    // a path and taken from the root.
    std::unordered_map<std::u16string, std::size_t> mFileIndex;
};

// A collection reading the archive from the stream.
std::shared_ptr<cZipEntryCollection> makeZipEntryCollection(std::shared_ptr<cInputStream> stream,
                                                            const cString& archiveName = cString());

}  // namespace zemIO
