/*
 * Wraps OpenSSL for hashing, HMAC, key derivation, AES-CBC and RS512 verification, taking byte
 * spans and giving back vectors, optionals or bools. Sizes are checked before they are narrowed to
 * the library's types, and OpenSSL objects sit in unique_ptrs so that each early return frees
 * them. A library call that fails ends in a cleared error queue and an empty, false or missing
 * result, never an exception of its own. The digest object keeps its context between messages,
 * while the free functions hold no state from one call to the next.
 */
#include "host/crypto/crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/x509.h>

#include <algorithm>
#include <climits>

namespace host {
namespace {

const EVP_MD* digestOf(DigestKind kind) {
    return kind == DigestKind::Sha1 ? EVP_sha1() : EVP_sha256();
}

// OpenSSL takes no null pointer for an empty key or password, and its
// lengths are ints.
const unsigned char* bytesOrEmpty(std::span<const unsigned char> bytes) {
    // Static, so the pointer stays valid after the return. Callers pass it with a length of 0, so
    // the byte itself is never part of the input.
    static const unsigned char none = 0;
    return bytes.empty() ? &none : bytes.data();
}

bool fitsInt(std::size_t size) {
    return size <= static_cast<std::size_t>(INT_MAX);
}

// The library's error queue belongs to the thread; a failure reported as a
// result must not leave entries behind for an unrelated later call.
template <typename T>
T failed(T result) {
    ERR_clear_error();
    return result;
}

struct sCipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct sMdContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct sX509Deleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

// The key's length alone picks the AES variant; null for any other length is what makes aesCbc
// refuse the key.
const EVP_CIPHER* aesCbcFor(std::size_t keySize) {
    switch (keySize) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

std::optional<std::vector<unsigned char>> aesCbc(std::span<const unsigned char> key, std::span<const unsigned char> iv,
                                                 std::span<const unsigned char> input, bool encrypt) {
    const EVP_CIPHER* cipher = aesCbcFor(key.size());
    // The cipher reads 16 bytes of vector through a bare pointer and is told no length, so a
    // shorter span has to be refused here.
    if (!cipher || iv.size() != 16) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, sCipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return failed(std::nullopt);
    // One block more than the input for the padding an encryption adds.
    std::vector<unsigned char> output(input.size() + 16);
    // Counts output bytes, which can lag behind the input: when decrypting, the library holds back
    // the last block until the final call, because that block carries the padding.
    std::size_t written = 0;
    // The library takes at most an int at a time; pieces stay whole blocks.
    constexpr std::size_t pieceSize = std::size_t(1) << 30;
    // An empty input skips the loop, and the final call alone then writes the single padding block
    // of an encryption.
    for (std::size_t done = 0; done < input.size();) {
        const std::size_t piece = std::min(pieceSize, input.size() - done);
        int length = 0;
        if (EVP_CipherUpdate(context.get(), output.data() + written, &length, input.data() + done,
                             static_cast<int>(piece)) != 1)
            return failed(std::nullopt);
        written += static_cast<std::size_t>(length);
        done += piece;
    }
    int length = 0;
    // Encrypting writes the padded last block here; decrypting checks the padding here, so wrong
    // padding shows up only at this point and the output gathered so far is dropped.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &length) != 1) return failed(std::nullopt);
    written += static_cast<std::size_t>(length);
    // Cuts the buffer to what was written: 5 plain bytes get a buffer of 21 and end as 16, while
    // 16 plain bytes get 32 and use them all.
    output.resize(written);
    return output;
}

}  // namespace

std::size_t digestSize(DigestKind kind) {
    return kind == DigestKind::Sha1 ? 20 : 32;
}

struct cDigest::sState {
    std::unique_ptr<EVP_MD_CTX, sMdContextDeleter> context{EVP_MD_CTX_new()};
    // False when the context could not be allocated or initialised; add and finish test it before
    // they touch the context.
    bool started = false;
};

cDigest::cDigest(DigestKind kind) : mKind(kind), mState(std::make_unique<sState>()) {
    restart();
}

cDigest::~cDigest() = default;

bool cDigest::restart() {
    // The context is tested first, so a failed allocation never reaches the library as a null
    // pointer.
    mState->started = mState->context && EVP_DigestInit_ex(mState->context.get(), digestOf(mKind), nullptr) == 1;
    return mState->started ? true : failed(false);
}

bool cDigest::add(std::span<const unsigned char> bytes) {
    if (!mState->started) return false;
    // An empty piece leaves the digest as it is and succeeds, without handing over a span's
    // possibly null pointer.
    if (bytes.empty()) return true;
    if (EVP_DigestUpdate(mState->context.get(), bytes.data(), bytes.size()) != 1) return failed(false);
    return true;
}

std::vector<unsigned char> cDigest::finish() {
    std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    const bool done = mState->started && EVP_DigestFinal_ex(mState->context.get(), digest.data(), &length) == 1;
    // The buffer has room for the largest digest; it shrinks to 20 or 32 bytes, or to nothing on
    // failure.
    digest.resize(done ? length : 0);
    if (!done) ERR_clear_error();
    // A finalised context takes no more data until it is initialised again, so this runs after a
    // failure too.
    restart();
    return digest;
}

std::vector<unsigned char> hmacSha256(std::span<const unsigned char> key, std::span<const unsigned char> data) {
    if (!fitsInt(key.size())) return {};
    std::vector<unsigned char> mac(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), bytesOrEmpty(key), static_cast<int>(key.size()), bytesOrEmpty(data), data.size(),
              mac.data(), &length))
        return failed(std::vector<unsigned char>{});
    mac.resize(length);
    return mac;
}

