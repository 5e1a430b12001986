#include "io/cFileInputStreamProducer.h"

#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cURI.h"

#include "core/cExceptionBase.h"

namespace zemIO {

namespace {

cUNCPath asFolder(const cUNCPath& location) {
    if (location.isEmpty() || location.getPath().isDirectory()) return location;
    return cUNCPath(location.toString() + u"/");
}

}  // namespace

cFileInputStreamProducer::cFileInputStreamProducer(const cUNCPath& folder) : mBase(asFolder(folder)) {}

std::unique_ptr<cInputStream> cFileInputStreamProducer::open(const cURI& uri) {
    const cFile file(locationOf(uri));
    if (!file.isFile()) return nullptr;
    try {
        return std::make_unique<cFileInputStream>(file);
    } catch (const zemCore::cExceptionBase&) {
        // Gone or locked since the look: no item, as the interface has it.
        return nullptr;
    }
}

bool cFileInputStreamProducer::exists(const cURI& uri) {
    return cFile(locationOf(uri)).isFile();
}

std::shared_ptr<cInputStreamProducer> cFileInputStreamProducer::getProducer(const cURI& folder) {
    return makeFileInputStreamProducer(locationOf(folder));
}

cUNCPath cFileInputStreamProducer::locationOf(const cURI& uri) const {
    return cUNCPath(mBase, cUNCPath(uri));
}

std::shared_ptr<cFileInputStreamProducer> makeFileInputStreamProducer(const cUNCPath& folder) {
    return std::make_shared<cFileInputStreamProducer>(folder);
}

}  // namespace zemIO
