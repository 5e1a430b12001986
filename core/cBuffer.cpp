#include "core/cBuffer.h"

#include "core/Base64Alphabet.h"

#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace zemCore {

namespace {

[[noreturn]] void throwBadPadding() {
    throw std::runtime_error("Invalid padding in base64!");
}

}  // namespace

namespace detail {

std::uint32_t crc32OfBytes(const unsigned char* bytes, std::size_t count) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt per call.
    while (count > 0) {
        const std::size_t piece = std::min<std::size_t>(count, std::numeric_limits<uInt>::max());
        crc = ::crc32(crc, bytes, static_cast<uInt>(piece));
        bytes += piece;
        count -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

std::size_t base64DecodedLength(const std::string& text) {
    const std::size_t length = text.size();
    if (length % 4 != 0) throw std::runtime_error("Invalid base64 length!");
    std::size_t padding = 0;
    if (length > 0 && text[length - 1] == '=') ++padding;
    if (length > 1 && text[length - 2] == '=') ++padding;
    return length / 4 * 3 - padding;
}

void decodeBase64(const std::string& text, unsigned char* out) {
    const std::size_t length = text.size();
    for (std::size_t group = 0; group < length; group += 4) {
        std::uint32_t accumulator = 0;
        for (std::size_t i = group; i < group + 4; ++i) {
            const char c = text[i];
            if (c == '=') {
                // Only "x=" ending the text or "==" ending it are padding.
                if (i == length - 1) {
                    accumulator <<= 6;
                    *out++ = static_cast<unsigned char>(accumulator >> 16);
                    *out++ = static_cast<unsigned char>(accumulator >> 8);
                    return;
                }
                if (i == length - 2 && text[length - 1] == '=') {
                    accumulator <<= 12;
                    *out++ = static_cast<unsigned char>(accumulator >> 16);
                    return;
                }
                throwBadPadding();
            }
            const int value = standardBase64Value(c);
            if (value < 0) throw std::runtime_error("Invalid character in base64!");
            accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        }
        *out++ = static_cast<unsigned char>(accumulator >> 16);
        *out++ = static_cast<unsigned char>(accumulator >> 8);
        *out++ = static_cast<unsigned char>(accumulator);
    }
}

}  // namespace detail

std::string encodeBase64(const cBuffer<unsigned char, int>& buffer) {
    const std::size_t length = buffer.length() > 0 ? static_cast<std::size_t>(buffer.length()) : 0;
    std::string text;
    appendBase64(text, buffer.constData(), length, base64StandardAlphabet, '=');
    return text;
}

}  // namespace zemCore
