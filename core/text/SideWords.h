#pragma once

#include "core/text/cMultilingualString.h"

namespace zemCore {

// The process-wide words for the two sides of the body, showing "Left" and
// "Right" (their English texts) from first use until exit. At start-up the
// application stores the interface language's words in them with setText;
// the anatomical term database reads them by language number. Not locked:
// they are filled on the main thread before any reader runs, and read only
// after that.
cMultilingualString& leftSideWord();
cMultilingualString& rightSideWord();

}  // namespace zemCore
