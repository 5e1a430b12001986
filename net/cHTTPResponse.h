#pragma once

#include "net/cHTTPMessage.h"

#include "core/text/cString.h"

#include <cstdint>

namespace zemNetworking {

// The HTTP status kinds the system knows, in code order; Unknown stands for
// any other code, which the response keeps as its number.
enum class HTTPStatusCode {
    Continue,                       // 100
    SwitchingProtocols,             // 101
    Processing,                     // 102
    OK,                             // 200
    Created,                        // 201
    Accepted,                       // 202
    NonAuthoritativeInformation,    // 203
    NoContent,                      // 204
    ResetContent,                   // 205
    PartialContent,                 // 206
    MultipleChoices,                // 300
    MovedPermanently,               // 301
    Found,                          // 302
    SeeOther,                       // 303
    NotModified,                    // 304
    UseProxy,                       // 305
    TemporaryRedirect,              // 307
    PermanentRedirect,              // 308
    BadRequest,                     // 400
    Unauthorized,                   // 401
    PaymentRequired,                // 402
    Forbidden,                      // 403
    NotFound,                       // 404
    MethodNotAllowed,               // 405
    NotAcceptable,                  // 406
    ProxyAuthenticationRequired,    // 407
    RequestTimeout,                 // 408
    Conflict,                       // 409
    Gone,                           // 410
    LengthRequired,                 // 411
    PreconditionFailed,             // 412
    ContentTooLarge,                // 413
    URITooLong,                     // 414
    UnsupportedMediaType,           // 415
    RangeNotSatisfiable,            // 416
    ExpectationFailed,              // 417
    UnprocessableContent,           // 422
    TooManyRequests,                // 429
    InternalServerError,            // 500
    NotImplemented,                 // 501
    BadGateway,                     // 502
    ServiceUnavailable,             // 503
    GatewayTimeout,                 // 504
    HTTPVersionNotSupported,        // 505
    Unknown,
};

// The numeric code of the kind; 0 for Unknown.
std::int32_t httpStatusNumber(HTTPStatusCode status);
// The kind of a numeric code; Unknown for a code not listed.
HTTPStatusCode httpStatusFromNumber(std::int32_t number);
// The standard reason phrase ("OK", "Not Found"); empty for Unknown.
zemCore::cString httpStatusReason(HTTPStatusCode status);

// A response as received: the status line's code and reason, headers and
// body. One thread at a time.
class cHTTPResponse : public cHTTPMessage {
public:
    // The reason phrase defaults to the standard one of the code.
    explicit cHTTPResponse(std::int32_t statusNumber);
    cHTTPResponse(std::int32_t statusNumber, const zemCore::cString& reasonPhrase);

    // The kind of the received code; Unknown for a code not listed, whose
    // number getStatusNumber still gives.
    HTTPStatusCode getStatusCode() const { return httpStatusFromNumber(mStatusNumber); }
    std::int32_t getStatusNumber() const { return mStatusNumber; }
    const zemCore::cString& getReasonPhrase() const { return mReasonPhrase; }
    // A code from 200 to 299.
    bool isSuccess() const { return mStatusNumber >= 200 && mStatusNumber < 300; }

private:
    std::int32_t mStatusNumber;
    zemCore::cString mReasonPhrase;
};

}  // namespace zemNetworking
