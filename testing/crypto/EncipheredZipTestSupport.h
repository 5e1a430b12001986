#pragma once

#include "io/cContentKey.h"
#include "io/cNEEncryptionKey.h"
#include "testing/crypto/EncryptedContainerTestSupport.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zemTest {

// A content key whose pass phrase is given as it stands.
class cTextContentKey : public zemCrypto::cContentKey {
public:
    explicit cTextContentKey(std::string text) : mText(std::move(text)) {}
    std::vector<std::uint8_t> getKeyBytes() const override { return {mText.begin(), mText.end()}; }

private:
    std::string mText;
};

// Zip archives written record by record from the format's layout, without
// the writer's code, so that entries can hold whatever a test needs:
// enciphered entries as the scheme beside cEncryptable describes them, or
// flags and sizes that no writer would set.
namespace zip {

struct sRawEntry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc32 = 0;
    std::uint32_t size = 0;
    // The bytes that follow the local header.
    std::string stored;
};

inline void put(std::string& bytes, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

inline std::uint32_t crcOf(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Raw deflate data (window bits -15), made by zlib.
inline std::string deflated(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

// Local headers with their data, the central directory and the end record;
// no ZIP64 records, no data descriptors, all dates 1980-01-01.
inline std::string archiveOf(const std::vector<sRawEntry>& entries) {
    std::string bytes;
    std::string directory;
    for (const sRawEntry& entry : entries) {
        const auto offset = static_cast<std::uint32_t>(bytes.size());
        put(bytes, 0x04034b50, 4);
        put(bytes, 20, 2);
        put(bytes, entry.flags, 2);
        put(bytes, entry.method, 2);
        put(bytes, 0, 2);
        put(bytes, 0x21, 2);
        put(bytes, entry.crc32, 4);
        put(bytes, entry.stored.size(), 4);
        put(bytes, entry.size, 4);
        put(bytes, entry.name.size(), 2);
        put(bytes, 0, 2);
        bytes += entry.name;
        bytes += entry.stored;

        put(directory, 0x02014b50, 4);
        put(directory, 20, 2);
        put(directory, 20, 2);
        put(directory, entry.flags, 2);
        put(directory, entry.method, 2);
        put(directory, 0, 2);
        put(directory, 0x21, 2);
        put(directory, entry.crc32, 4);
        put(directory, entry.stored.size(), 4);
        put(directory, entry.size, 4);
        put(directory, entry.name.size(), 2);
        // Extra field and comment lengths, disk, internal and external
        // attributes.
        directory.append(2 + 2 + 2 + 2 + 4, '\0');
        put(directory, offset, 4);
        directory += entry.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(bytes.size());
    bytes += directory;
    put(bytes, 0x06054b50, 4);
    put(bytes, 0, 4);
    put(bytes, entries.size(), 2);
    put(bytes, entries.size(), 2);
    put(bytes, directory.size(), 4);
    put(bytes, directoryOffset, 4);
    put(bytes, 0, 2);
    return bytes;
}

// An entry kept as it is (method 0) or deflated (method 8).
inline sRawEntry plainEntry(const std::string& name, const std::string& content, std::uint16_t method = 0) {
    return {name, 0, method, crcOf(content), static_cast<std::uint32_t>(content.size()),
            method == 8 ? deflated(content) : content};
}

// An enciphered entry: flag bit 0, and as stored bytes the container of
// the content as its method leaves it, under a key derived from the pass
// phrase with the salt (all bytes saltByte). CRC-32 and size are those of
// the content.
inline sRawEntry encipheredEntry(const std::string& name, const std::string& content, std::uint16_t method,
                                 const char* passPhrase, unsigned char saltByte = 7,
                                 zemCrypto::KeySize keySize = zemCrypto::KeySize::Bits256) {
    zemCrypto::cNEEncryptionKey key(passPhrase);
    const std::vector<unsigned char> salt(8, saltByte);
    key.setSalt(zemCore::cBuffer<unsigned char, int>(salt.data(), 8));
    if (!key.deriveKey(keySize)) throw std::runtime_error("deriveKey");
    const std::string data = method == 8 ? deflated(content) : content;
    const auto sealed = container::write(key, {reinterpret_cast<const unsigned char*>(data.data()), data.size()});
    return {name, 1, method, crcOf(content), static_cast<std::uint32_t>(content.size()),
            std::string(sealed.begin(), sealed.end())};
}

}  // namespace zip

}  // namespace zemTest
