#include "net/signRequestAWSv4.h"

#include "core/cExceptionBase.h"
#include "host/crypto/crypto.h"

#include <algorithm>

namespace zemWebServices {

namespace {

constexpr std::string_view algorithm = "AWS4-HMAC-SHA256";
constexpr std::string_view terminator = "aws4_request";
constexpr std::string_view apiGatewayService = "execute-api";

std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string hexOf(std::span<const unsigned char> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}

std::vector<unsigned char> hmac(std::span<const unsigned char> key, std::string_view data) {
    std::vector<unsigned char> mac = host::hmacSha256(key, bytesOf(data));
    if (mac.empty()) throw zemCore::cExceptionBase(zemCore::cString("HMAC-SHA256 failed while signing a request"));
    return mac;
}

std::string sha256Hex(std::span<const unsigned char> bytes) {
    host::cDigest digest(host::DigestKind::Sha256);
    if (!digest.add(bytes)) throw zemCore::cExceptionBase(zemCore::cString("SHA-256 failed while signing a request"));
    const std::vector<unsigned char> value = digest.finish();
    if (value.empty()) throw zemCore::cExceptionBase(zemCore::cString("SHA-256 failed while signing a request"));
    return hexOf(value);
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

std::string uriEncode(std::string_view text, bool keepSlash) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (char character : text) {
        const auto c = static_cast<unsigned char>(character);
        if (isUnreserved(c) || (keepSlash && c == '/')) {
            encoded += character;
        } else {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 0x0F];
        }
    }
    return encoded;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A '%' not followed by two hexadecimal digits stands for itself.
std::string percentDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

std::string canonicalValue(std::string_view value) {
    std::string result;
    bool inBlank = false;
    for (char c : trimmed(value)) {
        if (isBlank(c)) {
            inBlank = true;
            continue;
        }
        if (inBlank) result += ' ';
        inBlank = false;
        result += c;
    }
    return result;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

std::string twoDigits(unsigned value) {
    return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::vector<AWSv4Header> withoutDate(const std::vector<AWSv4Header>& headers) {
    std::vector<AWSv4Header> kept;
    for (const auto& header : headers)
        if (lowerCase(trimmed(header.first)) != "x-amz-date") kept.push_back(header);
    return kept;
}

}  // namespace

std::string awsV4Timestamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(when - day)};
    const int year = static_cast<int>(date.year());
    std::string text = twoDigits(static_cast<unsigned>(year / 100)) + twoDigits(static_cast<unsigned>(year % 100));
    text += twoDigits(static_cast<unsigned>(date.month())) + twoDigits(static_cast<unsigned>(date.day()));
    text += 'T';
    text += twoDigits(static_cast<unsigned>(time.hours().count())) +
            twoDigits(static_cast<unsigned>(time.minutes().count())) +
            twoDigits(static_cast<unsigned>(time.seconds().count()));
    text += 'Z';
    return text;
}

std::vector<unsigned char> awsV4SigningKey(std::string_view secret, std::string_view date, std::string_view region,
                                           std::string_view service) {
    std::vector<unsigned char> key(4 + secret.size());
    std::copy_n("AWS4", 4, key.begin());
    std::copy(secret.begin(), secret.end(), key.begin() + 4);
    const std::vector<unsigned char> dateKey = hmac(key, date);
    const std::vector<unsigned char> regionKey = hmac(dateKey, region);
    const std::vector<unsigned char> serviceKey = hmac(regionKey, service);
    return hmac(serviceKey, terminator);
}

std::string awsV4PayloadHash(std::span<const unsigned char> payload) {
    return sha256Hex(payload);
}

std::string awsV4CanonicalURI(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, slash - start);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string normalized = "/";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) normalized += '/';
        normalized += segments[i];
    }
    if (!segments.empty() && path.ends_with('/')) normalized += '/';
    return uriEncode(normalized, true);
}

std::string awsV4CanonicalQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> parameters;
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t ampersand = std::min(query.find('&', start), query.size());
        const std::string_view piece = query.substr(start, ampersand - start);
        if (!piece.empty()) {
            const std::size_t equals = piece.find('=');
            const std::string_view name = piece.substr(0, equals);
            const std::string_view value =
                equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
            parameters.emplace_back(uriEncode(percentDecode(name), false), uriEncode(percentDecode(value), false));
        }
        start = ampersand + 1;
    }
    std::sort(parameters.begin(), parameters.end());
    std::string canonical;
    for (const auto& [name, value] : parameters) {
        if (!canonical.empty()) canonical += '&';
        canonical += name + "=" + value;
    }
    return canonical;
}

