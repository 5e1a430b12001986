#pragma once

#include "system/cTimer.h"

#include "testing/MainLoopTestSupport.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace zemSystemTest {

using namespace std::chrono_literals;

// The message clock, standing still until a test moves it. It counts its
// readings, so that a test can see that a timer thread has looked at a move,
// and its watches, so that a test can see that a wait on it has begun.
class cSteppedClock final : public host::cClock {
public:
    TimePoint now() const override {
        const TimePoint time = mClock.now();
        ++mReadings;
        return time;
    }
    std::shared_ptr<void> watchMoves(std::function<void()> listener) const override {
        ++mWatches;
        return mClock.watchMoves(std::move(listener));
    }

    void advance(Duration step) { mClock.advance(step); }
    std::uint64_t readings() const { return mReadings; }
    std::uint64_t watches() const { return mWatches; }
    // Milliseconds since the clock's start.
    std::int64_t elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(mClock.now().time_since_epoch()).count();
    }

    // Moves the clock and waits until a timer thread has read it since; that
    // thread has then seen the move, unless it was busy ticking.
    void advanceSeen(Duration step) {
        const std::uint64_t before = readings();
        advance(step);
        EXPECT_TRUE(lumivorTesting::waitUntil([&] { return readings() > before; }));
    }

private:
    host::cManualClock mClock;
    mutable std::atomic<std::uint64_t> mReadings{0};
    mutable std::atomic<std::uint64_t> mWatches{0};
};

// Each test runs on a stepped message clock. Timers tick on threads of their
// own (the test application has no user interface) unless the test asks for
// main-thread timers.
class cTimerClockTest : public testing::Test {
protected:
    void SetUp() override { host::setMessageClock(clock); }
    void TearDown() override {
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
    }

    static void useMainThreadTimers() {
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
    }

    // Moves the clock and handles what became due.
    void advanceAndHandle(std::chrono::milliseconds step) {
        clock->advance(step);
        lumivorTesting::handlePendingMessages();
    }

    std::shared_ptr<cSteppedClock> clock = std::make_shared<cSteppedClock>();
};

}  // namespace zemSystemTest
