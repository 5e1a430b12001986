#pragma once

#include "io/cInputStreamProducer.h"
#include "io/cUNCPath.h"

#include <memory>

namespace zemIO {

// Opens the files below a base folder: a URI's path names a file relative
// to the base, or stands for itself when absolute; its scheme is not looked
// at, its authority is the server of a network location. Immutable, so any
// number of threads may use it at once.
class cFileInputStreamProducer : public cInputStreamProducer {
public:
    // A base given without its trailing '/' is still taken for a folder.
    explicit cFileInputStreamProducer(const cUNCPath& folder);

    // A stream without read buffer; null for a missing file, a folder and a
    // file that cannot be opened.
    std::unique_ptr<cInputStream> open(const cURI& uri) override;
    // Whether a file (not a folder) is there.
    bool exists(const cURI& uri) override;
    // A producer of the files below that folder, whose base path is the
    // folder's location.
    std::shared_ptr<cInputStreamProducer> getProducer(const cURI& folder) override;

    cUNCPath getBasePath() const { return mBase; }

private:
    cUNCPath locationOf(const cURI& uri) const;

    const cUNCPath mBase;
};

// A producer of the files below that folder.
std::shared_ptr<cFileInputStreamProducer> makeFileInputStreamProducer(const cUNCPath& folder);

}  // namespace zemIO
