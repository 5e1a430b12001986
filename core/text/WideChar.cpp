#include "core/text/WideChar.h"

#include "host/text/unicode.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zemCore {

namespace {

constexpr std::size_t kUnitCount = 0x10000;

struct sCaseTable {
    std::array<char16_t, kUnitCount> lower;
    std::array<char16_t, kUnitCount> upper;

    sCaseTable() {
        for (std::size_t i = 0; i < kUnitCount; ++i) {
            const auto unit = static_cast<char16_t>(i);
            lower[i] = withinPlane(unit, host::simpleLowercase(unit));
            upper[i] = withinPlane(unit, host::simpleUppercase(unit));
        }
    }

    static char16_t withinPlane(char16_t unit, char32_t mapped) {
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        if (surrogate || mapped > 0xFFFF || (mapped >= 0xD800 && mapped <= 0xDFFF)) return unit;
        return static_cast<char16_t>(mapped);
    }
};

// Built on first use rather than during static initialisation, so strings
// made before the entry point may already compare and hash.
const sCaseTable& caseTable() {
    static const sCaseTable table;
    return table;
}

bool isIntegerSpace(char16_t unit) {
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

}  // namespace

char16_t toLowerUnit(char16_t unit) {
    return caseTable().lower[unit];
}

char16_t toUpperUnit(char16_t unit) {
    return caseTable().upper[unit];
}

std::size_t wideLength(const char16_t* text) {
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

std::size_t wideSpanToAny(const char16_t* text, const char16_t* delimiters) {
    std::size_t span = 0;
    for (; text[span] != 0; ++span) {
        for (const char16_t* d = delimiters; *d != 0; ++d)
            if (*d == text[span]) return span;
    }
    return span;
}

std::int32_t wideToInt(const char16_t* text) {
    while (isIntegerSpace(*text)) ++text;
    bool negative = false;
    if (*text == u'+' || *text == u'-') negative = *text++ == u'-';
    // The magnitude stops growing just past the largest one the result can
    // hold (that of the 32-bit minimum), so long digit runs cannot overflow.
    constexpr std::int64_t kMinMagnitude = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text)
        magnitude = std::min(magnitude * 10 + (*text - u'0'), kMinMagnitude + 1);
    if (negative) return static_cast<std::int32_t>(-std::min(magnitude, kMinMagnitude));
    return static_cast<std::int32_t>(std::min(magnitude, kMinMagnitude - 1));
}

}  // namespace zemCore
