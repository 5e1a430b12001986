#pragma once

#include "host/text/Json.h"

#include <ostream>

namespace json11 {

// Lets GoogleTest show a value in its compact form.
inline void PrintTo(const Json& value, std::ostream* out) {
    *out << value.dump();
}

}  // namespace json11
