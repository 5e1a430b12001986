#pragma once

#include "core/text/cString.h"

namespace zemNetworking {

// The header fields the system sends or reads by name; Custom is any other,
// which carries its own name.
enum class HTTPHeaderKind {
    Accept,
    AcceptEncoding,
    AcceptLanguage,
    Authorization,
    CacheControl,
    Connection,
    ContentDisposition,
    ContentEncoding,
    ContentLength,
    ContentRange,
    ContentType,
    Date,
    ETag,
    Expect,
    Host,
    LastModified,
    Location,
    Range,
    TransferEncoding,
    UserAgent,
    XAmzContentSha256,
    XAmzDate,
    XAmzSecurityToken,
    XApiKey,
    Custom,
};

// The field name as sent ("Content-Type", "X-Amz-Date"); empty for Custom.
zemCore::cString httpHeaderName(HTTPHeaderKind kind);
// The kind whose name equals the text ignoring case (field names are not
// case-sensitive); Custom for any other.
HTTPHeaderKind httpHeaderKindFromName(const zemCore::cString& name);

// One header field: a kind and the value text. A plain value; one thread at
// a time.
class cHTTPHeader {
public:
    // A known kind; Custom here gets an empty name.
    cHTTPHeader(HTTPHeaderKind kind, const zemCore::cString& value);
    // By name, as headers are received: a known name gives its kind (and
    // its usual spelling), any other a Custom header keeping the name.
    cHTTPHeader(const zemCore::cString& name, const zemCore::cString& value);

    HTTPHeaderKind getKind() const { return mKind; }
    zemCore::cString getName() const;
    const zemCore::cString& getValue() const { return mValue; }
    void setValue(const zemCore::cString& value) { mValue = value; }

    // "Name: value", the line the transfer library sends.
    zemCore::cString toString() const;

private:
    HTTPHeaderKind mKind;
    // Only for Custom.
    zemCore::cString mCustomName;
    zemCore::cString mValue;
};

}  // namespace zemNetworking
