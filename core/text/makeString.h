#pragma once

#include "core/text/cString.h"

namespace zemCore {

// A new string of the NUL-terminated UTF-8 text, which must not be null.
cString makeString(const char* utf8);

}  // namespace zemCore
