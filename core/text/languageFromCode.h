#pragma once

#include "core/text/cString.h"

#include <cstdint>

namespace zemCore {

// The language numbers of the anatomical term database, which also key the
// texts of cMultilingualString.
inline constexpr std::int32_t languageChinese = 0;
inline constexpr std::int32_t languageChineseSimplified = 1;
inline constexpr std::int32_t languageEnglish = 2;
inline constexpr std::int32_t languageEnglishUnitedStates = 3;
inline constexpr std::int32_t languageJapanese = 4;
inline constexpr std::int32_t languagePortuguese = 5;
inline constexpr std::int32_t languagePortugueseBrazil = 6;
inline constexpr std::int32_t languageRussian = 7;
inline constexpr std::int32_t languageSpanish = 8;
inline constexpr std::int32_t languageSpanishMexico = 9;
// A code that is none of the above; it has no texts.
inline constexpr std::int32_t languageUnknown = 10;

// The language number of a code, which must match exactly, unit for unit:
// "zh" 0, "zh-Hans" 1, "en" 2, "en-US" 3, "ja" 4, "pt" 5, "pt-BR" 6, "ru" 7,
// "es" 8, "es-MX" 9; any other code, "EN" and the empty code among them, 10.
std::int32_t languageFromCode(const cString& code);

// The code of a language number, the reverse of languageFromCode; the empty
// text for 10 and for any number outside 0 to 9.
cString languageCode(std::int32_t language);

}  // namespace zemCore
