#include "host/system/memory.h"

#include <cstdint>

#include <sys/mman.h>

namespace host {

namespace {

// MADV_COLLAPSE where the C library's headers predate it (Linux 6.1).
#ifdef MADV_COLLAPSE
constexpr int collapseAdvice = MADV_COLLAPSE;
#else
constexpr int collapseAdvice = 25;
#endif

constexpr std::uintptr_t hugePage = std::uintptr_t(1) << 21;

}  // namespace

void preferHugePages(void* start, std::size_t bytes) {
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t alignedFirst = (first + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t alignedEnd = (first + bytes) & ~(hugePage - 1);
    if (bytes == 0 || alignedEnd <= alignedFirst) return;
    void* const aligned = reinterpret_cast<void*>(alignedFirst);
    const std::size_t length = alignedEnd - alignedFirst;
    // Pages touched later come as huge pages; the ones already there are
    // gathered into huge pages at once (older kernels refuse that advice and
    // leave them to the kernel's background collapsing). Failures only mean
    // small pages.
    if (madvise(aligned, length, MADV_HUGEPAGE) != 0) return;
    (void)madvise(aligned, length, collapseAdvice);
}

}  // namespace host
