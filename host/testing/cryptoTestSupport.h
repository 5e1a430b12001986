#pragma once

#include <memory>
#include <span>
#include <vector>

namespace host::testing_support {

// A key pair with a self-signed X.509 certificate over its public key, made
// afresh for tests, so that no key or certificate is kept in the tree.
class cTestSigningIdentity {
public:
    enum class KeyKind { Rsa2048, EcP256 };

    explicit cTestSigningIdentity(KeyKind kind = KeyKind::Rsa2048);
    ~cTestSigningIdentity();
    cTestSigningIdentity(const cTestSigningIdentity&) = delete;
    cTestSigningIdentity& operator=(const cTestSigningIdentity&) = delete;

    // The certificate in DER form.
    const std::vector<unsigned char>& certificateDer() const { return mCertificateDer; }
    // The signature of the message with SHA-512: RSASSA-PKCS1-v1_5 for an RSA
    // key (RS512), ECDSA for an EC key.
    std::vector<unsigned char> signSha512(std::span<const unsigned char> message) const;

private:
    struct sKey;

    std::unique_ptr<sKey> mKey;
    std::vector<unsigned char> mCertificateDer;
};

}  // namespace host::testing_support
