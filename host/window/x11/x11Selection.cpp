/*
 * Converts text between UTF-16 and Latin-1 and sizes transfer pieces, without shared state.
 */
#include "host/window/x11/x11Selection.h"

#include <algorithm>

namespace host::x11 {

std::string latin1Of(std::u16string_view text) {
    std::string latin1;
    latin1.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit <= 0xFF) {
            latin1.push_back(static_cast<char>(unit));
            continue;
        }
        latin1.push_back('?');
        // Skips the low surrogate, so D83D DE00 gives one '?'; an unpaired surrogate also gives
        // one.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
    }
    return latin1;
}

std::u16string textOfLatin1(std::string_view latin1) {
    std::u16string text;
    text.reserve(latin1.size());
    // Goes through unsigned char, as a signed char would turn byte 0xE9 into 0xFFE9.
    for (const char byte : latin1)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    return text;
}

// A total of 10 with a limit of 4 gives 4, 4, 2, then 0. Testing `sent` first keeps the unsigned
// subtraction from wrapping.
std::size_t nextPiece(std::size_t total, std::size_t sent, std::size_t limit) {
    return sent >= total ? 0 : std::min(limit, total - sent);
}

}  // namespace host::x11
