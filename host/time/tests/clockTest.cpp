/*
 * Checks that a manual clock moves only by positive steps, that a watcher is called once per move
 * while its handle is held, and that the steady clock reads real time.
 */
#include "host/time/clock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(clockTest, ManualClockMovesOnlyForwardAndOnlyWhenAdvanced) {
    host::cManualClock clock(host::cClock::TimePoint(5s));
    EXPECT_EQ(clock.now(), host::cClock::TimePoint(5s));
    clock.advance(250ms);
    EXPECT_EQ(clock.now(), host::cClock::TimePoint(5250ms));
    clock.advance(-1s);
    clock.advance(0s);
    EXPECT_EQ(clock.now(), host::cClock::TimePoint(5250ms));
}

TEST(clockTest, WatchersHearEveryMoveWhileTheirHandleIsHeld) {
    host::cManualClock clock;
    int moves = 0;
    auto handle = clock.watchMoves([&] { ++moves; });
    clock.advance(1ms);
    clock.advance(0ms);  // no move
    EXPECT_EQ(moves, 1);
    // The clock keeps only a weak reference, so dropping the handle ends the watch.
    handle.reset();
    clock.advance(1ms);
    EXPECT_EQ(moves, 1);
}

TEST(clockTest, SteadyClockFollowsRealTime) {
    host::cSteadyClock clock;
    const auto before = std::chrono::steady_clock::now();
    const auto reading = clock.now();
    // Less or equal, since neighbouring readings may fall on the same tick.
    EXPECT_LE(before, reading);
    EXPECT_LE(reading, std::chrono::steady_clock::now());
}

}  // namespace
