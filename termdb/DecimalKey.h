#pragma once

#include <string>

namespace zemMorphidex {

// A JSON member name read as an identifier the way the standard
// string-to-integer conversion reads it: leading white space skipped, an
// optional sign, then the digits up to the first other character. Throws
// cExceptionBase "invalid stoi argument" when no digit follows, or "stoi
// argument out of range" beyond the 32-bit range, each followed by the
// quoted name, so the caller's file can be named beside it.
int readDecimalKey(const std::string& name);

}  // namespace zemMorphidex
