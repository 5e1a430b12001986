#include "io/cJWS.h"

#include "core/Base64Alphabet.h"
#include "core/cBuffer.h"
#include "platform/host/crypto/crypto.h"

#include <span>
#include <stdexcept>
#include <string_view>

namespace zemCrypto {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<unsigned char> bytesOf(const zemCore::cBuffer<unsigned char, int>& buffer) {
    const unsigned char* bytes = buffer.constData();
    return {bytes, bytes + buffer.length()};
}

// Decodes one part. Only the canonical form is accepted: no padding, and no
// set bits after the last byte, so that every change of a part's text
// changes its bytes.
std::vector<unsigned char> decodeBase64Url(std::string_view part) {
    if (part.size() % 4 == 1) throw std::runtime_error("Invalid Base64url length in JSON Web Signature");
    std::string standard;
    standard.reserve(part.size() + 2);
    for (const char c : part) {
        if (c == '-')
            standard += '+';
        else if (c == '_')
            standard += '/';
        else if (c == '+' || c == '/' || zemCore::standardBase64Value(c) < 0)
            throw std::runtime_error("Invalid Base64url character in JSON Web Signature");
        else
            standard += c;
    }
    standard.append((4 - standard.size() % 4) % 4, '=');
    std::vector<unsigned char> bytes = bytesOf(zemCore::cBuffer<unsigned char, int>(standard));
    std::string again;
    zemCore::appendBase64(again, bytes.data(), bytes.size(), zemCore::base64UrlSafeAlphabet, '=');
    if (again.substr(0, part.size()) != part) throw std::runtime_error("Non-canonical Base64url in JSON Web Signature");
    return bytes;
}

}  // namespace

cJWS::cJWS(const zemCore::cString& text) {
    std::string_view token(text.utf8(), static_cast<std::size_t>(text.utf8Length()));
    while (!token.empty() && isBlank(token.front())) token.remove_prefix(1);
    while (!token.empty() && isBlank(token.back())) token.remove_suffix(1);

    const std::size_t first = token.find('.');
    const std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
        throw std::runtime_error("A JSON Web Signature has three parts");

    decodeBase64Url(token.substr(0, first));
    const std::vector<unsigned char> payload = decodeBase64Url(token.substr(first + 1, second - first - 1));
    mSignature = decodeBase64Url(token.substr(second + 1));
    mSigningInput = std::string(token.substr(0, second));

    std::string error;
    mPayload = json11::Json::parse(std::string(payload.begin(), payload.end()), error);
    if (!error.empty()) mPayload = json11::Json();
}

bool cJWS::verify(const zemCore::cString& certificate) const {
    std::vector<unsigned char> der;
    try {
        der = bytesOf(zemCore::cBuffer<unsigned char, int>(
            std::string(certificate.utf8(), static_cast<std::size_t>(certificate.utf8Length()))));
    } catch (const std::exception&) {
        return false;
    }
    const auto signedBytes =
        std::span(reinterpret_cast<const unsigned char*>(mSigningInput.data()), mSigningInput.size());
    return host::verifyRs512(der, signedBytes, mSignature);
}

}  // namespace zemCrypto
