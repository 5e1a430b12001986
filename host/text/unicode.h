#pragma once

namespace host {

// The simple (one code point to one code point) case mappings of the Unicode
// character database; a code point without a mapping maps to itself. Full
// mappings that change the length (U+00DF to "SS") are not applied.
char32_t simpleLowercase(char32_t codePoint);
char32_t simpleUppercase(char32_t codePoint);

}  // namespace host
