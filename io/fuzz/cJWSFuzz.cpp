// Feeds arbitrary text to the compact JWS parser and verifies what parses
// against a fixed certificate text. Parse failures are cExceptionBase;
// anything else escaping, and every crash, leak or sanitizer report, is a
// finding.
#include "io/cJWS.h"

#include "core/cExceptionBase.h"

#include <cstddef>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const zemCrypto::cJWS jws{zemCore::cString(text)};
        jws.getPayload().dump();
        // Not a certificate: verification must refuse it, not fail.
        jws.verify(zemCore::cString("MIIBszCCAVmgAwIBAgIBATAKBggqhkjOPQQDAjAA"));
    } catch (const zemCore::cExceptionBase&) {
    }
    return 0;
}
