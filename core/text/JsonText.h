#pragma once

#include "host/text/Json.h"
#include "core/text/cString.h"

#include <string>
#include <string_view>

namespace zemCore {

// The indented form of the value, for files that people read (preferences,
// bookmarks, pins): indentation starts at 0 and grows by 2 spaces a level,
// object members stand on lines of their own in byte order of their keys,
// arrays of numbers only stay on one line ("[1, 2.5]"), the text ends
// without a line break. UTF-8.
std::string dumpJSONPretty(const json11::Json& value);

// Parses the text, comments allowed. An empty text is null without being
// parsed; a text that is not JSON throws cExceptionBase with the parser's
// description of the fault ("unexpected trailing 'x' (120)").
json11::Json parseJson(const cString& text);
// The same for UTF-8 text, read where it lies.
json11::Json parseJsonUtf8(std::string_view text);

}  // namespace zemCore
