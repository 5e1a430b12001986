#pragma once

#include <chrono>

namespace zemCore {

// Polls ready() for at most `limit` before the caller blocks on its real
// wait: waking a sleeping thread costs tens of microseconds each way, more
// than a small slice takes to sample, so a thread that expects its answer
// soon looks a while first. True once ready() holds; false when the time is
// up. ready() must be cheap and safe to call from this thread (an atomic load).
template <class Ready>
bool spinUntil(Ready&& ready, std::chrono::microseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (unsigned round = 1;; ++round) {
        if (ready()) return true;
        // The clock is read every 16 polls: each read costs more than a poll.
        if (round % 16 == 0 && std::chrono::steady_clock::now() >= deadline) return false;
#if defined(__x86_64__) || defined(__i386__)
        // Tells the core the loop waits, sparing its sibling thread and power.
        __builtin_ia32_pause();
#endif
    }
}

}  // namespace zemCore
