#pragma once

#include "net/cHTTPMessage.h"
#include "net/cHTTPResponse.h"

#include "core/text/cString.h"

#include <memory>

namespace zemWebServices {

enum class RESTOutcome { Success = 0, Failure = 1 };

// The reply to one web-service request as its caller sees it: whether it
// succeeded, the HTTP response when the server answered, the body and, for a
// failure, what went wrong. A plain value handed from the client's thread to
// the caller.
class cRESTResponse {
public:
    cRESTResponse(RESTOutcome outcome, std::shared_ptr<zemNetworking::cHTTPResponse> response,
                  std::shared_ptr<zemNetworking::cByteBuffer> body, const zemCore::cString& errorMessage);
    // A reply without response or body, such as a request that never reached
    // a server.
    cRESTResponse(RESTOutcome outcome, const zemCore::cString& errorMessage);

    RESTOutcome getOutcome() const { return mOutcome; }
    bool isSuccess() const { return mOutcome == RESTOutcome::Success; }
    // Null when no server answered.
    std::shared_ptr<zemNetworking::cHTTPResponse> getResponse() const { return mResponse; }
    // Null when there is no body.
    std::shared_ptr<zemNetworking::cByteBuffer> getBody() const { return mBody; }
    const zemCore::cString& getErrorMessage() const { return mErrorMessage; }
    // A failure because the reply body passed the client's body limit (the
    // body holds the part within it).
    bool isBodyOverLimit() const { return mBodyOverLimit; }
    void setBodyOverLimit(bool overLimit) { mBodyOverLimit = overLimit; }

private:
    RESTOutcome mOutcome;
    std::shared_ptr<zemNetworking::cHTTPResponse> mResponse;
    std::shared_ptr<zemNetworking::cByteBuffer> mBody;
    zemCore::cString mErrorMessage;
    bool mBodyOverLimit = false;
};

}  // namespace zemWebServices
