#pragma once

#include "host/time/clock.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace zemUI {

// Decides which of the pages' new-window requests may start the desktop's
// opener: only one the user asked for (a click or a key in the page, the
// request's user gesture), and at most one within the interval, so that
// neither a script of its own nor a click handler that opens windows in a
// loop starts one opener process after another. One gate for the process
// (shared), on the steady clock; tests make their own on a clock they move.
// Any thread.
class cPopupGate {
public:
    static constexpr std::chrono::milliseconds kInterval{1000};

    cPopupGate(std::shared_ptr<const host::cClock> clock, std::chrono::milliseconds interval);

    static cPopupGate& shared();

    // Whether this request may open; an allowed one starts the interval.
    [[nodiscard]] bool tryOpen(bool userGesture);

private:
    const std::shared_ptr<const host::cClock> mClock;
    const std::chrono::milliseconds mInterval;
    std::mutex mLock;
    std::optional<host::cClock::TimePoint> mLastOpened;  // guarded by mLock
};

}  // namespace zemUI
