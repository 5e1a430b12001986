/*
 * Reads a decimal number from the start of a name in one pass over the characters, and throws with
 * the name quoted when there is no number or it does not fit an int.
 */
#include "termdb/DecimalKey.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"

#include <cstdint>
#include <limits>

namespace zemMorphidex {
namespace {

[[noreturn]] void throwDecimalKeyFailure(const char* what, const std::string& name) {
    throw zemCore::cExceptionBase(zemCore::cString(what) + u" (\"" + zemCore::cString(name) + u"\")");
}

bool isDecimalKeySpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int readDecimalKey(const std::string& name) {
    std::size_t at = 0;
    while (at < name.size() && isDecimalKeySpace(name[at])) ++at;
    bool negative = false;
    if (at < name.size() && (name[at] == '+' || name[at] == '-')) {
        negative = name[at] == '-';
        ++at;
    }
    if (at == name.size() || name[at] < '0' || name[at] > '9')
        throwDecimalKeyFailure("invalid stoi argument", name);
    // One past the largest magnitude of either sign, so that an overflow is
    // seen before it happens.
    const std::int64_t limit = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
    std::int64_t magnitude = 0;
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (name[at] - '0');
        // Checked after every digit, so magnitude is at most 2147483648 before the next
        // multiplication and cannot overflow 64 bits.
        if (magnitude > limit)
            throwDecimalKeyFailure("stoi argument out of range", name);
    }
    // The limit itself is valid only with a minus sign: \"-2147483648\" is read, \"2147483648\" is
    // refused.
    if (!negative && magnitude == limit)
        throwDecimalKeyFailure("stoi argument out of range", name);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace zemMorphidex
