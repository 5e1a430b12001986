#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace host {

// The digests the system computes.
enum class DigestKind { Sha1, Sha256 };

// The digest's length in bytes: 20 for SHA-1, 32 for SHA-256.
[[nodiscard]] std::size_t digestSize(DigestKind kind);

// A digest computed piece by piece. After finish it starts over, so one
// object hashes one message after another. Used by one thread at a time.
class cDigest {
public:
    explicit cDigest(DigestKind kind);
    ~cDigest();
    cDigest(const cDigest&) = delete;
    cDigest& operator=(const cDigest&) = delete;

    DigestKind kind() const { return mKind; }
    // Drops whatever was added since the last start.
    bool restart();
    bool add(std::span<const unsigned char> bytes);
    // The digest of the bytes added since the last start; empty when the
    // library failed.
    [[nodiscard]] std::vector<unsigned char> finish();

private:
    struct sState;

    DigestKind mKind;
    std::unique_ptr<sState> mState;
};

// The HMAC-SHA256 (RFC 2104) of the data under the key: 32 bytes.
[[nodiscard]] std::vector<unsigned char> hmacSha256(std::span<const unsigned char> key,
                                                    std::span<const unsigned char> data);

// PBKDF2 (RFC 8018) with HMAC-SHA256 as its function: fills derived with the
// key made from password and salt in iterations rounds. False for 0 rounds,
// an empty output or a failure of the library.
[[nodiscard]] bool pbkdf2HmacSha256(std::span<const unsigned char> password, std::span<const unsigned char> salt,
                                    std::uint32_t iterations, std::span<unsigned char> derived);

// AES in CBC mode with PKCS#7 padding; the key has 16, 24 or 32 bytes, the
// initialisation vector 16. Nothing for any other sizes; decryption also
// gives nothing for a ciphertext that is not whole blocks or whose padding
// is wrong.
[[nodiscard]] std::optional<std::vector<unsigned char>> aesCbcEncrypt(std::span<const unsigned char> key,
                                                                      std::span<const unsigned char> iv,
                                                                      std::span<const unsigned char> plain);
[[nodiscard]] std::optional<std::vector<unsigned char>> aesCbcDecrypt(std::span<const unsigned char> key,
                                                                      std::span<const unsigned char> iv,
                                                                      std::span<const unsigned char> cipher);

// Whether the two byte runs are equal, taking a time that depends only on
// their lengths, so that comparing a secret tells nothing about where it
// differs.
[[nodiscard]] bool constantTimeEquals(std::span<const unsigned char> a, std::span<const unsigned char> b);

// Overwrites the bytes with zeros in a way the compiler may not drop, for
// secrets about to be freed.
void secureZero(std::span<unsigned char> bytes);

// Whether signature is the RSASSA-PKCS1-v1_5 signature with SHA-512 (the
// "RS512" of JSON Web Signatures) of message under the public key of the
// X.509 certificate given in DER form. False for a certificate that does not
// parse or whose key is not an RSA key, and for any signature that does not
// verify.
[[nodiscard]] bool verifyRs512(std::span<const unsigned char> certificateDer, std::span<const unsigned char> message,
                               std::span<const unsigned char> signature);

}  // namespace host
