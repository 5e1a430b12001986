#include "io/detail/cFolderInputStreamProducer.h"

#include <utility>

namespace zemIO::detail {

namespace {

// A reference resolves against a folder only when its path ends in '/':
// against "a/b" the name "c" means "a/c".
cURI asFolder(const cURI& folder) {
    if (folder.isEmpty() || folder.getPath().isEmpty() || folder.getPath().isDirectory()) return folder;
    return cURI(folder.compose(false, false, true) + u"/", true);
}

}  // namespace

cFolderInputStreamProducer::cFolderInputStreamProducer(std::shared_ptr<cInputStreamProducer> parent,
                                                       const cURI& folder)
    : mParent(std::move(parent)), mFolder(asFolder(folder)) {}

std::unique_ptr<cInputStream> cFolderInputStreamProducer::open(const cURI& uri) {
    return mParent->open(resolve(uri));
}

bool cFolderInputStreamProducer::exists(const cURI& uri) {
    return mParent->exists(resolve(uri));
}

}  // namespace zemIO::detail