bool pbkdf2HmacSha256(std::span<const unsigned char> password, std::span<const unsigned char> salt,
                      std::uint32_t iterations, std::span<unsigned char> derived) {
    // The rounds and all three lengths are cast to int below; a value above INT_MAX would turn
    // negative there.
    if (iterations == 0 || iterations > static_cast<std::uint32_t>(INT_MAX) || derived.empty() ||
        !fitsInt(password.size()) || !fitsInt(salt.size()) || !fitsInt(derived.size()))
        return false;
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(bytesOrEmpty(password)), static_cast<int>(password.size()),
                          bytesOrEmpty(salt), static_cast<int>(salt.size()), static_cast<int>(iterations),
                          EVP_sha256(), static_cast<int>(derived.size()), derived.data()) != 1)
        return failed(false);
    return true;
}

std::optional<std::vector<unsigned char>> aesCbcEncrypt(std::span<const unsigned char> key,
                                                        std::span<const unsigned char> iv,
                                                        std::span<const unsigned char> plain) {
    return aesCbc(key, iv, plain, true);
}

std::optional<std::vector<unsigned char>> aesCbcDecrypt(std::span<const unsigned char> key,
                                                        std::span<const unsigned char> iv,
                                                        std::span<const unsigned char> cipher) {
    // Padding always adds at least one byte, so a real ciphertext has at least one whole block. 17
    // bytes or none are refused before the key is looked at.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    return aesCbc(key, iv, cipher, false);
}

bool constantTimeEquals(std::span<const unsigned char> a, std::span<const unsigned char> b) {
    if (a.size() != b.size()) return false;
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void secureZero(std::span<unsigned char> bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

bool verifyRs512(std::span<const unsigned char> certificateDer, std::span<const unsigned char> message,
                 std::span<const unsigned char> signature) {
    if (certificateDer.empty() || signature.empty() || !fitsInt(certificateDer.size())) return false;
    // The parser moves this pointer past what it consumed, so a copy is passed and then compared
    // with the end of the input.
    const unsigned char* next = certificateDer.data();
    std::unique_ptr<X509, sX509Deleter> certificate(
        d2i_X509(nullptr, &next, static_cast<long>(certificateDer.size())));
    // Bytes after the certificate mean the text was not one certificate.
    if (!certificate || next != certificateDer.data() + certificateDer.size()) return failed(false);
    // The key is borrowed from the certificate and must not be freed here; the certificate has to
    // outlive its use.
    EVP_PKEY* key = X509_get0_pubkey(certificate.get());
    // Only an RSA key makes this an RS512 check; another key type would
    // verify a signature of another algorithm.
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) return failed(false);
    std::unique_ptr<EVP_MD_CTX, sMdContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha512(), nullptr, key) != 1)
        return failed(false);
    const int verdict = EVP_DigestVerify(context.get(), signature.data(), signature.size(), bytesOrEmpty(message),
                                         message.size());
    // The library answers 1 for a match, 0 for a mismatch and may answer a negative number for an
    // error, so a plain truth test would accept errors.
    return verdict == 1 ? true : failed(false);
}

}  // namespace host
