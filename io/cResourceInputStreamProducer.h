#pragma once

#include "io/cInputStreamProducer.h"

#include <memory>

namespace zemIO {

// Opens the data items built into the executable (resources of type
// ZEM_DATA) by "resource:///" URIs: the URI's path without its leading '/'
// is the item's name, found without regard to case; the scheme is not looked
// at. An item is taken in the current locale's language, or in the language
// that the resource loader falls back to when it lacks that one. The streams
// read the executable's own bytes, which live as long as the process.
// Stateless, so any number of threads may use it at once.
class cResourceInputStreamProducer : public cInputStreamProducer {
public:
    // Null when no language has an item of that name.
    std::unique_ptr<cInputStream> open(const cURI& uri) override;
    bool exists(const cURI& uri) override;
};

}  // namespace zemIO
