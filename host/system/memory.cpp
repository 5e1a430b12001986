#include "host/system/memory.h"

#include <cstdint>

#include <sys/mman.h>

namespace host {

namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t(1) << 21;

}  // namespace

void preferHugePages(void* start, std::size_t bytes) {
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t alignedFirst = (first + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t alignedEnd = (first + bytes) & ~(hugePage - 1);
    if (bytes == 0 || alignedEnd <= alignedFirst) return;
    // Not gathered at once (MADV_COLLAPSE): that copies the array, 0.7 s
    // for 256 MiB on a loaded machine, on the caller's thread. A failure
    // only means small pages.
    (void)madvise(reinterpret_cast<void*>(alignedFirst), alignedEnd - alignedFirst, MADV_HUGEPAGE);
}

}  // namespace host
