#pragma once

#include "geometry/detail/MeshReading.h"

#include "core/text/cString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace ulkGeometry::detail {

struct sIvToken {
    enum Kind { End, Word, String, Open, Close, OpenList, CloseList } kind = End;
    std::string_view text;
    std::uint64_t line = 0;
};

// Splits an Inventor text scene into words, quoted strings and brackets;
// commas separate like spaces and '#' starts a comment. A position can be
// saved and taken up again, which is how USE reads its node once more; such
// a tokenizer counts what it reads against a budget shared by all of them,
// so that nodes used over and over cannot multiply the work and the mesh
// without bound. The value lists read their plain numbers straight from the
// text (readPlainNumbers), which is where the time of a large scene goes.
// Reads the text it is given, which outlives it; one thread.
class cIvTokenizer {
public:
    struct sPosition {
        std::size_t offset;
        std::uint64_t line;
    };

    cIvTokenizer(const zemCore::cString& name, std::string_view text, sPosition start, std::uint64_t* budget = nullptr)
        : mName(name), mText(text), mOffset(start.offset), mLine(start.line), mBudget(budget) {}

    sPosition position() const { return {mOffset, mLine}; }
    void seek(sPosition position) {
        mOffset = position.offset;
        mLine = position.line;
    }

    sIvToken next() {
        // The value loops peek at every token before they read it: the
        // token peeked at is kept, so that each is cut out of the text once.
        if (mPeeked && mPeekedAt == mOffset) {
            mPeeked = false;
            seek(mPeekedEnd);
            return mPeekedToken;
        }
        return read();
    }

    sIvToken peek() {
        if (!mPeeked || mPeekedAt != mOffset) {
            const sPosition saved = position();
            mPeekedToken = read();
            mPeekedEnd = position();
            seek(saved);
            mPeekedAt = mOffset;
            mPeeked = true;
        }
        return mPeekedToken;
    }

    bool isReplay() const { return mBudget != nullptr; }

    // Passes blanks and comments; answers the byte that starts the next
    // token, or -1 at the end of the text. The value lists look at it
    // instead of cutting out the token.
    int nextByte() {
        skipSpace();
        return mOffset < mText.size() ? static_cast<unsigned char>(mText[mOffset]) : -1;
    }

    // Appends the plain numbers that follow ("-12.5", "0.70014", "42"), read
    // to the same value as the general path gives, and stops before the
    // first token that is not one, having passed the blanks before it: a
    // bracket, a comment, or a number in another form (a '+', an exponent,
    // "inf", one running into a letter, digits beyond what a float or an
    // int holds exactly), which the general path then reads or refuses.
    template <typename T>
    void readPlainNumbers(std::vector<T>& values) {
        const char* const text = mText.data();
        const char* const end = text + mText.size();
        const char* p = text + mOffset;
        std::uint64_t line = mLine;
        for (;;) {
            for (; p != end; ++p) {
                const unsigned char kind = classOf(*p);
                if (kind & Newline) ++line;
                else if (!(kind & Blank)) break;
            }
            T value;
            const char* const after = parsePlain(p, end, value);
            if (!after) break;
            mOffset = static_cast<std::size_t>(p - text);
            mLine = line;
            countToken();
            values.push_back(value);
            p = after;
        }
        mOffset = static_cast<std::size_t>(p - text);
        mLine = line;
    }

    // The bytes from here to the next occurrence of c (or to the end).
    std::size_t bytesBefore(char c) const {
        const std::size_t at = mText.find(c, mOffset);
        return (at == std::string_view::npos ? mText.size() : at) - mOffset;
    }

    // One plain number, or false with only the blanks before it passed.
    template <typename T>
    bool readPlainNumber(T& value) {
        skipSpace();
        const char* const begin = mText.data() + mOffset;
        const char* const after = parsePlain(begin, mText.data() + mText.size(), value);
        if (!after) return false;
        countToken();
        mOffset += static_cast<std::size_t>(after - begin);
        return true;
    }

private:
    sIvToken read() {
        skipSpace();
        sIvToken token;
        token.line = mLine;
        if (mOffset >= mText.size()) return token;
        countToken();
        const char c = mText[mOffset];
        const auto single = [&](sIvToken::Kind kind) {
            token.kind = kind;
            token.text = mText.substr(mOffset++, 1);
            return token;
        };
        if (c == '{') return single(sIvToken::Open);
        if (c == '}') return single(sIvToken::Close);
        if (c == '[') return single(sIvToken::OpenList);
        if (c == ']') return single(sIvToken::CloseList);
        if (c == '"') {
            const std::size_t start = ++mOffset;
            while (mOffset < mText.size() && mText[mOffset] != '"') {
                if (mText[mOffset] == '\\') ++mOffset;
                if (mOffset < mText.size() && mText[mOffset] == '\n') ++mLine;
                ++mOffset;
            }
            if (mOffset >= mText.size()) failAtLine(mName, token.line, "a string does not end");
            token.kind = sIvToken::String;
            token.text = mText.substr(start, mOffset - start);
            ++mOffset;
            return token;
        }
        const std::size_t start = mOffset;
        while (mOffset < mText.size() && !isSeparator(mText[mOffset])) ++mOffset;
        token.kind = sIvToken::Word;
        token.text = std::string_view(mText.data() + start, mOffset - start);
        return token;
    }

