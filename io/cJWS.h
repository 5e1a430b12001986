#pragma once

#include "host/text/Json.h"
#include "core/text/cString.h"

#include <string>
#include <vector>

namespace zemCrypto {

// A JSON Web Signature in compact serialisation (RFC 7515): header, payload
// and signature, each Base64url without padding, joined by ".". Parsing
// keeps the payload's JSON value; verify checks the signature as RS512
// whatever the header names, so a token cannot choose a weaker algorithm.
// Immutable once made.
class cJWS {
public:
    // Blanks and line breaks around the token are ignored. Throws
    // cExceptionBase for a text that is not three parts, or a part that is
    // not canonical Base64url. A payload that is not JSON gives a
    // null payload value.
    explicit cJWS(const zemCore::cString& text);

    const json11::Json& getPayload() const { return mPayload; }

    // Whether the signature is the RS512 signature of the header and
    // payload text under the public (RSA) key of the X.509 certificate whose
    // DER bytes certificate holds as standard Base64 text. False for a
    // certificate text that does not decode or parse.
    bool verify(const zemCore::cString& certificate) const;

private:
    // The header and payload parts with their ".", as they were signed.
    std::string mSigningInput;
    std::vector<unsigned char> mSignature;
    json11::Json mPayload;
};

}  // namespace zemCrypto
