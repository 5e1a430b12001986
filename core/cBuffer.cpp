/*
 * Does the byte buffer's checksum and Base64 work, keeping zlib and the codec out of the
 * template's header.
 */
#include "core/cBuffer.h"

#include "core/text/Base64.h"

#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace zemCore {

namespace detail {

std::uint32_t crc32OfBytes(const unsigned char* bytes, std::size_t count) {
    // With a null pointer zlib returns its starting value, 0, which is also the result for no
    // bytes.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt per call.
    while (count > 0) {
        // With a 32-bit uInt, 5,000,000,000 bytes go as 4,294,967,295 and then 705,032,705.
        const std::size_t piece = std::min<std::size_t>(count, std::numeric_limits<uInt>::max());
        crc = ::crc32(crc, bytes, static_cast<uInt>(piece));
        bytes += piece;
        count -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

std::vector<unsigned char> decodeStandardBase64(const std::string& text) {
    sBase64Decoded decoded = decodeBase64(text, base64Standard);
    if (!decoded.fault) return std::move(decoded.bytes);
    switch (*decoded.fault) {
    case Base64Fault::Length:
        throw std::runtime_error("Invalid base64 length!");
    case Base64Fault::Padding:
        throw std::runtime_error("Invalid padding in base64!");
    default:
        throw std::runtime_error("Invalid character in base64!");
    }
}

}  // namespace detail

std::string encodeBase64(const cBuffer<unsigned char, int>& buffer) {
    // A borrowing buffer accepts any length, so a negative one counts as 0 instead of becoming a
    // huge size_t.
    const std::size_t length = buffer.length() > 0 ? static_cast<std::size_t>(buffer.length()) : 0;
    return encodeBase64(std::span(buffer.constData(), length), base64Standard);
}

}  // namespace zemCore
