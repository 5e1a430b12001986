#pragma once

#include "core/text/cString.h"

namespace zemIO {

using zemCore::cString;

// The %-escaping of URI texts. Pure code: no platform canonicaliser is
// needed for these two rules, so the result is the same on every system.
// Both leave everything from the first '#' or '?' on unchanged, so a whole
// address may be passed and only its path and authority are touched.
// Thread-safe: no shared state.

// Every '%', and every character outside the letters and digits of ASCII,
// "-._~", the sub-delimiters "!$&'()*+,;=" and ":@/[]", becomes %XX escapes
// of its UTF-8 bytes (upper-case hexadecimal digits).
cString encodeURLText(const cString& text);

// Every byte of the whole text's UTF-8 outside the letters and digits of
// ASCII and "-._~" (the unreserved characters) becomes its %XX escape: the
// text as one path segment, '/', '%', '?', '#' and NUL escaped too.
cString encodeURLPathSegment(const cString& text);

// %XX escapes become the bytes they name and the whole is read as UTF-8, so
// escaped UTF-8 sequences yield their characters (%C3%A9 gives U+00E9) and a
// byte that is not UTF-8 gives U+FFFD. Unescaped characters stand for
// themselves, whatever their code. A '%' that two hexadecimal digits do not
// follow stays as it is, and so does %00: a NUL inside a text would let
// code that stops at the first NUL act on a shorter path.
cString decodeURLText(const cString& text);

}  // namespace zemIO
