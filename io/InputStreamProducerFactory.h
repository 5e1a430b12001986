#pragma once

#include "io/cInputStreamProducer.h"

#include <memory>

namespace zemIO {

class cURI;

// Chooses the producer for a URI by its scheme. "resource": the registered
// resource producer, or a new cResourceInputStreamProducer while none is
// registered, kept only when it reports that the URI's item exists. "file"
// and no scheme: a new cFileInputStreamProducer without a base folder, so
// that the URI's path names the file as it stands (a relative one from the
// current folder); whether the file exists is left to opening it. False,
// with the producer cleared, for any other scheme and a missing item.
// Any thread.
bool makeInputStreamProducer(const cURI& uri, std::shared_ptr<cInputStreamProducer>& producer);

// The process-wide resource producer that makeInputStreamProducer hands out
// for "resource" URIs; empty until one is registered, and released when the
// process ends. Made on first use, so it may be used during the static
// initialisation of other objects. Any thread.
std::shared_ptr<cInputStreamProducer> getRegisteredResourceProducer();
// Registers a producer in place of the one before; null empties the slot.
void setRegisteredResourceProducer(std::shared_ptr<cInputStreamProducer> producer);

}  // namespace zemIO
