// GCC 12 warns of uninitialised members inside the standard regex compiler,
// where there are none, once its code is inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "core/text/doubleBreakPattern.h"

namespace zemCore {

std::regex doubleBreakPattern() {
    return std::regex("<br>\\s*<br>", std::regex::ECMAScript);
}

}  // namespace zemCore
