#pragma once

#include "net/DownloadState.h"
#include "net/cHTTPHeader.h"
#include "net/cHTTPMessage.h"
#include "net/cHTTPResponse.h"

#include "core/cProgress.h"
#include "io/cURI.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zemNetworking {

// Downloads one address into memory on the calling thread: a GET with the
// headers added, then the body, the response and the outcome to read. Its
// progress is the fraction of the announced body received.
//
// Used by one thread.
class cFileDownloader : public zemCore::cProgress {
public:
    // The time-out covers the whole transfer, in milliseconds; 0: none.
    cFileDownloader(const zemIO::cURI& uri, std::int32_t timeoutMilliseconds);
    explicit cFileDownloader(std::int32_t timeoutMilliseconds);
    cFileDownloader(const cFileDownloader&) = delete;
    cFileDownloader& operator=(const cFileDownloader&) = delete;
    ~cFileDownloader() override;

    void setURI(const zemIO::cURI& uri) { mURI = uri; }
    const zemIO::cURI& getURI() const { return mURI; }
    void addHeader(const cHTTPHeader& header) { mHeaders.push_back(header); }
    // The longest body accepted, in bytes; a longer one ends the run as a
    // WriteError with the part within the limit kept. At first the most a
    // byte buffer holds.
    void setBodyLimit(int bytes) { mBodyLimit = std::max(bytes, 0); }
    int getBodyLimit() const { return mBodyLimit; }
    // A PEM file of authorities trusted besides the system's; empty: none.
    void setExtraAuthoritiesFile(std::string file) { mExtraAuthoritiesFile = std::move(file); }
    // From any thread: a run in progress ends soon after, as an error.
    void abort() { mAborted = true; }

    // Downloads, replacing what an earlier run left. NoError only when the
    // server answered with a success (2xx) and the whole body arrived; any
    // other status is a GenericError, with its response and body kept.
    void run();

    // The body received, also the part of a failed transfer; empty before
    // run.
    std::shared_ptr<cByteBuffer> getData() const { return mData; }
    // Null when the server did not answer.
    std::shared_ptr<cHTTPResponse> getResponse() const { return mResponse; }
    DownloadError getError() const { return mError; }

private:
    zemIO::cURI mURI;
    std::int32_t mTimeout;
    int mBodyLimit = std::numeric_limits<int>::max();
    std::string mExtraAuthoritiesFile;
    std::atomic<bool> mAborted = false;
    std::vector<cHTTPHeader> mHeaders;
    std::shared_ptr<cByteBuffer> mData = std::make_shared<cByteBuffer>();
    std::shared_ptr<cHTTPResponse> mResponse;
    DownloadError mError = DownloadError::NoError;
};

}  // namespace zemNetworking
