#include "io/cTextStreamReader.h"

#include "core/cExceptionBase.h"

#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>

namespace zemIO {

namespace {

bool isWhitespace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

bool isSign(int c) {
    return c == '+' || c == '-';
}

bool isWordStart(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

// from_chars takes no '+'.
std::string_view withoutPlus(const std::string& text) {
    std::string_view view(text);
    if (view.starts_with('+')) view.remove_prefix(1);
    return view;
}

}  // namespace

cTextStreamReader::cTextStreamReader(std::shared_ptr<cInputStream> stream) : mStream(std::move(stream)) {
    if (!mStream) {
        mEnded = true;
        return;
    }
    mWindowOffset = std::max<std::int64_t>(mStream->getPosition(), 0);
}

std::size_t cTextStreamReader::ensure(std::size_t count) {
    if (mLength - mIndex >= count || mEnded) return mLength - mIndex;
    // Keep what is left at the front, so that a look ahead never reaches
    // past the window; the offset follows the bytes.
    const std::size_t left = mLength - mIndex;
    std::memmove(mWindow.data(), mWindow.data() + mIndex, left);
    mWindowOffset += static_cast<std::int64_t>(mIndex);
    mIndex = 0;
    mLength = left;
    while (mLength < count) {
        const std::size_t got = mStream->read(mWindow.data() + mLength, windowSize - mLength);
        if (got == 0) {
            mEnded = true;
            break;
        }
        mLength += got;
    }
    return mLength - mIndex;
}

int cTextStreamReader::peek(std::size_t ahead) {
    if (ensure(ahead + 1) <= ahead) return -1;
    return mWindow[mIndex + ahead];
}

int cTextStreamReader::getCurrentChar() {
    return peek(0);
}

void cTextStreamReader::advance() {
    if (peek(0) == '\n') ++mLine;
    ++mIndex;
}

void cTextStreamReader::skipWhitespace() {
    while (isWhitespace(peek(0))) advance();
}

bool cTextStreamReader::startsNumber() {
    std::size_t at = 0;
    if (isSign(peek(at))) ++at;
    if (isDigit(peek(at))) return true;
    return peek(at) == '.' && isDigit(peek(at + 1));
}

void cTextStreamReader::scanNumber(sTextToken& token, std::string& text) {
    const auto take = [&] {
        text.push_back(static_cast<char>(peek(0)));
        advance();
    };
    token.type = TextTokenType::Integer;
    if (isSign(peek(0))) take();
    while (isDigit(peek(0))) take();
    if (peek(0) == '.') {
        token.type = TextTokenType::FloatingPoint;
        take();
        while (isDigit(peek(0))) take();
    }
    const int afterMark = peek(1);
    if ((peek(0) == 'e' || peek(0) == 'E') && (isDigit(afterMark) || (isSign(afterMark) && isDigit(peek(2))))) {
        token.type = TextTokenType::FloatingPoint;
        take();
        if (isSign(peek(0))) take();
        while (isDigit(peek(0))) take();
    }
}

sTextToken cTextStreamReader::nextToken() {
    skipWhitespace();
    sTextToken token;
    token.line = mLine;
    const int first = peek(0);
    if (first < 0) return token;
    std::string text;
    if (startsNumber()) {
        scanNumber(token, text);
    } else if (isWordStart(first)) {
        token.type = TextTokenType::Word;
        for (int c = first; isWordStart(c) || isDigit(c); c = peek(0)) {
            text.push_back(static_cast<char>(c));
            advance();
        }
    } else {
        token.type = TextTokenType::Symbol;
        text.push_back(static_cast<char>(first));
        advance();
    }
    token.text = cString(text);
    return token;
}

cString cTextStreamReader::readString(char delimiter) {
    const auto isBlank = [delimiter](int c) { return (c == ' ' || c == '\t') && c != delimiter; };
    while (isBlank(peek(0))) advance();
    std::string text;
    for (int c = peek(0); c >= 0; c = peek(0)) {
        advance();
        if (c == static_cast<unsigned char>(delimiter)) break;
        text.push_back(static_cast<char>(c));
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
    return cString(text);
}

std::int64_t cTextStreamReader::readInteger() {
    const sTextToken token = nextToken();
    const std::string text = token.text.toStdString();
    if (token.type == TextTokenType::Integer) {
        const std::string_view digits = withoutPlus(text);
        std::int64_t value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (result.ec == std::errc() && result.ptr == digits.data() + digits.size()) return value;
    }
    fail(text, "Integer", token.line);
}

double cTextStreamReader::readDouble() {
    const sTextToken token = nextToken();
    const std::string text = token.text.toStdString();
    if (token.type == TextTokenType::Integer || token.type == TextTokenType::FloatingPoint) {
        const std::string_view digits = withoutPlus(text);
        double value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (result.ec == std::errc() && result.ptr == digits.data() + digits.size()) return value;
    }
    fail(text, "Floating point", token.line);
}

void cTextStreamReader::expectChar(char expected) {
    if (!isWhitespace(static_cast<unsigned char>(expected))) skipWhitespace();
    const int found = peek(0);
    if (found == static_cast<unsigned char>(expected)) {
        advance();
        return;
    }
    fail(found < 0 ? std::string() : std::string(1, static_cast<char>(found)), std::string(1, expected).c_str(),
         mLine);
}

void cTextStreamReader::fail(const std::string& found, const char* expected, std::int32_t line) const {
    throw zemCore::cExceptionBase(cString::format("Parsing encountered token '%s', expected '%s'", found.c_str(),
                                                  expected) +
                                  cString::format("at line # %d.", line));
}

}  // namespace zemIO
