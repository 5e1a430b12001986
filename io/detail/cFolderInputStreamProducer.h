#pragma once

#include "io/cInputStreamProducer.h"
#include "io/cURI.h"

#include <memory>

namespace zemIO::detail {

// The items of one folder of another producer: every URI is resolved
// against the folder and handed to that producer, which does the opening.
// Immutable, so it is as safe to share between threads as the producer it
// wraps.
class cFolderInputStreamProducer : public cInputStreamProducer {
public:
    cFolderInputStreamProducer(std::shared_ptr<cInputStreamProducer> parent, const cURI& folder);

    std::unique_ptr<cInputStream> open(const cURI& uri) override;
    bool exists(const cURI& uri) override;

private:
    cURI resolve(const cURI& uri) const { return cURI(mFolder, uri, true); }

    const std::shared_ptr<cInputStreamProducer> mParent;
    const cURI mFolder;
};

}  // namespace zemIO::detail
