#include "host/text/JsonParser.h"

#include "host/text/utf.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

namespace json11::detail {

namespace {

constexpr int MaxDepth = 200;

// The texts of the failures name the offending byte as json11 names it:
// printable ASCII quoted with its code, anything else by its code alone, read
// as a signed char.
std::string describe(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    const std::string code = "(" + std::to_string(static_cast<int>(static_cast<signed char>(ch))) + ")";
    if (byte >= 0x20 && byte <= 0x7f) return std::string("'") + ch + "' " + code;
    return code;
}

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool isHexDigit(char ch) {
    return isDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// The bytes that end a run of plain text in a string.
bool isSpecialInString(char ch) {
    return ch == '"' || ch == '\\' || static_cast<unsigned char>(ch) <= 0x1f;
}

// A pending escape of -1 is none; the host writes a lone surrogate as U+FFFD,
// so that strings stay well-formed UTF-8.
void appendUtf8(long codePoint, std::string& out) {
    if (codePoint >= 0) host::appendUtf8(out, static_cast<char32_t>(codePoint));
}

// from_chars leaves the value alone when the number lies beyond double; the
// decimal exponent of its first significant digit tells overflow (infinity)
// from underflow (zero). The text has passed the grammar already.
double outOfRangeValue(std::string_view text) {
    const bool negative = text.front() == '-';
    std::int64_t position = 0;  // decimal exponent of the first significant digit, plus one
    bool significant = false;
    bool afterPoint = false;
    std::size_t i = negative ? 1 : 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
        } else if (!significant && text[i] == '0') {
            if (afterPoint) --position;
        } else {
            significant = true;
            if (!afterPoint) ++position;
        }
    }
    std::int64_t exponent = 0;
    if (i < text.size()) {
        ++i;
        const bool negativeExponent = text[i] == '-';
        if (text[i] == '+' || text[i] == '-') ++i;
        for (; i < text.size(); ++i) exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000'000);
        if (negativeExponent) exponent = -exponent;
    }
    const double magnitude = significant && position + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

class cJsonParser {
public:
    cJsonParser(std::string_view text, std::string& error, JsonParse strategy)
        : mText(text), mError(error), mComments(strategy == JsonParse::COMMENTS) {}

    Json parseDocument() {
        Json result = parseValue(0);
        consumeGarbage();
        if (mFailed) return Json();
        if (mPosition != mText.size()) return fail("unexpected trailing " + describe(mText[mPosition]));
        return result;
    }

private:
    // The byte at the position, or NUL at the end.
    char peek() const { return mPosition < mText.size() ? mText[mPosition] : '\0'; }

    // Only the first failure is kept: later ones follow from it.
    Json fail(std::string message) {
        if (!mFailed) mError = std::move(message);
        mFailed = true;
        return Json();
    }

    void consumeWhitespace() {
        while (mPosition < mText.size() && (mText[mPosition] == ' ' || mText[mPosition] == '\r' ||
                                            mText[mPosition] == '\n' || mText[mPosition] == '\t'))
            ++mPosition;
    }

    bool consumeComment() {
        if (peek() != '/') return false;
        ++mPosition;
        if (mPosition == mText.size()) {
            fail("unexpected end of input after start of comment");
            return false;
        }
        if (mText[mPosition] == '/') {
            while (mPosition < mText.size() && mText[mPosition] != '\n') ++mPosition;
            return true;
        }
        if (mText[mPosition] == '*') {
            ++mPosition;
            while (mPosition + 1 < mText.size() && !(mText[mPosition] == '*' && mText[mPosition + 1] == '/'))
                ++mPosition;
            if (mPosition + 1 >= mText.size()) {
                fail("unexpected end of input inside multi-line comment");
                return false;
            }
            mPosition += 2;
            return true;
        }
        fail("malformed comment");
        return false;
    }

    void consumeGarbage() {
        consumeWhitespace();
        if (!mComments) return;
        while (consumeComment()) consumeWhitespace();
    }

    // The next byte that is neither whitespace nor comment, consumed; NUL
    // after a failure.
    char nextToken() {
        consumeGarbage();
        if (mFailed) return '\0';
        if (mPosition == mText.size()) {
            fail("unexpected end of input");
            return '\0';
        }
        return mText[mPosition++];
    }

    Json parseValue(int depth) {
        if (depth > MaxDepth) return fail("exceeded maximum nesting depth");

        char ch = nextToken();
        if (mFailed) return Json();

        if (ch == '-' || isDigit(ch)) {
            --mPosition;
            return parseNumber();
        }
        if (ch == 't') return expect("true", Json(true));
        if (ch == 'f') return expect("false", Json(false));
        if (ch == 'n') return expect("null", Json());
        if (ch == '"') {
            std::string text = parseString();
            return mFailed ? Json() : Json(std::move(text));
        }
        if (ch == '{') return parseObject(depth);
        if (ch == '[') return parseArray(depth);
        return fail("expected value, got " + describe(ch));
    }

    Json parseObject(int depth) {
        Json::object members;
        char ch = nextToken();
        if (mFailed) return Json();
        if (ch == '}') return Json(std::move(members));
        while (true) {
            if (ch != '"') return fail("expected '\"' in object, got " + describe(ch));
            std::string key = parseString();
            if (mFailed) return Json();

            ch = nextToken();
            if (mFailed) return Json();
            if (ch != ':') return fail("expected ':' in object, got " + describe(ch));

            // A repeated key keeps its last value.
            members[std::move(key)] = parseValue(depth + 1);
            if (mFailed) return Json();

            ch = nextToken();
            if (mFailed) return Json();
            if (ch == '}') break;
            if (ch != ',') return fail("expected ',' in object, got " + describe(ch));

            ch = nextToken();
            if (mFailed) return Json();
        }
        return Json(std::move(members));
    }

