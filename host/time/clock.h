#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace host {

// The time that rules behaviour (timers, double clicks, deadlines). Code ruled
// by time reads it from a cClock it is given, so that tests move time by hand
// instead of sleeping. Readable from any thread.
class cClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~cClock() = default;

    // Never goes backwards.
    [[nodiscard]] virtual TimePoint now() const = 0;

    // A waiter turns a deadline on this clock into a real wait. A clock that
    // moves other than with real time (a test advancing it) calls `listener`
    // after each move so that such waits are computed again; a real clock
    // never calls it. The listener runs on the thread that moved the clock,
    // must not block and must not watch or unwatch the clock. It stays
    // registered while the returned handle is held.
    [[nodiscard]] virtual std::shared_ptr<void> watchMoves(std::function<void()> listener) const = 0;
};

// The monotonic clock of the machine.
class cSteadyClock final : public cClock {
public:
    [[nodiscard]] TimePoint now() const override;
    [[nodiscard]] std::shared_ptr<void> watchMoves(std::function<void()> listener) const override;
};

// A clock that stands still until advanced; for tests. Starts at the given time
// point (the clock's epoch by default). Safe to read and advance from any thread.
class cManualClock final : public cClock {
public:
    explicit cManualClock(TimePoint start = TimePoint{});

    [[nodiscard]] TimePoint now() const override;
    [[nodiscard]] std::shared_ptr<void> watchMoves(std::function<void()> listener) const override;

    // Moves the clock forward by `step` (a negative step is ignored: the clock
    // never goes backwards) and then calls the watchers.
    void advance(Duration step);

private:
    std::atomic<Duration::rep> mSinceEpoch;
    mutable std::mutex mWatchersLock;
    mutable std::vector<std::weak_ptr<std::function<void()>>> mWatchers;  // the handles own them
};

}  // namespace host
