#pragma once

#include "io/cNEEncryptionKey.h"

#include "host/crypto/crypto.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace zemTest {

// Writes encrypted containers from the layout documented beside the reader,
// without the reader's code, so that each checks the other.
namespace container {

constexpr std::size_t headerSize = 48;
constexpr std::size_t tagSize = 32;
// Offsets of the header fields.
constexpr std::size_t magicAt = 0, versionAt = 8, algorithmAt = 10, keySizeAt = 11, iterationsAt = 12, saltAt = 16,
                      ivAt = 24, lengthAt = 40;

inline void putLittleEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint64_t value,
                            std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

inline std::vector<unsigned char> authenticationKey(std::span<const unsigned char> key) {
    constexpr std::string_view label = "authentication";
    return host::hmacSha256(key, {reinterpret_cast<const unsigned char*>(label.data()), label.size()});
}

// Replaces the tag by the one that header and ciphertext as they now stand
// deserve, for damage that other checks than the tag must find. The
// container must still hold its tag's place after the ciphertext.
inline void reseal(std::vector<unsigned char>& bytes, std::span<const unsigned char> key) {
    if (bytes.size() < headerSize + tagSize) throw std::logic_error("no tag to replace");
    const std::size_t tagAt = bytes.size() - tagSize;
    const auto tag = host::hmacSha256(authenticationKey(key), {bytes.data(), tagAt});
    std::memcpy(bytes.data() + tagAt, tag.data(), tagSize);
}

// A container of the ciphertext exactly as given, with a fitting tag.
inline std::vector<unsigned char> sealCipher(const zemCrypto::cNEEncryptionKey& key,
                                             std::span<const unsigned char> cipher,
                                             const std::array<unsigned char, 16>& iv) {
    std::vector<unsigned char> bytes(headerSize);
    std::memcpy(bytes.data() + magicAt, "ZEMCRYPT", 8);
    putLittleEndian(bytes, versionAt, 1, 2);
    bytes[algorithmAt] = 1;
    bytes[keySizeAt] = static_cast<unsigned char>(key.getKey().size());
    putLittleEndian(bytes, iterationsAt, zemCrypto::cNEEncryptionKey::iterationCount, 4);
    std::memcpy(bytes.data() + saltAt, key.getSalt().data(), 8);
    std::memcpy(bytes.data() + ivAt, iv.data(), iv.size());
    putLittleEndian(bytes, lengthAt, cipher.size(), 8);
    bytes.insert(bytes.end(), cipher.begin(), cipher.end());
    bytes.resize(bytes.size() + tagSize);
    reseal(bytes, key.getKey());
    return bytes;
}

// The container of the plain bytes under a derived key.
inline std::vector<unsigned char> write(const zemCrypto::cNEEncryptionKey& key, std::span<const unsigned char> plain,
                                        const std::array<unsigned char, 16>& iv = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                                                                   12, 13, 14, 15, 16}) {
    const auto cipher = host::aesCbcEncrypt(key.getKey(), iv, plain);
    if (!cipher) throw std::logic_error("the key is not derived");
    return sealCipher(key, *cipher, iv);
}

}  // namespace container

}  // namespace zemTest
