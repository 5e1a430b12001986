#include "io/cZipFile.h"

#include "io/cFileInputStream.h"
#include "io/nativePath.h"

#include "core/cExceptionBase.h"

namespace zemIO {

cZipFile::cZipFile(const cFile& file) : cFile(file) {
    pathChanged.connect(this, &cZipFile::readArchive);
    readArchive(getPath());
}

void cZipFile::readArchive(const cUNCPath& location) {
    const cFile file(location);
    std::shared_ptr<cInputStream> stream;
    if (file.isFile()) {
        try {
            stream = std::make_shared<cFileInputStream>(file);
        } catch (const zemCore::cExceptionBase&) {
            // Gone or unreadable since the look: no archive, no entries.
        }
    }
    mEntries = makeZipEntryCollection(std::move(stream), displayPathText(location));
    mEntries->setContentKey(mContentKey);
}

void cZipFile::setContentKey(std::shared_ptr<const zemCrypto::cContentKey> key) {
    mContentKey = std::move(key);
    mEntries->setContentKey(mContentKey);
}

}  // namespace zemIO
