#pragma once

#include "core/text/cString.h"

namespace zemUI {

// Sets a REG_SZ value of an existing key under HKEY_CURRENT_USER as the
// shell writes them: the UTF-16 units without a terminating NUL (twice the
// character count in bytes). A missing key is not created; nothing is
// reported.
void writeShellString(const zemCore::cString& subKey, const zemCore::cString& name, const zemCore::cString& value);

}  // namespace zemUI
