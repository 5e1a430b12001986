#pragma once

#include <cstdint>
#include <memory>

namespace zemCore {

// Conversions between UTF-8 and UTF-16 that never fail: every maximal
// ill-formed subpart of the input (a stray continuation byte, an overlong or
// surrogate form, a truncated sequence, a code point above U+10FFFF, a lone
// surrogate unit) becomes one U+FFFD.
//
// Each returns a new NUL-terminated array of exactly the converted units plus
// the terminator and stores the unit count (without the terminator) in
// outCount when outCount is not null. A count of 0 or less gives an array
// holding only the terminator and a count of 0.
std::unique_ptr<char16_t[]> utf8ToWide(const char* bytes, std::int32_t byteCount, std::int32_t* outCount);
std::unique_ptr<char[]> wideToUTF8(const char16_t* units, std::int32_t unitCount, std::int32_t* outCount);

}  // namespace zemCore
