/*
 * Cuts tokens out of a private copy of the text by moving one position forward. nextToken measures
 * a span with spanToDelimiter or skipDelimiters, copies it and steps past it, while hasMoreTokens
 * looks ahead without consuming anything. unitAt answers 0 outside the text, which is what ends
 * the scanning loops.
 */
#include "core/text/cStringTokenizer.h"

namespace zemCore {

cStringTokenizer::cStringTokenizer(const cString& text, const cString& delimiters, bool returnDelimiters)
    : mReturnDelimiters(returnDelimiters) {
    mText.assign(text);
    mDelimiters.assign(delimiters);
}

bool cStringTokenizer::hasMoreTokens() const {
    if (mReturnDelimiters) return unitAt(mPosition) != 0;
    // skipDelimiters moves the variable it is given, so a copy keeps this const query from
    // advancing the tokenizer.
    std::int32_t position = mPosition;
    return skipDelimiters(position) > 0;
}

cString cStringTokenizer::nextToken() {
    if (unitAt(mPosition) == 0) return cString();
    std::int32_t span = 0;
    if (mReturnDelimiters) {
        span = spanToDelimiter(mPosition);
        if (span == 0) span = 1;  // the position is at a delimiter: it is the token
    } else {
        // Moves mPosition itself to the token's first unit. With ",,ab," and "," it goes from 0 to
        // 2 and the span is 2; the next call skips to 5, finds span 0 and returns the empty
        // string.
        span = skipDelimiters(mPosition);
        if (span == 0) return cString();
    }
    cString token(mText.wideChars(), mPosition, span);
    mPosition += span;
    return token;
}

std::int32_t cStringTokenizer::spanToDelimiter(std::int32_t index) const {
    std::int32_t end = index;
    while (unitAt(end) != 0 && !isDelimiter(unitAt(end))) ++end;
    return end - index;
}

std::int32_t cStringTokenizer::skipDelimiters(std::int32_t& position) const {
    while (unitAt(position) != 0 && isDelimiter(unitAt(position))) ++position;
    return spanToDelimiter(position);
}

bool cStringTokenizer::isDelimiter(char16_t unit) const {
    const char16_t* delimiters = mDelimiters.wideChars();
    for (std::int32_t i = 0; i < mDelimiters.length(); ++i)
        if (delimiters[i] == unit) return true;
    return false;
}

char16_t cStringTokenizer::unitAt(std::int32_t index) const {
    if (index < 0 || index >= mText.length()) return 0;
    return mText.wideChars()[index];
}

std::vector<cString> tokenize(const cString& text, const cString& delimiters) {
    std::vector<cString> tokens;
    cStringTokenizer tokenizer(text, delimiters, true);
    while (tokenizer.hasMoreTokens()) tokens.push_back(tokenizer.nextToken());
    return tokens;
}

}  // namespace zemCore
