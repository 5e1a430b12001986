#pragma once

#include "core/text/cString.h"

namespace zemCore {

// A new random UUID as 36 characters: groups of 8, 4, 4, 4 and 12 upper-case
// hexadecimal digits joined by "-", no braces. The empty text when no random
// bytes can be had.
cString newUUIDString();

}  // namespace zemCore
