#pragma once

#include "core/text/cString.h"

namespace zemUtilities {

// Plain text that users typed, as a small HTML fragment: "&", "<" and ">"
// become entities (quotation marks stay), every line break ("\r\n", "\r" or
// "\n") becomes "<br>", and a text with breaks is wrapped in "<p>" and
// "</p>" with each pair of breaks (white space between them allowed)
// starting a new paragraph. A text without breaks comes back escaped only.
zemCore::cString plainTextToHtml(const zemCore::cString& text);

}  // namespace zemUtilities
