#pragma once

#include "core/cBuffer.h"
#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zemUtilities {

// The Base64 codec over 8-bit byte strings: RFC 4648 with the standard
// alphabet (padding '=') and the URL-safe one (padding '.', not '='). The
// functions are pure. Decoding is tolerant: padding is optional, either
// padding character ends a group in either alphabet, and both alphabets may
// be mixed in one text. Every failure throws std::runtime_error with the
// message "Input is not valid base64-encoded data.", not a cExceptionBase.

// The Base64 text of length bytes, padded, without line breaks.
[[nodiscard]] std::string base64Encode(const unsigned char* bytes, std::size_t length, bool urlSafe);

// The text with a line feed (no carriage return) after every distance
// characters, never at its end. A distance of 0 leaves the text as it is.
[[nodiscard]] std::string insertLineBreaks(const std::string& text, std::size_t distance);

// The bytes of a Base64 text. With removeLineBreaks every '\n' is dropped
// first; any other character outside the alphabets (a carriage return, a
// blank) throws, and so does a last group of a single character. What
// follows a padding character inside its group of four is not looked at.
[[nodiscard]] std::string base64Decode(const std::string& text, bool removeLineBreaks);

// The 6-bit value of a character of either alphabet: '+' and '-' are 62,
// '/' and '_' 63. Throws for any other character.
[[nodiscard]] int base64CharValue(char character);

// Whether a and b hold the same Base64 characters once everything outside
// the standard alphabet (line breaks, blanks, padding, and also '-' and
// '_') is skipped on both sides.
[[nodiscard]] bool compareBase64Text(const zemCore::cString& a, const zemCore::cString& b);

// The index of the first character of the standard alphabet at or after
// start (a negative start counts as 0); -1 when there is none.
[[nodiscard]] std::int32_t nextBase64Char(const zemCore::cString& text, std::int32_t start);

// Encodes bytes into Base64 text and decodes text into bytes, keeping the
// result of the last successful call of each kind. One thread at a time.
class cBase64 {
public:
    // Options of encode, a bit set. Only one line length applies: 60 wins
    // over 64, and 64 over 76.
    static constexpr int LineBreaksEvery64 = 1;
    static constexpr int LineBreaksEvery76 = 2;
    // Also ends the text with a line feed, so that even no bytes give "\n".
    static constexpr int LineBreaksEvery60 = 4;
    static constexpr int UrlSafe = 8;
    // Removes every padding character of the chosen alphabet.
    static constexpr int NoPadding = 16;

    cBase64();
    virtual ~cBase64();

    // False, leaving the text as it was, for a negative length or an empty
    // result (no bytes without LineBreaksEvery60).
    bool encode(const unsigned char* bytes, int length, int options);
    // Options 0 with the flag, LineBreaksEvery60 without it.
    bool encode(const unsigned char* bytes, int length, bool withoutLineBreaks);
    // False for an empty buffer.
    bool encode(const zemCore::cBuffer<unsigned char, int>& bytes, int options);
    // Encodes the text's UTF-8 form.
    bool encode(const zemCore::cString& text, int options);

    // Decodes the text with its blanks (' ' only) and line feeds removed into
    // the bytes and the byte string. False, changing nothing, when nothing is
    // left. Otherwise the current bytes are overwritten with zeros first, so a
    // text that throws leaves them zeroed (the byte string keeps the last
    // result).
    bool decode(const zemCore::cString& text);

    // A copy of the decoded bytes; nullopt when there are none.
    [[nodiscard]] std::optional<std::vector<unsigned char>> decodedBytes() const;

    [[nodiscard]] zemCore::cString getText() const { return mText; }
    const zemCore::cBuffer<unsigned char, int>& getBytes() const { return mBytes; }
    // The decoded bytes as a string, for readers that want one (a JSON
    // header, for example).
    const std::string& getByteString() const { return mByteString; }

private:
    zemCore::cString mText;
    zemCore::cBuffer<unsigned char, int> mBytes;
    std::string mByteString;
};

}  // namespace zemUtilities
