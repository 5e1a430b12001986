#pragma once

#include "host/text/Json.h"

#include <string>
#include <string_view>

namespace json11::detail {

// The parser behind Json::parse, with its contract; it reads the text where
// it lies, for callers that hold it elsewhere than in a std::string.
Json parseJsonText(std::string_view in, std::string& err, JsonParse strategy);

}  // namespace json11::detail
