/*
 * Tests elapsed seconds in two ways: the origin logic on a clock moved by hand, where exact values
 * can be expected, and the process clock and stopwatch on real time, where mostly order and bounds
 * can.
 */
#include "core/time/ElapsedTime.h"

#include "core/time/detail/cElapsedClock.h"

#include "host/time/clock.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using zemCore::Stopwatch;
using zemCore::detail::cElapsedClock;

namespace {

TEST(cElapsedClockTest, FirstReadingIsZeroAndLaterOnesCountFromIt) {
    host::cManualClock clock(host::cClock::TimePoint(5s));
    cElapsedClock elapsed(clock);
    // Moved before the first reading, so the origin is 7 s and not the 5 s of construction; 8.5 s
    // then reads as 1.5.
    clock.advance(2s);
    EXPECT_EQ(elapsed.seconds(), 0.0);
    clock.advance(1500ms);
    EXPECT_DOUBLE_EQ(elapsed.seconds(), 1.5);
    EXPECT_DOUBLE_EQ(elapsed.seconds(), 1.5);
}

TEST(ElapsedTimeTest, ProcessClockNeverDecreases) {
    double previous = zemCore::getElapsedSeconds();
    EXPECT_GE(previous, 0.0);
    for (int i = 0; i < 1000; ++i) {
        const double now = zemCore::getElapsedSeconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(StopwatchTest, LapOfAStopwatchNeverStartedIsTheClockReading) {
    Stopwatch stopwatch;
    const double before = zemCore::getElapsedSeconds();
    const float lap = stopwatch.lap();
    const double after = zemCore::getElapsedSeconds();
    // The bounds are narrowed like the lap: rounding to float keeps order, while an unrounded
    // bound could lie just above a lap rounded down.
    EXPECT_GE(lap, static_cast<float>(before));
    EXPECT_LE(lap, static_cast<float>(after));
}

TEST(StopwatchTest, LapCountsFromTheStart) {
    Stopwatch stopwatch;
    const double before = zemCore::getElapsedSeconds();
    const float started = stopwatch.start();
    EXPECT_GE(started, static_cast<float>(before));
    EXPECT_EQ(stopwatch.lastLap, 0.0);
    const float lap = stopwatch.lap();
    EXPECT_GE(lap, 0.0f);
    EXPECT_GE(stopwatch.lastLap, stopwatch.startTime);
}

}  // namespace
