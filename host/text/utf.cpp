#include "host/text/utf.h"

#include <cstdint>
#include <cstring>

// Standard library only: the resource generator compiles this file into
// itself on the build machine.

namespace host {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Calls emit(codePoint, wellFormed) with each code point of the UTF-8 bytes.
// A lead byte fixes the allowed range of the byte after it (which shuts out
// overlong forms, surrogates and code points above U+10FFFF); the sequence
// ends at the first byte outside its range, and the bytes taken so far
// become one U+FFFD.
template <typename Emit>
void decodeUtf8(std::string_view text, Emit&& emit) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t count = text.size();
    std::size_t i = 0;
    while (i < count) {
        const unsigned char lead = bytes[i++];
        if (lead < 0x80) {
            emit(lead, true);
            continue;
        }
        int trailing = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t codePoint = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            codePoint = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            codePoint = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            emit(kReplacement, false);
            continue;
        }
        bool complete = true;
        for (int k = 0; k < trailing; ++k) {
            if (i >= count || bytes[i] < low || bytes[i] > high) {
                complete = false;
                break;
            }
            codePoint = (codePoint << 6) | (bytes[i++] & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        emit(complete ? codePoint : kReplacement, complete);
    }
}

// Calls emit(codePoint, wellFormed) with each code point of the UTF-16
// units; a surrogate that is not part of a high-low pair becomes U+FFFD.
template <typename Emit>
void decodeUtf16(std::u16string_view units, Emit&& emit) {
    const std::size_t count = units.size();
    std::size_t i = 0;
    while (i < count) {
        const char16_t unit = units[i++];
        if (unit < 0xD800 || unit > 0xDFFF) {
            emit(unit, true);
        } else if (unit <= 0xDBFF && i < count && units[i] >= 0xDC00 && units[i] <= 0xDFFF) {
            emit(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i++] - 0xDC00), true);
        } else {
            emit(kReplacement, false);
        }
    }
}

std::size_t utf16Units(char32_t codePoint) {
    return codePoint > 0xFFFF ? 2 : 1;
}

char16_t* putUtf16(char16_t* out, char32_t codePoint) {
    if (codePoint > 0xFFFF) {
        codePoint -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    } else {
        *out++ = static_cast<char16_t>(codePoint);
    }
    return out;
}

std::size_t utf8Bytes(char32_t codePoint) {
    if (codePoint < 0x80) return 1;
    if (codePoint < 0x800) return 2;
    if (codePoint < 0x10000) return 3;
    return 4;
}

// Only for scalar values (no surrogate, nothing above U+10FFFF).
char* putUtf8(char* out, char32_t codePoint) {
    switch (utf8Bytes(codePoint)) {
    case 1:
        *out++ = static_cast<char>(codePoint);
        break;
    case 2:
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        break;
    case 3:
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        break;
    default:
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        break;
    }
    return out;
}

}  // namespace

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    decodeUtf8(utf8, [&](char32_t codePoint, bool) { units += utf16Units(codePoint); });
    return units;
}

std::size_t utf8Length(std::u16string_view utf16) {
    std::size_t bytes = 0;
    decodeUtf16(utf16, [&](char32_t codePoint, bool) { bytes += utf8Bytes(codePoint); });
    return bytes;
}

char16_t* convertUtf8(std::string_view utf8, char16_t* out) {
    decodeUtf8(utf8, [&](char32_t codePoint, bool) { out = putUtf16(out, codePoint); });
    return out;
}

char* convertUtf16(std::u16string_view utf16, char* out) {
    decodeUtf16(utf16, [&](char32_t codePoint, bool) { out = putUtf8(out, codePoint); });
    return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string result(utf16Length(utf8), u'\0');
    convertUtf8(utf8, result.data());
    return result;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string result(utf8Length(utf16), '\0');
    convertUtf16(utf16, result.data());
    return result;
}

bool isWellFormed(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t count = utf8.size();
    std::size_t i = 0;
    while (i < count) {
        // Most text is ASCII: eight bytes at a time where it is.
        if (count - i >= 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, bytes + i, 8);
            if ((eight & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = bytes[i++];
        if (lead < 0x80) continue;
        int trailing = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        for (int k = 0; k < trailing; ++k, ++i) {
            if (i >= count || bytes[i] < low || bytes[i] > high) return false;
            low = 0x80;
            high = 0xBF;
        }
    }
    return true;
}

bool isWellFormed(std::u16string_view utf16) {
    bool wellFormed = true;
    decodeUtf16(utf16, [&](char32_t, bool ok) { wellFormed = wellFormed && ok; });
    return wellFormed;
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = kReplacement;
    char bytes[4];
    out.append(bytes, putUtf8(bytes, codePoint));
}

}  // namespace host
