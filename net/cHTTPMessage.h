#pragma once

#include "net/cHTTPHeader.h"

#include "core/cBuffer.h"
#include "core/text/cString.h"

#include <memory>
#include <vector>

namespace zemNetworking {

using cByteBuffer = zemCore::cBuffer<unsigned char, int>;

// What requests and responses have in common: header fields in the order
// they were added or received (a kind may occur more than once) and the
// body, shared with whoever sends or reads it. One thread at a time.
class cHTTPMessage {
public:
    cHTTPMessage() = default;
    cHTTPMessage(const cHTTPMessage&) = default;
    cHTTPMessage& operator=(const cHTTPMessage&) = default;
    virtual ~cHTTPMessage() = default;

    void addHeader(const cHTTPHeader& header);
    // Replaces every header of the header's kind (Custom: of its name) by
    // this one, in the place of the first.
    void setHeader(const cHTTPHeader& header);
    // The first header of the kind; null when there is none.
    std::shared_ptr<const cHTTPHeader> getHeader(HTTPHeaderKind kind) const;
    // The first header whose name equals the text ignoring case, of any
    // kind; null when there is none.
    std::shared_ptr<const cHTTPHeader> getHeader(const zemCore::cString& name) const;
    const std::vector<std::shared_ptr<const cHTTPHeader>>& getHeaders() const { return mHeaders; }

    // Null when the message has no body.
    std::shared_ptr<cByteBuffer> getBody() const { return mBody; }
    void setBody(std::shared_ptr<cByteBuffer> body) { mBody = std::move(body); }

private:
    std::vector<std::shared_ptr<const cHTTPHeader>> mHeaders;
    std::shared_ptr<cByteBuffer> mBody;
};

}  // namespace zemNetworking
