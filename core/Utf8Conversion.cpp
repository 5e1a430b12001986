/*
 * Converts between UTF-8 and UTF-16 in two passes over the same input: the first decodes it only
 * to add up the output length, the second decodes it again to write into an array of that size.
 * Both passes use the same decoder with a different callback, so the writes stay within the array
 * only while utf16Units agrees with putUtf16 and utf8Bytes with putUtf8. Ill-formed input is
 * replaced inside the decoders, so the writers receive only valid code points.
 */
#include "core/Utf8Conversion.h"

#include <algorithm>

namespace zemCore {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Calls emit with each code point of the UTF-8 bytes. A lead byte fixes the
// allowed range of the byte after it (which shuts out overlong forms,
// surrogates and code points above U+10FFFF); the sequence ends at the first
// byte outside its range, and the bytes taken so far become one U+FFFD.
template <typename Emit>
void decodeUtf8(const unsigned char* bytes, std::size_t count, Emit&& emit) {
    std::size_t i = 0;
    while (i < count) {
        const unsigned char lead = bytes[i++];
        if (lead < 0x80) {
            emit(lead);
            continue;
        }
        int trailing = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t codePoint = 0;
        // C0 and C1 could start only overlong forms, so they fall to the last branch along with
        // stray continuation bytes and F5 to FF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            codePoint = lead & 0x0F;
            // After E0, a byte below A0 would encode a value under U+0800, which fits in two
            // bytes; after ED, one above 9F would encode a surrogate.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            codePoint = lead & 0x07;
            // After F0, a byte below 90 would encode a value under U+10000; after F4, one above 8F
            // would pass U+10FFFF.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            emit(kReplacement);
            continue;
        }
        bool complete = true;
        for (int k = 0; k < trailing; ++k) {
            // The offending byte is not consumed, so the outer loop reads it as a new lead: E2 82
            // 41 gives one U+FFFD and then "A".
            if (i >= count || bytes[i] < low || bytes[i] > high) {
                complete = false;
                break;
            }
            codePoint = (codePoint << 6) | (bytes[i++] & 0x3F);
            // The narrowed range holds for the first trailing byte only; later ones may be
            // anything from 80 to BF.
            low = 0x80;
            high = 0xBF;
        }
        emit(complete ? codePoint : kReplacement);
    }
}

std::size_t utf16Units(char32_t codePoint) {
    return codePoint > 0xFFFF ? 2 : 1;
}

char16_t* putUtf16(char16_t* out, char32_t codePoint) {
    if (codePoint > 0xFFFF) {
        // U+1F600 leaves 0xF600 here: its upper ten bits give D83D and its lower ten DE00.
        codePoint -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    } else {
        *out++ = static_cast<char16_t>(codePoint);
    }
    return out;
}

// Calls emit with each code point of the UTF-16 units; a surrogate that is
// not part of a high-low pair becomes U+FFFD.
template <typename Emit>
void decodeUtf16(const char16_t* units, std::size_t count, Emit&& emit) {
    std::size_t i = 0;
    while (i < count) {
        const char16_t unit = units[i++];
        if (unit < 0xD800 || unit > 0xDFFF) {
            emit(unit);
        } else if (unit <= 0xDBFF && i < count && units[i] >= 0xDC00 && units[i] <= 0xDFFF) {
            // The increment consumes the low half as well, so D83D DE00 yields the single code
            // point U+1F600.
            emit(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i++] - 0xDC00));
        } else {
            emit(kReplacement);
        }
    }
}

std::size_t utf8Bytes(char32_t codePoint) {
    if (codePoint < 0x80) return 1;
    if (codePoint < 0x800) return 2;
    if (codePoint < 0x10000) return 3;
    return 4;
}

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

void storeCount(std::int32_t* outCount, std::size_t count) {
    if (outCount) *outCount = static_cast<std::int32_t>(count);
}

}  // namespace

std::unique_ptr<char16_t[]> utf8ToWide(const char* bytes, std::int32_t byteCount, std::int32_t* outCount) {
    const auto* input = reinterpret_cast<const unsigned char*>(bytes);
    // Without the clamp a negative count would turn into a huge unsigned size.
    const std::size_t count = static_cast<std::size_t>(std::max(byteCount, std::int32_t{0}));
    std::size_t units = 0;
    decodeUtf8(input, count, [&](char32_t codePoint) { units += utf16Units(codePoint); });
    auto result = std::make_unique<char16_t[]>(units + 1);
    char16_t* out = result.get();
    decodeUtf8(input, count, [&](char32_t codePoint) { out = putUtf16(out, codePoint); });
    *out = 0;
    storeCount(outCount, units);
    return result;
}

std::unique_ptr<char[]> wideToUTF8(const char16_t* units, std::int32_t unitCount, std::int32_t* outCount) {
    const std::size_t count = static_cast<std::size_t>(std::max(unitCount, std::int32_t{0}));
    std::size_t bytes = 0;
    decodeUtf16(units, count, [&](char32_t codePoint) { bytes += utf8Bytes(codePoint); });
    auto result = std::make_unique<char[]>(bytes + 1);
    char* out = result.get();
    decodeUtf16(units, count, [&](char32_t codePoint) { out = putUtf8(out, codePoint); });
    *out = 0;
    storeCount(outCount, bytes);
    return result;
}

}  // namespace zemCore
