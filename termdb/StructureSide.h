#pragma once

#include "core/text/cString.h"

#include <cstdint>

namespace zemMorphidex {

using zemCore::cString;

// The side of the body a structure lies on.
inline constexpr std::int32_t sideNone = 0;
inline constexpr std::int32_t sideLeft = 1;
inline constexpr std::int32_t sideRight = 2;

// 1 for exactly "left", 2 for exactly "right" (case-sensitive), else 0.
std::int32_t sideFromText(const cString& text);

// The separator and the side's word in the language (core's leftSideWord and
// rightSideWord); the separator alone when the word has no text in that
// language; the empty text for side 0 and any other value.
cString sideSuffix(std::int32_t side, std::int32_t language, const cString& separator);

// Stores the interface language's words for "Left" and "Right" beside the
// English ones. Start-up only, before any thread formats names: the words
// have no lock.
void setSideWords(std::int32_t language, const cString& left, const cString& right);

}  // namespace zemMorphidex
