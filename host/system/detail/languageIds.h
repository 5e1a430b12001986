#pragma once

#include <cstdint>

// Windows language ids that the locale and resource functions share.
namespace host::detail {

// English (United States): the language when none is known, and the one
// resources fall back to before the neutral language.
inline constexpr std::uint16_t englishUnitedStates = 1033;

}  // namespace host::detail
