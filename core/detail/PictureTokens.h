#pragma once

#include "core/cString.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace zemCore::detail {

// The runs of text between delimiter units, in order, as a string tokenizer
// that does not return its delimiters gives them: runs of delimiters and
// delimiters at either end make no empty tokens.
[[nodiscard]] std::vector<cString> splitTokens(const cString& text, std::u16string_view delimiters);

// Whether a picture piece is one of the given pictures, ignoring case.
[[nodiscard]] bool isAnyPicture(const cString& piece, std::initializer_list<const char*> pictures);

}  // namespace zemCore::detail
