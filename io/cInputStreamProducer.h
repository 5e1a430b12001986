#pragma once

#include "io/cInputStream.h"

#include <memory>

namespace zemIO {

class cURI;

// Opens the items of one store (a folder, an archive, the built-in data) as
// input streams by URI; relative URIs name items below the producer's base.
// Producers share themselves with what they hand out, so they always live in
// a shared pointer. Any number of threads may use one producer at once.
class cInputStreamProducer : public std::enable_shared_from_this<cInputStreamProducer> {
public:
    virtual ~cInputStreamProducer() = default;

    // A new stream over the item, or null when there is no such item or it
    // cannot be opened.
    virtual std::unique_ptr<cInputStream> open(const cURI& uri) = 0;
    virtual bool exists(const cURI& uri) = 0;
    // A producer of the items below the folder that the URI names, resolved
    // against this producer's base as open resolves it; a folder named
    // without its trailing '/' is still taken for one. This one opens each
    // item by asking this producer for the URI resolved against the folder,
    // and keeps this producer alive for that.
    virtual std::shared_ptr<cInputStreamProducer> getProducer(const cURI& folder);
};

}  // namespace zemIO
