#include "host/time/clock.h"

#include <algorithm>

namespace host {

cClock::TimePoint cSteadyClock::now() const {
    return std::chrono::steady_clock::now();
}

std::shared_ptr<void> cSteadyClock::watchMoves(std::function<void()> listener) const {
    // Real time moves by itself: a waiter's own timed wait already follows it.
    return std::make_shared<std::function<void()>>(std::move(listener));
}

cManualClock::cManualClock(TimePoint start) : mSinceEpoch(start.time_since_epoch().count()) {}

cClock::TimePoint cManualClock::now() const {
    return TimePoint(Duration(mSinceEpoch.load()));
}

std::shared_ptr<void> cManualClock::watchMoves(std::function<void()> listener) const {
    auto handle = std::make_shared<std::function<void()>>(std::move(listener));
    std::lock_guard lock(mWatchersLock);
    std::erase_if(mWatchers, [](const auto& watcher) { return watcher.expired(); });
    mWatchers.push_back(handle);
    return handle;
}

void cManualClock::advance(Duration step) {
    if (step <= Duration::zero())
        return;
    mSinceEpoch.fetch_add(step.count());
    std::vector<std::shared_ptr<std::function<void()>>> live;
    {
        std::lock_guard lock(mWatchersLock);
        for (const auto& watcher : mWatchers)
            if (auto listener = watcher.lock())
                live.push_back(std::move(listener));
    }
    // Called without the lock, so a listener may take its own locks freely.
    for (const auto& listener : live)
        (*listener)();
}

}  // namespace host
