// GCC 12 warns of uninitialised members inside the standard regex compiler,
// where there are none, once its code is inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "core/text/doubleBreakPattern.h"

namespace zemCore {

std::regex doubleBreakPattern() {
    return std::regex("<br>\\s*<br>", std::regex::ECMAScript);
}

}  // namespace zemCore