    // Every token read again through USE costs one of the budget.
    void countToken() {
        if (mBudget && (*mBudget)-- == 0)
            failAtLine(mName, mLine, "nodes used too often: the scene would grow beyond its file many times");
    }

    // What each byte is to the tokenizer, looked up once per byte of text.
    enum CharacterClass : unsigned char { Other = 0, Blank = 1, Newline = 2, Separator = 4 };
    static constexpr auto kClasses = [] {
        std::array<unsigned char, 256> classes{};
        for (int c = 0; c < 256; ++c) {
            // The blanks of isSpace: ' ' and '\t' to '\r'.
            if (c == ' ' || (c >= '\t' && c <= '\r') || c == ',') classes[c] = Blank | Separator;
            if (c == '{' || c == '}' || c == '[' || c == ']' || c == '"' || c == '#') classes[c] = Separator;
        }
        classes['\n'] = Newline | Separator;
        return classes;
    }();
    static unsigned char classOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }
    static bool isSeparator(char c) { return (classOf(c) & Separator) != 0; }
    static bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

    // 10^10 is the largest power of ten a float holds exactly.
    static constexpr int MostExactFractionDigits = 10;
    static constexpr float kPowersOfTen[MostExactFractionDigits + 1] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

    // The run of decimal digits at p (up to twenty) appended to value;
    // answers how many.
    static int digitRun(const char* p, const char* end, std::uint64_t& value) {
        int count = 0;
        for (; p != end && isDigit(*p) && count < 20; ++p, ++count) value = value * 10 + static_cast<unsigned>(*p - '0');
        return count;
    }

    // Where a plain number starting at p ends (at a separator or the end of
    // the text), or null for anything else.
    // Inlined into the list sweep, where a call per number shows.
    [[gnu::always_inline]] static const char* parsePlain(const char* p, const char* end, float& value) {
        const bool negative = p != end && *p == '-';
        if (negative) ++p;
        std::uint64_t mantissa = 0;
        const int digits = digitRun(p, end, mantissa);
        if (digits == 0) return nullptr;
        p += digits;
        int fraction = 0;
        if (p != end && *p == '.') {
            ++p;
            fraction = digitRun(p, end, mantissa);
            if (fraction == 0) return nullptr;
            p += fraction;
        }
        // Both operands exact in a float, so the one division rounds the
        // decimal value correctly, as std::from_chars does.
        if (digits + fraction > 19 || mantissa > (1u << 24) || fraction > MostExactFractionDigits) return nullptr;
        if (p != end && !isSeparator(*p)) return nullptr;
        const float magnitude = static_cast<float>(mantissa) / kPowersOfTen[fraction];
        value = negative ? -magnitude : magnitude;
        return p;
    }

    [[gnu::always_inline]] static const char* parsePlain(const char* p, const char* end, std::int32_t& value) {
        const bool negative = p != end && *p == '-';
        if (negative) ++p;
        std::uint64_t magnitude = 0;
        const int digits = digitRun(p, end, magnitude);
        p += digits;
        if (digits == 0 || digits > 10 || (p != end && !isSeparator(*p))) return nullptr;
        const std::int64_t signedValue =
            negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        if (signedValue < std::numeric_limits<std::int32_t>::min() ||
            signedValue > std::numeric_limits<std::int32_t>::max())
            return nullptr;
        value = static_cast<std::int32_t>(signedValue);
        return p;
    }

    void skipSpace() {
        while (mOffset < mText.size()) {
            const char c = mText[mOffset];
            const unsigned char kind = classOf(c);
            if (kind & Newline) {
                ++mLine;
                ++mOffset;
            } else if (kind & Blank) {
                ++mOffset;
            } else if (c == '#') {
                while (mOffset < mText.size() && mText[mOffset] != '\n') ++mOffset;
            } else {
                break;
            }
        }
    }

    const zemCore::cString& mName;
    std::string_view mText;
    std::size_t mOffset;
    std::uint64_t mLine;
    std::uint64_t* mBudget;
    // The token that starts at mPeekedAt, and where it ends, while mPeeked.
    bool mPeeked = false;
    std::size_t mPeekedAt = 0;
    sIvToken mPeekedToken;
    sPosition mPeekedEnd{};
};

}  // namespace ulkGeometry::detail
