#pragma once

#include "host/window/handles.h"

#include <cstdint>

// Two 16-bit halves packed into a message parameter, as mouse positions and
// sizes travel in lParam.
namespace host::detail {

inline LPARAM makeLParam(std::int32_t low, std::int32_t high) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16 |
                                                          (static_cast<std::uint32_t>(low) & 0xFFFFu)));
}
// The halves of a packed point, signed as screen coordinates are.
inline std::int32_t lowWord(LPARAM value) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}
inline std::int32_t highWord(LPARAM value) {
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(value) >> 16) & 0xFFFFu);
}

}  // namespace host::detail
