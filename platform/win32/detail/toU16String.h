#pragma once

#include "core/text/cString.h"

#include <string>

namespace zemUI::detail {

// The text's UTF-16 units as the host's calls take them; empty for an empty
// text, whose units may be null.
std::u16string toU16String(const zemCore::cString& text);

}  // namespace zemUI::detail
