#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zemCore {

// The one Base64 codec (RFC 4648). Each user states its variant in an
// sBase64Format: which alphabet, which padding, how strictly groups are read.
// Pure functions, any thread.

// The alphabets of RFC 4648: the character at index v stands for the 6-bit
// value v. The standard one (section 4) and the URL-and-filename-safe one
// (section 5) differ only in the last two characters.
inline constexpr std::string_view base64StandardAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr std::string_view base64UrlSafeAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Either is for decoding only: '+' and '-' are both 62, '/' and '_' both 63.
enum class Base64Alphabet { Standard, UrlSafe, Either };

enum class Base64Groups {
    // The text is whole groups of four characters; padding may only end the
    // text ("x=" or "x==" as its last group).
    Whole,
    // The last group may be short (two or three characters); a padding
    // character ends any group, and what follows it inside its group of four
    // is not looked at. One character alone cannot make a byte.
    Open,
};

struct sBase64Format {
    Base64Alphabet alphabet = Base64Alphabet::Standard;
    // Encoding pads with the first of these (none when empty); decoding takes
    // any of them as padding, and refuses them as characters.
    std::string_view padding = "=";
    Base64Groups groups = Base64Groups::Whole;
    // Decoding only: the bits after the last byte must be 0, so that every
    // change of the text changes its bytes.
    bool canonical = false;
};

// RFC 4648, section 4, padded with "=": what the buffers and digests use.
inline constexpr sBase64Format base64Standard{};

// The 6-bit value of a character in the alphabet, -1 for any other character.
[[nodiscard]] constexpr int base64Value(char c, Base64Alphabet alphabet = Base64Alphabet::Standard) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    const bool standard = alphabet != Base64Alphabet::UrlSafe;
    const bool urlSafe = alphabet != Base64Alphabet::Standard;
    if ((c == '+' && standard) || (c == '-' && urlSafe)) return 62;
    if ((c == '/' && standard) || (c == '_' && urlSafe)) return 63;
    return -1;
}

// Appends the Base64 form of the bytes: four characters for each three
// bytes; a last group of two bytes gives three characters and one padding
// character, of one byte two characters and two padding characters. No line
// breaks.
void appendBase64(std::string& text, std::span<const unsigned char> bytes, const sBase64Format& format);
[[nodiscard]] std::string encodeBase64(std::span<const unsigned char> bytes, const sBase64Format& format);

// Why a text is not Base64 of the format, in the order the decoder looks:
// the length first, then each character from the start.
enum class Base64Fault { Length, Padding, Character, NonCanonical };

struct sBase64Decoded {
    std::vector<unsigned char> bytes;  // empty when fault is set
    std::optional<Base64Fault> fault;
};

// The bytes of a Base64 text. Nothing is skipped: line breaks and blanks are
// characters outside every alphabet.
[[nodiscard]] sBase64Decoded decodeBase64(std::string_view text, const sBase64Format& format);

}  // namespace zemCore
