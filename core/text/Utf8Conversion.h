#pragma once

#include <cstdint>
#include <memory>

namespace zemCore {

// The host's conversions between UTF-8 and UTF-16 (host/text/utf.h, with
// its one rule: every maximal ill-formed subpart becomes one U+FFFD) in the
// array form that cString keeps its text in.
//
// Each throws cExceptionBase, before allocating, when the converted text
// would be longer than checkedTextLength allows. Each returns a new
// NUL-terminated array of exactly the converted units plus
// the terminator and stores the unit count (without the terminator) in
// outCount when outCount is not null. A count of 0 or less gives an array
// holding only the terminator and a count of 0.
std::unique_ptr<char16_t[]> utf8ToWide(const char* bytes, std::int32_t byteCount, std::int32_t* outCount);
std::unique_ptr<char[]> wideToUTF8(const char16_t* units, std::int32_t unitCount, std::int32_t* outCount);

// The longest text a string or its UTF-8 copy holds: its count is 32-bit and
// its array has room for a terminator after it.
inline constexpr std::int64_t kLongestText = INT32_MAX - 1;

// The length as a string's 32-bit count; throws cExceptionBase naming the
// length when it is longer than kLongestText. Every length that is
// computed rather than given goes through here before anything is
// allocated for it.
std::int32_t checkedTextLength(std::uint64_t length);

}  // namespace zemCore
