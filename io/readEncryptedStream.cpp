/*
 * Opens an encrypted container in two stages on one stream: the header is read and checked, then
 * the body is authenticated and deciphered. The order is fixed, because the header stage leaves
 * the stream at the first ciphertext byte. The header keeps its raw bytes beside the parsed
 * fields, as the tag is computed over them. A failed check throws, and the caller's buffer is
 * changed only once the tag has matched and decryption has succeeded.
 */
#include "io/readEncryptedStream.h"

#include "io/cInputStream.h"
#include "io/cNEEncryptionKey.h"
#include "io/detail/EncryptedContainer.h"

#include "core/cExceptionBase.h"
#include "host/crypto/crypto.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <vector>

namespace zemCrypto {

namespace {

constexpr std::string_view magic = "ZEMCRYPT";
constexpr std::uint16_t formatVersion = 1;
constexpr unsigned char aesCbcHmacSha256 = 1;
constexpr std::size_t tagSize = detail::encryptedTagSize;
constexpr std::size_t blockSize = detail::encryptedBlockSize;
constexpr std::string_view authenticationLabel = "authentication";

[[noreturn]] void fail(const zemCore::cString& message) {
    throw zemCore::cExceptionBase(message);
}

[[noreturn]] void failFormat() {
    fail("Invalid encrypted file format");
}

std::uint64_t littleEndian(const unsigned char* bytes, std::size_t count) {
    std::uint64_t value = 0;
    // Goes from the last byte to the first: {0x34, 0x12} gives 0x12, then 0x1234. Testing i before
    // the decrement lets the unsigned index stop at 0.
    for (std::size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

// Reads exactly count bytes; a stream that ends first is a cut container.
void readExactly(zemIO::cInputStream& stream, unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        const std::size_t got = stream.read(bytes, count);
        if (got == 0) failFormat();
        bytes += got;
        count -= got;
    }
}

}  // namespace

namespace detail {

sEncryptedHeader readEncryptedHeader(zemIO::cInputStream& stream) {
    sEncryptedHeader header;
    if (stream.available() < sEncryptedHeader::size) failFormat();
    readExactly(stream, header.bytes.data(), header.bytes.size());
    const unsigned char* bytes = header.bytes.data();
    if (std::memcmp(bytes, magic.data(), magic.size()) != 0 || littleEndian(bytes + 8, 2) != formatVersion)
        failFormat();
    if (bytes[10] != aesCbcHmacSha256)
        fail(zemCore::cString("Unknown encryption algorithm ") + zemCore::cString(std::int32_t(bytes[10])));
    header.keySize = bytes[11];
    if (header.keySize != 16 && header.keySize != 24 && header.keySize != 32) failFormat();
    header.iterationCount = static_cast<std::uint32_t>(littleEndian(bytes + 12, 4));
    std::memcpy(header.salt.data(), bytes + 16, header.salt.size());
    std::memcpy(header.iv.data(), bytes + 24, header.iv.size());
    header.cipherLength = littleEndian(bytes + 40, 8);
    // Padding adds 1 to 16 bytes, so even an empty file has one whole block. The INT_MAX bound
    // keeps the later casts to std::size_t and int lossless.
    if (header.cipherLength < blockSize || header.cipherLength % blockSize != 0 ||
        header.cipherLength > static_cast<std::uint64_t>(INT_MAX))
        failFormat();
    const std::uint64_t available = stream.available();
    // Subtracting the tag cannot wrap, because available is known to hold it; adding it to a
    // length from the file would need its own check. With 100 bytes left, 68 remain for
    // ciphertext: a length of 64 passes, 80 fails.
    if (available < tagSize || header.cipherLength > available - tagSize) failFormat();
    return header;
}

void readEncryptedBody(const sEncryptedHeader& header, const cNEEncryptionKey& key, zemIO::cInputStream& stream,
                       zemCore::cBuffer<unsigned char, int>& plain) {
    // These key checks come before the allocation. Without them a key made with other parameters
    // would fail only at the tag, under a less telling message.
    if (!key.isDerived()) fail("Missing encryption key");
    if (key.getKey().size() != header.keySize) fail("Encryption key size mismatch");
    // The file's iteration count is only compared, never used to derive, so a file cannot demand
    // extra work here.
    if (header.iterationCount != cNEEncryptionKey::iterationCount ||
        !std::equal(header.salt.begin(), header.salt.end(), key.getSalt().begin(), key.getSalt().end()))
        fail("Encryption key derivation mismatch");

    // The tag covers header and ciphertext: both are read into one block.
    const auto cipherLength = static_cast<std::size_t>(header.cipherLength);
    std::vector<unsigned char> authenticated(header.bytes.size() + cipherLength);
    std::memcpy(authenticated.data(), header.bytes.data(), header.bytes.size());
    readExactly(stream, authenticated.data() + header.bytes.size(), cipherLength);
    std::array<unsigned char, tagSize> tag{};
    readExactly(stream, tag.data(), tag.size());

    // The view covers the label's 14 characters without a terminating NUL; adding one would change
    // the authentication key and every tag.
    const auto label = std::span(reinterpret_cast<const unsigned char*>(authenticationLabel.data()),
                                 authenticationLabel.size());
    const std::vector<unsigned char> authenticationKey = host::hmacSha256(key.getKey(), label);
    const std::vector<unsigned char> expected = host::hmacSha256(authenticationKey, authenticated);
    // The constant-time comparison does not reveal through its duration how many bytes matched. It
    // must stay ahead of the decryption, so that padding errors never show for unauthenticated
    // bytes.
    if (expected.size() != tagSize || !host::constantTimeEquals(expected, tag))
        fail("Encrypted file failed authentication");

    // A view into the authenticated block, not a copy: what is deciphered is exactly what the tag
    // covered.
    const auto cipher = std::span<const unsigned char>(authenticated).subspan(header.bytes.size());
    const auto decrypted = host::aesCbcDecrypt(key.getKey(), header.iv, cipher);
    if (!decrypted) fail("Encrypted file could not be decrypted");
    if (!plain.resize(static_cast<int>(decrypted->size()))) throw std::bad_alloc();
    // An empty result skips the copy, since its data pointers may be null.
    if (!decrypted->empty()) std::memcpy(plain.data(), decrypted->data(), decrypted->size());
}

}  // namespace detail

void readEncryptedStream(const cNEEncryptionKey& key, zemIO::cInputStream& stream,
                         zemCore::cBuffer<unsigned char, int>& plain) {
    const detail::sEncryptedHeader header = detail::readEncryptedHeader(stream);
    detail::readEncryptedBody(header, key, stream, plain);
}

std::shared_ptr<zemCore::cBuffer<unsigned char, int>> readEncryptedStream(zemIO::cInputStream& stream,
                                                                           const cNEEncryptionKey& key) {
    auto plain = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    readEncryptedStream(key, stream, *plain);
    return plain;
}

}  // namespace zemCrypto
