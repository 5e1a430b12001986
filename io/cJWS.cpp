#include "io/cJWS.h"

#include "core/text/Base64.h"
#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "host/crypto/crypto.h"

#include <span>
#include <string_view>

namespace zemCrypto {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Decodes one part. Only the canonical form is accepted: no padding, and no
// set bits after the last byte, so that every change of a part's text
// changes its bytes.
std::vector<unsigned char> decodeBase64Url(std::string_view part) {
    static constexpr zemCore::sBase64Format format{zemCore::Base64Alphabet::UrlSafe, "", zemCore::Base64Groups::Open,
                                                   true};
    zemCore::sBase64Decoded decoded = zemCore::decodeBase64(part, format);
    if (!decoded.fault) return std::move(decoded.bytes);
    switch (*decoded.fault) {
    case zemCore::Base64Fault::Length:
        throw zemCore::cExceptionBase("Invalid Base64url length in JSON Web Signature");
    case zemCore::Base64Fault::NonCanonical:
        throw zemCore::cExceptionBase("Non-canonical Base64url in JSON Web Signature");
    default:
        throw zemCore::cExceptionBase("Invalid Base64url character in JSON Web Signature");
    }
}

}  // namespace

cJWS::cJWS(const zemCore::cString& text) {
    std::string_view token(text.utf8(), static_cast<std::size_t>(text.utf8Length()));
    while (!token.empty() && isBlank(token.front())) token.remove_prefix(1);
    while (!token.empty() && isBlank(token.back())) token.remove_suffix(1);

    const std::size_t first = token.find('.');
    const std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
        throw zemCore::cExceptionBase("A JSON Web Signature has three parts");

    decodeBase64Url(token.substr(0, first));
    const std::vector<unsigned char> payload = decodeBase64Url(token.substr(first + 1, second - first - 1));
    mSignature = decodeBase64Url(token.substr(second + 1));
    mSigningInput = std::string(token.substr(0, second));

    std::string error;
    mPayload = json11::Json::parse(std::string(payload.begin(), payload.end()), error);
    if (!error.empty()) mPayload = json11::Json();
}

bool cJWS::verify(const zemCore::cString& certificate) const {
    const zemCore::sBase64Decoded der = zemCore::decodeBase64(
        std::string_view(certificate.utf8(), static_cast<std::size_t>(certificate.utf8Length())),
        zemCore::base64Standard);
    if (der.fault) return false;
    const auto signedBytes =
        std::span(reinterpret_cast<const unsigned char*>(mSigningInput.data()), mSigningInput.size());
    return host::verifyRs512(der.bytes, signedBytes, mSignature);
}

}  // namespace zemCrypto
