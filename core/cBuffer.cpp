#include "core/cBuffer.h"

#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace zemCore {

namespace {

constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of a Base64 character, -1 for any other character.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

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
            const int value = base64Value(c);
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
    const unsigned char* bytes = buffer.constData();
    const std::size_t length = buffer.length() > 0 ? static_cast<std::size_t>(buffer.length()) : 0;
    std::string text;
    text.reserve((length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        text += base64Alphabet[b0 >> 2];
        text += base64Alphabet[((b0 << 4) & 63) | (b1 >> 4)];
        text += base64Alphabet[((b1 << 2) & 63) | (b2 >> 6)];
        text += base64Alphabet[b2 & 63];
    }
    if (length - i == 1) {
        const unsigned b0 = bytes[i];
        text += base64Alphabet[b0 >> 2];
        text += base64Alphabet[(b0 << 4) & 63];
        text += "==";
    } else if (length - i == 2) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1];
        text += base64Alphabet[b0 >> 2];
        text += base64Alphabet[((b0 << 4) & 63) | (b1 >> 4)];
        text += base64Alphabet[(b1 & 15) << 2];
        text += '=';
    }
    return text;
}

}  // namespace zemCore
