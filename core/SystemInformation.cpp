/*
 * Passes both questions straight to the host layer and keeps no answer between calls.
 */
#include "core/SystemInformation.h"

#include "host/system/console.h"
#include "host/system/sysinfo.h"

namespace zemCore {

std::uint64_t totalPhysicalMemory() {
    return host::totalPhysicalMemory();
}

bool isDebuggerPresent() {
    return host::console()->isDebuggerAttached();
}

}  // namespace zemCore
