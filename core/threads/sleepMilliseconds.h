#pragma once

#include <cstdint>

namespace zemCore {

// Suspends the calling thread for at least that long.
void sleepMilliseconds(std::uint32_t milliseconds);

}  // namespace zemCore
