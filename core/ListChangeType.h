#pragma once

#include <cstdint>

namespace zemCore {

// The kind of change a list announces around each change of its content.
enum class ListChangeType : std::int32_t {
    Added = 0,
    Removed = 1,
    Changed = 2,  // one element's attributes
    Cleared = 3,  // the whole list; no element goes with it
};

}  // namespace zemCore
