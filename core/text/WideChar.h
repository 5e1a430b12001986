#pragma once

#include <cstddef>
#include <cstdint>

namespace zemCore {

// The per-unit functions of wide (UTF-16) text. Case mapping works on single
// code units through one table of the simple Unicode case mappings of the
// Basic Multilingual Plane: comparison, hashing and case conversion all use
// it, so two texts equal ignoring case always hash alike. A unit whose
// mapping leaves the plane, and every surrogate unit, maps to itself.
char16_t toLowerUnit(char16_t unit);
char16_t toUpperUnit(char16_t unit);

// Units before the terminating NUL.
std::size_t wideLength(const char16_t* text);

// Units from the start of text up to the first unit that is in delimiters, or
// to the end of text.
std::size_t wideSpanToAny(const char16_t* text, const char16_t* delimiters);

// The leading decimal integer of text: whitespace (space, tab, line feed,
// vertical tab, form feed, carriage return) skipped, an optional sign, then
// digits up to the first other unit; 0 when no digit comes first. A value
// beyond the 32-bit range gives the nearest limit.
std::int32_t wideToInt(const char16_t* text);

}  // namespace zemCore
