#pragma once

#include "core/cLocale.h"

namespace zemCore::detail {

// The two process-wide locales behind cLocale's static functions, made on
// first use. The text lookup asks the application locale itself whether a
// locale was set; tests put both back between cases.
cLocale& applicationLocale();
cLocale& systemLocaleSlot();

}  // namespace zemCore::detail
