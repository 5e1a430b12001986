#pragma once

#include "core/cBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zemIO {
class cInputStream;
}

namespace zemCrypto {

class cNEEncryptionKey;

namespace detail {

// The fixed part of an encrypted container (layout in readEncryptedStream.h).
struct sEncryptedHeader {
    static constexpr std::size_t size = 48;

    std::array<unsigned char, size> bytes{};
    std::size_t keySize = 0;
    std::uint32_t iterationCount = 0;
    std::array<unsigned char, 8> salt{};
    std::array<unsigned char, 16> iv{};
    std::uint64_t cipherLength = 0;
};

// Reads and checks the header at the stream's position: magic, version,
// algorithm, key size, and a ciphertext and tag that the stream still has.
// Throws cExceptionBase as readEncryptedStream does.
sEncryptedHeader readEncryptedHeader(zemIO::cInputStream& stream);

// Reads the rest of the container whose header was read, checks it against
// the key and decrypts it into plain. Throws as readEncryptedStream does.
void readEncryptedBody(const sEncryptedHeader& header, const cNEEncryptionKey& key, zemIO::cInputStream& stream,
                       zemCore::cBuffer<unsigned char, int>& plain);

}  // namespace detail
}  // namespace zemCrypto
