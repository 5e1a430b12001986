/*
 * Cuts text into pieces at delimiter characters and matches a piece against a list of pictures.
 */
#include "core/detail/PictureTokens.h"

#include <algorithm>

namespace zemCore::detail {

std::vector<cString> splitTokens(const cString& text, std::u16string_view delimiters) {
    const std::u16string_view units(text.wideChars(), static_cast<std::size_t>(text.length()));
    std::vector<cString> tokens;
    std::size_t start = units.find_first_not_of(delimiters);
    while (start != std::u16string_view::npos) {
        // Without a further delimiter the search gives npos, the largest size value, so min ends
        // the last token at the end of the text. "d//M" split at "/" gives "d" and "M".
        const std::size_t end = std::min(units.find_first_of(delimiters, start), units.size());
        tokens.emplace_back(units.data(), static_cast<std::int32_t>(start), static_cast<std::int32_t>(end - start));
        start = units.find_first_not_of(delimiters, end);
    }
    return tokens;
}

bool isAnyPicture(const cString& piece, std::initializer_list<const char*> pictures) {
    return std::any_of(pictures.begin(), pictures.end(),
                       [&piece](const char* picture) { return piece.equalsIgnoreCase(cString(picture)); });
}

}  // namespace zemCore::detail
