#include "core/text/Base64.h"

#include <cassert>
#include <cstdint>

namespace zemCore {

namespace {

sBase64Decoded failure(Base64Fault fault) {
    return {{}, fault};
}

}  // namespace

void appendBase64(std::string& text, std::span<const unsigned char> bytes, const sBase64Format& format) {
    assert(format.alphabet != Base64Alphabet::Either && "text is written in one alphabet");
    const std::string_view alphabet =
        format.alphabet == Base64Alphabet::UrlSafe ? base64UrlSafeAlphabet : base64StandardAlphabet;
    const std::size_t paddingCount = format.padding.empty() ? 0 : 1;
    const std::size_t length = bytes.size();
    text.reserve(text.size() + (length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 << 4) & 63) | (b1 >> 4)];
        text += alphabet[((b1 << 2) & 63) | (b2 >> 6)];
        text += alphabet[b2 & 63];
    }
    if (length - i == 1) {
        const unsigned b0 = bytes[i];
        text += alphabet[b0 >> 2];
        text += alphabet[(b0 << 4) & 63];
        text.append(2 * paddingCount, format.padding.empty() ? '=' : format.padding.front());
    } else if (length - i == 2) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1];
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 << 4) & 63) | (b1 >> 4)];
        text += alphabet[(b1 & 15) << 2];
        text.append(paddingCount, format.padding.empty() ? '=' : format.padding.front());
    }
}

std::string encodeBase64(std::span<const unsigned char> bytes, const sBase64Format& format) {
    std::string text;
    appendBase64(text, bytes, format);
    return text;
}

sBase64Decoded decodeBase64(std::string_view text, const sBase64Format& format) {
    const auto isPadding = [&](char c) { return format.padding.find(c) != std::string_view::npos; };
    const bool whole = format.groups == Base64Groups::Whole;
    if (whole ? text.size() % 4 != 0 : text.size() % 4 == 1) return failure(Base64Fault::Length);

    // Whole groups: the padding that ends the text (at most two) is set
    // aside, and the rest is read as an open text without padding.
    std::size_t end = text.size();
    if (whole) {
        while (end > 0 && text.size() - end < 2 && isPadding(text[end - 1])) --end;
    }

    sBase64Decoded decoded;
    decoded.bytes.reserve(end / 4 * 3 + 2);
    for (std::size_t group = 0; group < end; group += 4) {
        int values[4] = {};
        std::size_t count = 0;
        for (; count < 4 && group + count < end; ++count) {
            const char c = text[group + count];
            if (isPadding(c)) {
                // Whole groups keep padding for the end; open ones let it end
                // a group after at least two characters.
                if (whole || count < 2) return failure(Base64Fault::Padding);
                break;
            }
            values[count] = base64Value(c, format.alphabet);
            if (values[count] < 0) return failure(Base64Fault::Character);
        }
        if (count == 1) return failure(Base64Fault::Padding);
        decoded.bytes.push_back(static_cast<unsigned char>((values[0] << 2) | (values[1] >> 4)));
        if (count >= 3) decoded.bytes.push_back(static_cast<unsigned char>(((values[1] & 15) << 4) | (values[2] >> 2)));
        if (count == 4) decoded.bytes.push_back(static_cast<unsigned char>(((values[2] & 3) << 6) | values[3]));
        const bool spareBitsSet = (count == 2 && (values[1] & 15) != 0) || (count == 3 && (values[2] & 3) != 0);
        if (format.canonical && spareBitsSet) return failure(Base64Fault::NonCanonical);
    }
    return decoded;
}

}  // namespace zemCore
