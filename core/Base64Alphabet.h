#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zemCore {

// The alphabets of RFC 4648: the character at index v stands for the 6-bit
// value v. The standard one (section 4) and the URL-and-filename-safe one
// (section 5) differ only in the last two characters.
inline constexpr std::string_view base64StandardAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr std::string_view base64UrlSafeAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The 6-bit value of a character of the standard alphabet, -1 for any other
// character. What else a decoder accepts, and how it fails, is its own rule.
constexpr int standardBase64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Appends the Base64 form of length bytes in the given 64-character
// alphabet: four characters for each three bytes; a last group of two bytes
// gives three characters and one padding character, of one byte two
// characters and two padding characters. No line breaks.
void appendBase64(std::string& text, const unsigned char* bytes, std::size_t length, std::string_view alphabet,
                  char padding);

}  // namespace zemCore
