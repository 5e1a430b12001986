#pragma once

#include <regex>

namespace zemCore {

// Two line-break tags with only white space between them ("<br>\s*<br>",
// ECMAScript grammar), where text turned into HTML starts a new paragraph.
// A new expression at every call.
std::regex doubleBreakPattern();

}  // namespace zemCore
