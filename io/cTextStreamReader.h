#pragma once

#include "io/cInputStream.h"

#include "core/text/cString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zemIO {

using zemCore::cString;

enum class TextTokenType : std::int32_t {
    // Nothing is left: the text is empty.
    End,
    // An optional sign and decimal digits.
    Integer,
    // A number with a point or an exponent: "-1.5", ".5", "2.", "1e-3".
    FloatingPoint,
    // A letter, '_' or a byte of 0x80 or above, then more of those or digits.
    Word,
    // Any other single byte.
    Symbol,
};

struct sTextToken {
    TextTokenType type = TextTokenType::End;
    cString text;
    // The line the token begins on, counted from 1.
    std::int32_t line = 1;
};

// Reads tokens, numbers and delimited strings from the text at the head of
// a stream (a volume file's header, say) whose rest may be binary data. It
// reads the stream through a window of 4,096 bytes and counts lines ('\n')
// as it passes them, so a failure can name its line. Bytes are read as
// UTF-8 text and numbers in the "C" conventions. Tokens are separated by
// white space (space, tab, line feed, vertical tab, form feed, carriage
// return), which nextToken, readInteger, readDouble and expectChar pass
// over first.
//
// The reader takes bytes from the stream ahead of what it hands out: where
// the text ends, getWindowOffset() + getWindowIndex() is the stream offset
// of the next byte to be read, to which the caller moves the stream before
// reading on without the reader. Shares the stream with the caller; used by
// one thread at a time.
class cTextStreamReader {
public:
    static constexpr std::size_t windowSize = 4096;

    // A null stream reads as empty text.
    explicit cTextStreamReader(std::shared_ptr<cInputStream> stream);

    // The End token, with empty text, once nothing is left.
    sTextToken nextToken();
    // The text up to the delimiter or the end, without spaces and tabs at
    // either end and without a carriage return at its end. Consumes the
    // delimiter.
    cString readString(char delimiter);
    // Throws cExceptionBase "Parsing encountered token '%s', expected '%s'"
    // with the token and "Integer", followed directly by "at line # %d."
    // with the token's line, for any other token and for a value beyond
    // 64 bits.
    std::int64_t readInteger();
    // An Integer or FloatingPoint token; throws as readInteger does, with
    // "Floating point" as the expected kind, for any other token and for a
    // value beyond the range of a double.
    double readDouble();
    // Consumes the character, throwing as readInteger does with the
    // character found (empty at the end) and the expected one when another
    // comes. White space before it is passed over unless the expected
    // character is white space itself.
    void expectChar(char expected);
    void skipWhitespace();

    // The byte at the reading position, without consuming it; -1 at the end.
    int getCurrentChar();
    // The stream offset of the window's first byte: counted from the
    // stream's position when the reader was made, or from 0 when the stream
    // tells none.
    std::int64_t getWindowOffset() const { return mWindowOffset; }
    // The index in the window of the byte at the reading position.
    std::size_t getWindowIndex() const { return mIndex; }
    std::int32_t getLineNumber() const { return mLine; }

private:
    // Makes at least count bytes from the reading position on lie in the
    // window, unless the stream ends first; answers how many do.
    std::size_t ensure(std::size_t count);
    int peek(std::size_t ahead);
    void advance();
    bool startsNumber();
    void scanNumber(sTextToken& token, std::string& text);
    [[noreturn]] void fail(const std::string& found, const char* expected, std::int32_t line) const;

    std::shared_ptr<cInputStream> mStream;
    std::array<unsigned char, windowSize> mWindow{};
    std::size_t mLength = 0;
    std::size_t mIndex = 0;
    std::int64_t mWindowOffset = 0;
    std::int32_t mLine = 1;
    bool mEnded = false;
};

}  // namespace zemIO
