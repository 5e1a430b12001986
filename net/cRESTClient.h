#pragma once

#include "net/cHTTPHeader.h"
#include "net/cHTTPMessage.h"
#include "net/cHTTPRequest.h"
#include "net/cMultipartInput.h"
#include "net/cRESTResponse.h"

#include "core/text/cString.h"
#include "io/cURI.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace host {
class cHttpTransfer;
}

namespace zemWebServices {

// Calls the web service: each request goes to a path resolved against the
// base address and runs on the calling thread, with a time-out over the
// whole exchange. A success is a 2xx answer; anything else is a failure
// with a message (the HTTP status, or what went wrong with the transfer).
//
// One client per service user. The base address and time-out are set before
// requests are made; requests may then run on several threads at once, and
// setCancelled may come from any thread.
class cRESTClient {
public:
    static constexpr std::int32_t kDefaultTimeout = 10000;

    cRESTClient() = default;
    cRESTClient(const cRESTClient&) = delete;
    cRESTClient& operator=(const cRESTClient&) = delete;

    void setBaseURI(const zemIO::cURI& uri) { mBaseURI = uri; }
    const zemIO::cURI& getBaseURI() const { return mBaseURI; }
    // Milliseconds for each request; 0: none.
    void setTimeout(std::int32_t milliseconds) { mTimeout = milliseconds; }
    std::int32_t getTimeout() const { return mTimeout; }
    // The longest reply body accepted, in bytes; a longer one ends its
    // request as a failure that names the limit. At first the most a byte
    // buffer holds.
    void setBodyLimit(int bytes);
    int getBodyLimit() const { return mBodyLimit; }

    // Sets the cancelled flag; when it changes, every request in flight is
    // aborted (a failure "cancelled"). While the flag is set, requests fail
    // at once without reaching the server.
    void setCancelled(bool cancelled);
    bool isCancelled() const;

    // GET, DELETE and the rest with the headers; a body, when given, is sent
    // as it stands (POST, PUT and PATCH send an empty one without).
    cRESTResponse send(zemNetworking::HTTPMethod method, const zemCore::cString& path,
                       const std::vector<zemNetworking::cHTTPHeader>& headers = {},
                       std::shared_ptr<zemNetworking::cByteBuffer> body = nullptr);
    // The form's body with its Content-Type (multipart/form-data and the
    // boundary) in place of any given.
    cRESTResponse send(zemNetworking::HTTPMethod method, const zemCore::cString& path,
                       const std::vector<zemNetworking::cHTTPHeader>& headers, zemNetworking::cMultipartInput& form);

private:
    // False when the client is cancelled: the transfer must not begin.
    bool attach(host::cHttpTransfer* transfer);
    void detach(host::cHttpTransfer* transfer);

    zemIO::cURI mBaseURI;
    std::int32_t mTimeout = kDefaultTimeout;
    int mBodyLimit = std::numeric_limits<int>::max();

    // Guards the flag and the transfers in flight.
    mutable std::mutex mLock;
    bool mCancelled = false;
    std::vector<host::cHttpTransfer*> mInFlight;  // not owned: each the sending thread's
};

}  // namespace zemWebServices
