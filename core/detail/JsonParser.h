#pragma once

#include "core/Json.h"

#include <string>

namespace json11::detail {

// The parser behind Json::parse, with its contract.
Json parseJsonText(const std::string& in, std::string& err, JsonParse strategy);

}  // namespace json11::detail
