#pragma once

#include "io/cFile.h"
#include "io/cZipEntryCollection.h"

#include <memory>
#include <optional>
#include <vector>

namespace zemIO {

// A zip archive in a file: a file object that reads the archive's entries
// when it is made and again whenever its location changes (assignment),
// keeping the file open meanwhile. A file that cannot be opened or is no
// zip archive has no entries; the errors of reading an entry name the
// archive by the file's whole path. The content key given to it opens the
// enciphered entries of every archive it reads (cZipEntryCollection). Made
// shared; used by one thread at a time, though the producer it hands out
// may be shared between threads.
class cZipFile : public cFile {
public:
    explicit cZipFile(const cFile& file);
    // A copy would lose the listener that follows its location.
    cZipFile(const cZipFile&) = delete;
    cZipFile& operator=(const cZipFile&) = delete;
    ~cZipFile() override = default;

    // Empty for a file that is no zip archive.
    const std::vector<sZipEntry>& getEntries() const { return mEntries->getEntries(); }
    std::optional<sZipEntry> findEntry(const cString& fileName, const cString& folder) const {
        return mEntries->findEntry(fileName, folder);
    }
    // Throws as cZipEntryCollection::openEntry does.
    std::unique_ptr<cInputStream> openEntry(const std::optional<sZipEntry>& entry) const {
        return mEntries->openEntry(entry);
    }
    // The producer of the archive's entries by name from its root; it stays
    // with the archive that was read, also when this file moves on.
    std::shared_ptr<cInputStreamProducer> getProducer() const { return mEntries; }

    // Given to the archive read last, whose producer may be out already, and
    // to every archive read later; null removes it.
    void setContentKey(std::shared_ptr<const zemCrypto::cContentKey> key);
    std::shared_ptr<const zemCrypto::cContentKey> getContentKey() const { return mContentKey; }

private:
    void readArchive(const cUNCPath& location);

    std::shared_ptr<const zemCrypto::cContentKey> mContentKey;
    std::shared_ptr<cZipEntryCollection> mEntries;
};

}  // namespace zemIO
