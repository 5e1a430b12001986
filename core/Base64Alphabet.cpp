/*
 * Encodes bytes as Base64 onto the end of a string, with alphabet and padding chosen by the
 * caller.
 */
#include "core/Base64Alphabet.h"

#include <cassert>

namespace zemCore {

void appendBase64(std::string& text, const unsigned char* bytes, std::size_t length, std::string_view alphabet,
                  char padding) {
    assert(alphabet.size() == 64 && "every 6-bit value needs a character");
    // Rounds up to whole groups: 5 bytes make 2 groups, hence 8 characters.
    text.reserve(text.size() + (length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 << 4) & 63) | (b1 >> 4)];
        text += alphabet[((b1 << 2) & 63) | (b2 >> 6)];
        text += alphabet[b2 & 63];
    }
    // The missing bits count as zero: the single byte 77 gives the values 19 and 16, so "TQ==" in
    // the standard alphabet.
    if (length - i == 1) {
        const unsigned b0 = bytes[i];
        text += alphabet[b0 >> 2];
        text += alphabet[(b0 << 4) & 63];
        text.append(2, padding);
    } else if (length - i == 2) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1];
        text += alphabet[b0 >> 2];
        text += alphabet[((b0 << 4) & 63) | (b1 >> 4)];
        text += alphabet[(b1 & 15) << 2];
        text += padding;
    }
}

}  // namespace zemCore
