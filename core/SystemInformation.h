#pragma once

#include <cstdint>

namespace zemCore {

// The machine's physical memory in bytes; 0 when it cannot be learnt.
std::uint64_t totalPhysicalMemory();

// Whether a debugger is attached to the process now.
bool isDebuggerPresent();

}  // namespace zemCore
