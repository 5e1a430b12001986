#pragma once

#include "net/cHTTPHeader.h"
#include "net/cHTTPRequest.h"

#include "core/text/cString.h"

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// AWS Signature Version 4 ("AWS4-HMAC-SHA256") of HTTP requests, each step
// on its own so that each can be checked. Texts are UTF-8 bytes. The secret
// access key goes into the first HMAC of the key derivation and nowhere
// else: no result, message or exception carries it or the derived key.
namespace zemWebServices {

// A header name and value as the request sends them.
using AWSv4Header = std::pair<std::string, std::string>;

// "YYYYMMDD'T'HHMMSS'Z'" in UTC, the X-Amz-Date value; its first eight
// characters are the date of the credential scope.
std::string awsV4Timestamp(std::chrono::system_clock::time_point when);

// kSigning = HMAC(HMAC(HMAC(HMAC("AWS4" + secret, date), region), service),
// "aws4_request"), 32 bytes. Throws cExceptionBase when the HMAC fails.
std::vector<unsigned char> awsV4SigningKey(std::string_view secret, std::string_view date, std::string_view region,
                                           std::string_view service);

// The lower-case hexadecimal SHA-256 of the bytes.
std::string awsV4PayloadHash(std::span<const unsigned char> payload);

// The path as sent (already %-encoded, without the query) in canonical form
// for services other than S3: "." and ".." segments resolved and empty
// segments dropped (a trailing "/" stays), then every byte but the
// unreserved A-Z a-z 0-9 - _ . ~ and "/" %-encoded in upper case, '%' too,
// so that an encoded path is encoded a second time. The empty path is "/".
std::string awsV4CanonicalURI(std::string_view path);

// The query as sent (without "?") in canonical form: its parameters, split
// at "&" and each at the first "=" (a missing value is empty), have their
// %-escapes decoded ('+' stays a plus) and are encoded again as the path is
// but with "/" encoded too, then sorted by name and value and joined as
// "name=value" by "&". Empty pieces are dropped.
std::string awsV4CanonicalQuery(std::string_view query);

struct sAWSv4CanonicalHeaders {
    // "name:value\n" per distinct name.
    std::string text;
    // The names joined by ";".
    std::string signedHeaders;
};

// Names in lower case; values without leading and trailing blanks and with
// runs of blanks inside made one space; sorted by name, the values of a
// repeated name joined by "," in their order.
sAWSv4CanonicalHeaders awsV4CanonicalHeaders(const std::vector<AWSv4Header>& headers);

// Method, canonical URI, canonical query, canonical headers, signed headers
// and payload hash, one a line. The target is the path as sent, with its
// "?query" when it has one.
std::string awsV4CanonicalRequest(std::string_view method, std::string_view target,
                                  const std::vector<AWSv4Header>& headers, std::string_view payloadHash);

// "date/region/service/aws4_request".
std::string awsV4CredentialScope(std::string_view date, std::string_view region, std::string_view service);

// "AWS4-HMAC-SHA256", timestamp, scope and the hexadecimal SHA-256 of the
// canonical request, one a line.
std::string awsV4StringToSign(std::string_view timestamp, std::string_view credentialScope,
                              std::string_view canonicalRequest);

// The lower-case hexadecimal HMAC-SHA256 of the string to sign under the
// signing key. Throws cExceptionBase when the HMAC fails.
std::string awsV4Signature(std::span<const unsigned char> signingKey, std::string_view stringToSign);

struct sAWSv4Request {
    std::string method;
    // The path as sent, with its "?query" when it has one.
    std::string target;
    // Every header to sign, Host among them; any X-Amz-Date is left out,
    // the signer's time stands in for it.
    std::vector<AWSv4Header> headers;
    std::span<const unsigned char> payload;
};

struct sAWSv4Signing {
    // The X-Amz-Date value.
    std::string timestamp;
    std::string canonicalRequest;
    std::string stringToSign;
    std::string signature;
    // The Authorization value: "AWS4-HMAC-SHA256 Credential=<key id>/<scope>,
    // SignedHeaders=<names>, Signature=<signature>".
    std::string authorization;
};

// Signs the request with its headers and an X-Amz-Date of the given time.
sAWSv4Signing signAWSv4(const sAWSv4Request& request, std::string_view accessKeyId, std::string_view secret,
                        std::string_view region, std::string_view service,
                        std::chrono::system_clock::time_point when);

// Signs a request to an API Gateway endpoint (service "execute-api") over
// its Host and X-Amz-Date headers. The path is the one sent, with its
// "?query" when it has one. Gives the headers to send: Host, X-Amz-Date
// and Authorization. The time is the clock's unless given.
std::vector<zemNetworking::cHTTPHeader> signRequestAWSv4(
    const zemCore::cString& accessKeyId, const zemCore::cString& secret, zemNetworking::HTTPMethod method,
    const zemCore::cString& host, const zemCore::cString& path, std::span<const unsigned char> payload,
    const zemCore::cString& region = zemCore::cString("us-east-1"),
    std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

}  // namespace zemWebServices
