#pragma once

#include "core/text/cString.h"

#include <cstdint>
#include <vector>

namespace zemCore {

// Splits a text at any of a set of delimiter units, token by token. Versions
// and the readers of several text formats parse with it. A tokenizer works on
// its own copies of both texts; one thread at a time.
class cStringTokenizer {
public:
    // Each UTF-16 unit of delimiters is one delimiter. With returnDelimiters
    // every delimiter unit comes back as a one-unit token of its own;
    // without, runs of delimiters only separate tokens.
    cStringTokenizer(const cString& text, const cString& delimiters, bool returnDelimiters);
    virtual ~cStringTokenizer() = default;

    bool hasMoreTokens() const;
    // The empty string once the text is used up.
    cString nextToken();

    // The number of units from index up to the first delimiter unit or the
    // end of the text.
    std::int32_t spanToDelimiter(std::int32_t index) const;
    // Moves position past delimiter units and answers the length of the token
    // that starts there (0 at the end of the text).
    std::int32_t skipDelimiters(std::int32_t& position) const;

private:
    bool isDelimiter(char16_t unit) const;
    // The unit at index, NUL at and beyond the end of the text.
    char16_t unitAt(std::int32_t index) const;

    cString mText;
    cString mDelimiters;
    bool mReturnDelimiters;
    std::int32_t mPosition = 0;  // the next unit to examine
};

// Every token of text, delimiters included as one-unit entries: "a,,b" with
// "," gives "a", ",", ",", "b" (nothing between adjacent delimiters).
std::vector<cString> tokenize(const cString& text, const cString& delimiters);

}  // namespace zemCore