    // The elements gather on one stack shared by all levels and move into an
    // array of their exact count at the end: no spare capacity stays behind
    // in the parsed value, and no array regrows element by element.
    Json parseArray(int depth) {
        char ch = nextToken();
        if (mFailed) return Json();
        if (ch == ']') return Json(Json::array());
        const std::size_t first = mElements.size();
        while (true) {
            --mPosition;
            mElements.push_back(parseValue(depth + 1));
            if (mFailed) return Json();

            ch = nextToken();
            if (mFailed) return Json();
            if (ch == ']') break;
            if (ch != ',') return fail("expected ',' in list, got " + describe(ch));

            nextToken();
            if (mFailed) return Json();
        }
        const auto begin = mElements.begin() + static_cast<std::ptrdiff_t>(first);
        Json::array elements(std::make_move_iterator(begin), std::make_move_iterator(mElements.end()));
        mElements.erase(begin, mElements.end());
        return Json(std::move(elements));
    }

    // The first byte of the literal has been consumed.
    Json expect(std::string_view literal, Json value) {
        --mPosition;
        if (mText.substr(mPosition, literal.size()) == literal) {
            mPosition += literal.size();
            return value;
        }
        return fail("parse error: expected " + std::string(literal) + ", got " +
                    std::string(mText.substr(mPosition, literal.size())));
    }

    // After the opening quote. A \u escape of a high surrogate waits for a
    // following escaped low surrogate to make one code point with it.
    std::string parseString() {
        // Most strings hold no escape: they are taken in one piece.
        const std::size_t start = mPosition;
        std::size_t end = start;
        while (end < mText.size() && !isSpecialInString(mText[end])) ++end;
        if (end < mText.size() && mText[end] == '"') {
            mPosition = end + 1;
            return std::string(mText.substr(start, end - start));
        }
        std::string out(mText.substr(start, end - start));
        mPosition = end;
        long pendingEscape = -1;
        while (true) {
            if (mPosition == mText.size()) {
                fail("unexpected end of input in string");
                return {};
            }
            char ch = mText[mPosition++];
            if (ch == '"') {
                appendUtf8(pendingEscape, out);
                return out;
            }
            if (static_cast<unsigned char>(ch) <= 0x1f) {
                fail("unescaped " + describe(ch) + " in string");
                return {};
            }
            if (ch != '\\') {
                appendUtf8(pendingEscape, out);
                pendingEscape = -1;
                out += ch;
                continue;
            }

            if (mPosition == mText.size()) {
                fail("unexpected end of input in string");
                return {};
            }
            ch = mText[mPosition++];

            if (ch == 'u') {
                const std::string_view digits = mText.substr(mPosition, 4);
                bool valid = digits.size() == 4;
                for (const char digit : digits) valid = valid && isHexDigit(digit);
                if (!valid) {
                    fail("bad \\u escape: " + std::string(digits));
                    return {};
                }
                unsigned codeUnit = 0;
                std::from_chars(digits.data(), digits.data() + digits.size(), codeUnit, 16);
                const long codePoint = static_cast<long>(codeUnit);
                if (pendingEscape >= 0xD800 && pendingEscape <= 0xDBFF && codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
                    appendUtf8((((pendingEscape - 0xD800) << 10) | (codePoint - 0xDC00)) + 0x10000, out);
                    pendingEscape = -1;
                } else {
                    appendUtf8(pendingEscape, out);
                    pendingEscape = codePoint;
                }
                mPosition += 4;
                continue;
            }

            appendUtf8(pendingEscape, out);
            pendingEscape = -1;
            switch (ch) {
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case '"':
                case '\\':
                case '/': out += ch; break;
                default:
                    fail("invalid escape character " + describe(ch));
                    return {};
            }
        }
    }

    // Short integers become ints; the rest is read as double in the "C"
    // conventions, never through the process locale.
    Json parseNumber() {
        const std::size_t start = mPosition;
        if (peek() == '-') ++mPosition;

        if (peek() == '0') {
            ++mPosition;
            if (isDigit(peek())) return fail("leading 0s not permitted in numbers");
        } else if (peek() >= '1' && peek() <= '9') {
            ++mPosition;
            while (isDigit(peek())) ++mPosition;
        } else {
            return fail("invalid " + describe(peek()) + " in number");
        }

        if (peek() != '.' && peek() != 'e' && peek() != 'E' &&
            mPosition - start <= static_cast<std::size_t>(std::numeric_limits<int>::digits10)) {
            int value = 0;
            std::from_chars(mText.data() + start, mText.data() + mPosition, value);
            return Json(value);
        }

        if (peek() == '.') {
            ++mPosition;
            if (!isDigit(peek())) return fail("at least one digit required in fractional part");
            while (isDigit(peek())) ++mPosition;
        }

        if (peek() == 'e' || peek() == 'E') {
            ++mPosition;
            if (peek() == '+' || peek() == '-') ++mPosition;
            if (!isDigit(peek())) return fail("at least one digit required in exponent");
            while (isDigit(peek())) ++mPosition;
        }

        const std::string_view text = mText.substr(start, mPosition - start);
        double value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec == std::errc::result_out_of_range) value = outOfRangeValue(text);
        return Json(value);
    }

    std::string_view mText;
    std::size_t mPosition = 0;
    std::vector<Json> mElements;
    std::string& mError;
    bool mFailed = false;
    const bool mComments;
};

}  // namespace

Json parseJsonText(std::string_view in, std::string& err, JsonParse strategy) {
    err.clear();
    cJsonParser parser(in, err, strategy);
    return parser.parseDocument();
}

}  // namespace json11::detail
