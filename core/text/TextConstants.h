#pragma once

#include "core/text/cString.h"

#include <array>

namespace zemCore {

// Process-wide texts, made on first use and destroyed at exit. They are made
// with storage and with their UTF-8 copy ready, so that no later read writes
// into them: any thread may read them, and copy them, without a lock.

// The empty text (with storage, so region tests treat it as text).
const cString& emptyString();

// The element type names of volume and slice data, in their fixed order:
// "char", "uchar", "short", "ushort", "int", "uint", "float", "double".
const std::array<cString, 8>& numericTypeNames();

}  // namespace zemCore
