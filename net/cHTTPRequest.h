#pragma once

#include "net/cHTTPMessage.h"

#include "core/text/cString.h"
#include "io/cURI.h"

namespace zemNetworking {

enum class HTTPMethod { Get, Head, Post, Put, Patch, Delete, Options };

// "GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS".
zemCore::cString httpMethodName(HTTPMethod method);

// A request to send: method, address, headers and body. One thread at a
// time.
class cHTTPRequest : public cHTTPMessage {
public:
    cHTTPRequest() = default;
    cHTTPRequest(HTTPMethod method, const zemIO::cURI& uri);

    HTTPMethod getMethod() const { return mMethod; }
    void setMethod(HTTPMethod method) { mMethod = method; }
    const zemIO::cURI& getURI() const { return mURI; }
    void setURI(const zemIO::cURI& uri) { mURI = uri; }

private:
    HTTPMethod mMethod = HTTPMethod::Get;
    zemIO::cURI mURI;
};

}  // namespace zemNetworking