sAWSv4CanonicalHeaders awsV4CanonicalHeaders(const std::vector<AWSv4Header>& headers) {
    std::vector<AWSv4Header> canonical;
    for (const auto& [name, value] : headers) canonical.emplace_back(lowerCase(trimmed(name)), canonicalValue(value));
    std::stable_sort(canonical.begin(), canonical.end(),
                     [](const AWSv4Header& a, const AWSv4Header& b) { return a.first < b.first; });

    sAWSv4CanonicalHeaders result;
    for (std::size_t i = 0; i < canonical.size(); ++i) {
        const bool repeated = i > 0 && canonical[i].first == canonical[i - 1].first;
        if (repeated) {
            // Overwrite the line's "\n" with the joined value and a new one.
            result.text.pop_back();
            result.text += "," + canonical[i].second + "\n";
            continue;
        }
        if (!result.signedHeaders.empty()) result.signedHeaders += ';';
        result.signedHeaders += canonical[i].first;
        result.text += canonical[i].first + ":" + canonical[i].second + "\n";
    }
    return result;
}

std::string awsV4CanonicalRequest(std::string_view method, std::string_view target,
                                  const std::vector<AWSv4Header>& headers, std::string_view payloadHash) {
    const std::size_t question = target.find('?');
    const std::string_view path = target.substr(0, question);
    const std::string_view query =
        question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
    const sAWSv4CanonicalHeaders canonicalHeaders = awsV4CanonicalHeaders(headers);

    std::string request(method);
    request += "\n" + awsV4CanonicalURI(path);
    request += "\n" + awsV4CanonicalQuery(query);
    request += "\n" + canonicalHeaders.text;
    request += "\n" + canonicalHeaders.signedHeaders;
    request += "\n";
    request += payloadHash;
    return request;
}

std::string awsV4CredentialScope(std::string_view date, std::string_view region, std::string_view service) {
    std::string scope(date);
    scope += "/";
    scope += region;
    scope += "/";
    scope += service;
    scope += "/";
    scope += terminator;
    return scope;
}

std::string awsV4StringToSign(std::string_view timestamp, std::string_view credentialScope,
                              std::string_view canonicalRequest) {
    std::string text(algorithm);
    text += "\n";
    text += timestamp;
    text += "\n";
    text += credentialScope;
    text += "\n" + sha256Hex(bytesOf(canonicalRequest));
    return text;
}

std::string awsV4Signature(std::span<const unsigned char> signingKey, std::string_view stringToSign) {
    return hexOf(hmac(signingKey, stringToSign));
}

sAWSv4Signing signAWSv4(const sAWSv4Request& request, std::string_view accessKeyId, std::string_view secret,
                        std::string_view region, std::string_view service,
                        std::chrono::system_clock::time_point when) {
    sAWSv4Signing signing;
    signing.timestamp = awsV4Timestamp(when);
    const std::string date = signing.timestamp.substr(0, 8);

    std::vector<AWSv4Header> headers = withoutDate(request.headers);
    headers.emplace_back("x-amz-date", signing.timestamp);
    signing.canonicalRequest =
        awsV4CanonicalRequest(request.method, request.target, headers, awsV4PayloadHash(request.payload));

    const std::string scope = awsV4CredentialScope(date, region, service);
    signing.stringToSign = awsV4StringToSign(signing.timestamp, scope, signing.canonicalRequest);
    signing.signature = awsV4Signature(awsV4SigningKey(secret, date, region, service), signing.stringToSign);

    signing.authorization = std::string(algorithm) + " Credential=";
    signing.authorization += accessKeyId;
    signing.authorization += "/" + scope + ", SignedHeaders=" + awsV4CanonicalHeaders(headers).signedHeaders +
                             ", Signature=" + signing.signature;
    return signing;
}

std::vector<zemNetworking::cHTTPHeader> signRequestAWSv4(const zemCore::cString& accessKeyId,
                                                         const zemCore::cString& secret,
                                                         zemNetworking::HTTPMethod method,
                                                         const zemCore::cString& host, const zemCore::cString& path,
                                                         std::span<const unsigned char> payload,
                                                         const zemCore::cString& region,
                                                         std::chrono::system_clock::time_point when) {
    using zemNetworking::cHTTPHeader;
    using zemNetworking::HTTPHeaderKind;

    sAWSv4Request request;
    request.method = zemNetworking::httpMethodName(method).toStdString();
    request.target = path.toStdString();
    request.headers.emplace_back("host", host.toStdString());
    request.payload = payload;

    const sAWSv4Signing signing = signAWSv4(request, std::string_view(accessKeyId.utf8(), accessKeyId.utf8Length()),
                                            std::string_view(secret.utf8(), secret.utf8Length()),
                                            std::string_view(region.utf8(), region.utf8Length()),
                                            apiGatewayService, when);
    return {cHTTPHeader(HTTPHeaderKind::Host, host),
            cHTTPHeader(HTTPHeaderKind::XAmzDate, zemCore::cString(signing.timestamp)),
            cHTTPHeader(HTTPHeaderKind::Authorization, zemCore::cString(signing.authorization))};
}

}  // namespace zemWebServices
