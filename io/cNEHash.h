#pragma once

#include "core/text/cString.h"
#include "host/crypto/crypto.h"

#include <cstddef>
#include <memory>

namespace zemIO {
class cInputStream;
}

namespace zemCrypto {

// The digests the system computes, by the numbers its callers use.
enum class HashAlgorithm { SHA1 = 1, SHA256 = 3 };

// A message digest: computed piece by piece (initialize, update, finish) or
// over a whole stream. After finish it starts over, so one hasher digests
// one message after another. Used by one thread at a time.
class cNEHash {
public:
    // A hasher ready for the first update; null for a number that names no
    // algorithm here.
    static std::shared_ptr<cNEHash> create(HashAlgorithm algorithm);

    explicit cNEHash(HashAlgorithm algorithm);

    HashAlgorithm getAlgorithm() const { return mAlgorithm; }
    // 20 bytes for SHA-1, 32 for SHA-256.
    std::size_t getDigestSize() const;

    // Starts a new digest, dropping whatever update added.
    bool initialize();
    bool update(const unsigned char* bytes, std::size_t count);
    // Writes the digest of the bytes since the start into the first
    // getDigestSize bytes of digest and starts over. False, writing nothing,
    // when size is too small for the digest.
    bool finish(unsigned char* digest, std::size_t size);

    // The digest of the bytes from the stream's position to its end, read
    // in pieces of at most 65,536 bytes, as standard Base64 text. A stream
    // that gives no bytes gives the empty text, not the digest of nothing.
    // Starts over before and after; the stream is left at its end, open.
    zemCore::cString hashStream(zemIO::cInputStream& stream);
    // The same as hashStream.
    zemCore::cString hashStreamBase64(zemIO::cInputStream& stream);

private:
    HashAlgorithm mAlgorithm;
    host::cDigest mDigest;
};

}  // namespace zemCrypto
