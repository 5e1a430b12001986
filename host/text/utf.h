#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The one converter between UTF-8 and UTF-16 for the whole program. Its rule
// for ill-formed input, everywhere: each maximal ill-formed subpart (a stray
// continuation byte, an overlong or surrogate form, a truncated sequence, a
// code point above U+10FFFF, a surrogate unit outside a high-low pair)
// becomes one U+FFFD, as the Unicode Standard's "substitution of maximal
// subparts" has it. The conversions never fail; a caller that must refuse
// ill-formed text asks isWellFormed first. A NUL is a character like any
// other. Pure functions, any thread.

// The number of UTF-16 units, and of UTF-8 bytes, that the conversion of
// the text gives.
[[nodiscard]] std::size_t utf16Length(std::string_view utf8);
[[nodiscard]] std::size_t utf8Length(std::u16string_view utf16);

// Write the conversion, exactly utf16Length(utf8) units or utf8Length(utf16)
// bytes, at out; return the end of what was written. For callers that keep
// text in arrays of their own.
char16_t* convertUtf8(std::string_view utf8, char16_t* out);
char* convertUtf16(std::u16string_view utf16, char* out);

[[nodiscard]] std::u16string utf8ToUtf16(std::string_view utf8);
[[nodiscard]] std::string utf16ToUtf8(std::u16string_view utf16);

// Whether the text holds no ill-formed subpart (a U+FFFD in the text itself
// is well-formed).
[[nodiscard]] bool isWellFormed(std::string_view utf8);
[[nodiscard]] bool isWellFormed(std::u16string_view utf16);

// Appends the UTF-8 form of one code point; a surrogate code point or one
// above U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace host
