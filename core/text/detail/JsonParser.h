#pragma once

#include "core/text/Json.h"

#include <string>
#include <string_view>

namespace json11::detail {

// The parser behind Json::parse, with its contract; it reads the text where
// it lies.
Json parseJsonText(std::string_view in, std::string& err, JsonParse strategy);

}  // namespace json11::detail
