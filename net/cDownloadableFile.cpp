#include "net/cDownloadableFile.h"

#include "host/http/http.h"

#include <algorithm>
#include <cstdint>

namespace zemNetworking {

cDownloadableFile::cDownloadableFile(const zemIO::cURI& uri) : mURI(uri) {}

cDownloadableFile::~cDownloadableFile() = default;

void cDownloadableFile::setPartialFile(const zemIO::cFile& file) {
    mPartialFile = file;
    mPartialFileSet = true;
}

zemIO::cFile cDownloadableFile::getPartialFile() const {
    if (mPartialFileSet || mFile.getPath().isEmpty())
        return mPartialFile;
    return zemIO::cFile(zemIO::cUNCPath(mFile.getPath().toString() + u".download"));
}

std::int32_t cDownloadableFile::weight() const {
    const std::int64_t size = getExpectedSize();
    if (size <= 0)
        return 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>(size / 1000, INT32_MAX));
}

void cDownloadableFile::cancel() {
    mCancelRequested.store(true);
    {
        std::lock_guard lock(mTransferLock);
        if (mTransfer)
            mTransfer->abort();
    }
    if (mCancelled)
        return;
    mCancelled = true;
    cancelledEvent.fire(true);
}

void cDownloadableFile::prepareRun() {
    mCancelRequested.store(false);
    mCancelled = false;
    mState.store(DownloadState::NotStarted);
    mError.store(DownloadError::NoError);
}

void cDownloadableFile::setOutcome(DownloadState state, DownloadError error) {
    mError.store(error);
    mState.store(state);
}

bool cDownloadableFile::attachTransfer(host::cHttpTransfer* transfer) {
    std::lock_guard lock(mTransferLock);
    if (mCancelRequested.load())
        return false;
    mTransfer = transfer;
    return true;
}

void cDownloadableFile::detachTransfer() {
    std::lock_guard lock(mTransferLock);
    mTransfer = nullptr;
}

}  // namespace zemNetworking
