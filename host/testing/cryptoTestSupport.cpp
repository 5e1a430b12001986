/*
 * Makes a key pair and a certificate signed with that same key through OpenSSL, then signs
 * messages with it on request. The constructor does all of the setup and keeps just the key and
 * the DER bytes, so a finished object can sign without further preparation. A step that fails ends
 * in fail(), which throws std::runtime_error, and the OpenSSL objects made in that function are
 * freed first.
 */
#include "host/testing/cryptoTestSupport.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace host::testing_support {

// EVP_PKEY_free accepts null, so this also holds when key generation failed and the constructor
// throws.
struct cTestSigningIdentity::sKey {
    EVP_PKEY* key = nullptr;
    ~sKey() { EVP_PKEY_free(key); }
};

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("test signing identity: ") + what);
}

}  // namespace

cTestSigningIdentity::cTestSigningIdentity(KeyKind kind) : mKey(std::make_unique<sKey>()) {
    mKey->key = kind == KeyKind::Rsa2048 ? EVP_RSA_gen(2048) : EVP_EC_gen("P-256");
    if (!mKey->key) fail("no key");

    X509* certificate = X509_new();
    if (!certificate) fail("no certificate");
    // Versions count from zero, so 2 means X.509 v3. The validity runs from now for 60 * 60 * 24 =
    // 86400 seconds, one day.
    bool made = X509_set_version(certificate, 2) == 1 &&
                ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1) == 1 &&
                X509_gmtime_adj(X509_getm_notBefore(certificate), 0) != nullptr &&
                X509_gmtime_adj(X509_getm_notAfter(certificate), 60L * 60 * 24) != nullptr &&
                X509_set_pubkey(certificate, mKey->key) == 1;
    X509_NAME* name = X509_get_subject_name(certificate);
    // The signature covers the fields set so far, so signing comes last.
    made = made &&
           X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                      reinterpret_cast<const unsigned char*>("Lumivor test signer"), -1, -1, 0) == 1 &&
           X509_set_issuer_name(certificate, name) == 1 && X509_sign(certificate, mKey->key, EVP_sha256()) > 0;
    unsigned char* der = nullptr;
    // With der null, i2d_X509 allocates the buffer itself; it is copied, then freed below.
    const int length = made ? i2d_X509(certificate, &der) : -1;
    X509_free(certificate);
    if (length <= 0) fail("certificate not made");
    mCertificateDer.assign(der, der + length);
    OPENSSL_free(der);
}

cTestSigningIdentity::~cTestSigningIdentity() = default;

std::vector<unsigned char> cTestSigningIdentity::signSha512(std::span<const unsigned char> message) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t length = 0;
    // The null buffer asks for the largest possible size. The second call stores the real one,
    // which may be smaller for ECDSA, hence the final resize.
    bool signedOk = context && EVP_DigestSignInit(context, nullptr, EVP_sha512(), nullptr, mKey->key) == 1 &&
                    EVP_DigestSign(context, nullptr, &length, message.data(), message.size()) == 1;
    std::vector<unsigned char> signature(length);
    signedOk = signedOk && EVP_DigestSign(context, signature.data(), &length, message.data(), message.size()) == 1;
    EVP_MD_CTX_free(context);
    if (!signedOk) fail("signing failed");
    signature.resize(length);
    return signature;
}

}  // namespace host::testing_support
