#pragma once

#include <cstdarg>
#include <string>

namespace zemCore::detail {

// printf-style formatting of a UTF-16 format into out. Flags, width,
// precision (also as "*"), the length modifiers hh h l ll j z t L and the
// conversions d i u x X o c s f F e E g G a A p % are understood; %s and %ls
// take NUL-terminated UTF-16 text (a null pointer prints "(null)"), %c and
// %lc one UTF-16 unit. Numbers are formatted one conversion at a time by the
// C library in the "C" conventions. False, with out unspecified, for a
// format it cannot read (an unknown conversion or modifier, %n, a lone "%"
// at the end).
bool formatWideText(std::u16string& out, const char16_t* format, std::va_list args);

}  // namespace zemCore::detail
