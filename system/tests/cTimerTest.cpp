/*
 * Tests a timer in its two forms, one that ticks on the main thread through the message loop and
 * one that ticks on a thread of its own. Both run on a stepped clock, so time passes only when a
 * test, or a listener inside a tick, advances it. Main-thread tests advance and handle messages in
 * one call and can check the result at once. Threaded tests must wait instead, for a tick count or
 * for the timer thread to have read the clock, before they move the time again. Listeners on a
 * timer's own thread mostly hold shared state, since a tick can outlast the timer and the test
 * body.
 */
#include "system/cTimer.h"

#include "TimerTestSupport.h"

#include "core/threads/MainThread.h"
#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "testing/MainLoopTestSupport.h"

#include "host/system/eventlog.h"
#include "host/process/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zemSystemTest;
using zemCore::cExceptionBase;
using zemCore::cString;
using lumivorTesting::cWorkerThread;
using lumivorTesting::waitUntil;
using zemUtilities::cTimer;
using zemUtilities::TimerMode;

// What the listeners of a test saw; shared with them, so that a tick still
// running after the test's timer went finds it.
struct sTicks {
    // Raised last in recordAt(), after the vectors are filled, so a test that sees the count reach
    // 1 may read the first entries without taking the lock, as long as no further tick can add to
    // them.
    std::atomic<int> count{0};
    std::mutex lock;
    std::vector<std::int64_t> times;  // the clock's milliseconds at each tick
    std::vector<std::thread::id> threads;
    std::vector<std::string> threadNames;

    void record(const cSteppedClock& clock) { recordAt(clock.elapsed()); }
    // Takes the time from the caller, for a listener that moves the clock itself and wants the
    // time at which its tick began.
    void recordAt(std::int64_t time) {
        std::lock_guard held(lock);
        times.push_back(time);
        threads.push_back(std::this_thread::get_id());
        threadNames.push_back(host::threadName(host::currentThreadId()));
        ++count;
    }
    // Throws std::out_of_range if that tick has not been recorded, which fails the test instead of
    // reading past the end.
    std::int64_t time(std::size_t index) {
        std::lock_guard held(lock);
        return times.at(index);
    }
};

class cMainThreadTimerTest : public cTimerClockTest {
protected:
    // Without this switch a timer made with false for its own thread would still get one, as the
    // plain fixture's tests show, and advanceAndHandle() would not be enough to see its ticks.
    void SetUp() override {
        cTimerClockTest::SetUp();
        useMainThreadTimers();
    }
};

TEST_F(cMainThreadTimerTest, OneShotTicksOnceOnMainThreadAndStops) {
    cTimer timer(TimerMode::OneShot, 100, false, "once");
    auto ticks = std::make_shared<sTicks>();
    // The listener must be handed the very timer that ticked, not a copy of it.
    timer.tickEvent.addHandler([&, ticks](cTimer& ticked) {
        EXPECT_EQ(&ticked, &timer);
        ticks->record(*clock);
    });
    EXPECT_FALSE(timer.hasOwnThread());
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    const std::int64_t started = clock->elapsed();

    // The due time is approached in two steps, 99 ms without a tick and then the hundredth
    // millisecond with it, so a timer that is early or late by 1 ms fails.
    advanceAndHandle(99ms);
    EXPECT_EQ(ticks->count, 0);
    advanceAndHandle(1ms);
    ASSERT_EQ(ticks->count, 1);
    EXPECT_EQ(ticks->time(0) - started, 100);
    EXPECT_EQ(ticks->threads[0], std::this_thread::get_id());
    EXPECT_FALSE(timer.isRunning());
    advanceAndHandle(500ms);
    EXPECT_EQ(ticks->count, 1);
}

// The end of the program stops what still runs; a stopped timer stays so.
TEST_F(cMainThreadTimerTest, StoppingTheMainThreadTimersStopsEveryRunningOne) {
    auto ticks = std::make_shared<sTicks>();
    cTimer repeating(TimerMode::Repeating, 50, false, "repeating");
    cTimer once(TimerMode::OneShot, 100, false, "once");
    cTimer stopped(TimerMode::OneShot, 100, false, "stopped");
    for (cTimer* timer : {&repeating, &once})
        timer->tickEvent.addHandler([&, ticks](cTimer&) { ticks->record(*clock); });
    repeating.start();
    once.start();
    // A static call that reaches the running timers without being given them. The 200 ms handled
    // afterwards would hold four ticks of the repeating timer and one of the one-shot if either
    // were still set.
    cTimer::stopMainThreadTimers();
    EXPECT_FALSE(repeating.isRunning());
    EXPECT_FALSE(once.isRunning());
    EXPECT_FALSE(stopped.isRunning());
    advanceAndHandle(200ms);
    EXPECT_EQ(ticks->count, 0);
}

TEST_F(cMainThreadTimerTest, OneShotTicksOnceWhenNestedLoopDispatchesItAgain) {
    cTimer timer(TimerMode::OneShot, 100, false, "nested");
    int ticks = 0;
    std::optional<bool> runningAfterNestedLoop;
    timer.tickEvent.addHandler([&](cTimer& ticked) {
        ++ticks;
        // The system timer is still set while the listener runs its own loop.
        advanceAndHandle(100ms);
        // Read inside the tick, after another 100 ms have been handled: the one-shot must already
        // count as stopped here, not only once its listener returns. A second dispatch would have
        // entered the listener again and raised the count to 2.
        runningAfterNestedLoop = ticked.isRunning();
    });
    timer.start();
    advanceAndHandle(100ms);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(runningAfterNestedLoop, std::optional<bool>(false));
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(cMainThreadTimerTest, OneShotRestartedByItsListenerDoesNotTickAgain) {
    cTimer timer(TimerMode::OneShot, 100, false, "restarted");
    int ticks = 0;
    timer.tickEvent.addHandler([&](cTimer& ticked) {
        ++ticks;
        // Restarting a one-shot from within its own tick has no lasting effect: the timer is
        // stopped once the tick is over, and the 200 ms handled afterwards bring no second tick.
        ticked.restart();
    });
    timer.start();
    advanceAndHandle(100ms);
    EXPECT_FALSE(timer.isRunning());
    advanceAndHandle(100ms);
    advanceAndHandle(100ms);
    EXPECT_EQ(ticks, 1);
}

TEST_F(cMainThreadTimerTest, RepeatingTicksEachIntervalUntilListenerStopsIt) {
    cTimer timer(TimerMode::Repeating, 100, false, "repeating");
    int ticks = 0;
    timer.tickEvent.addHandler([&](cTimer& ticked) {
        // The third tick stops the timer. The loop below handles six intervals, so the count would
        // reach 6 if stop() did not take effect from inside a listener.
        if (++ticks == 3)
            ticked.stop();
    });
    timer.start();
    for (int i = 0; i < 6; ++i)
        advanceAndHandle(100ms);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.isRunning());
}

// What is done to a 100 ms timer 60 ms after its start, and when it first
// ticks then, counted from its start.
struct sIntervalCase {
    const char* name;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing.
    void (*operation)(cTimer&);
    std::int64_t firstTick;
};

TEST_F(cMainThreadTimerTest, StartKeepsRunningIntervalWhileRestartAndNewIntervalBeginAnew) {
    // The operation comes at 60 ms. Starting a running timer or setting the interval it already
    // has keeps the due time of 100. A restart counts a full interval from then, 60 + 100 = 160,
    // and so does a new interval, 60 + 50 = 110.
    const sIntervalCase cases[] = {
        {"start", [](cTimer& timer) { timer.start(); }, 100},
        {"restart", [](cTimer& timer) { timer.restart(); }, 160},
        {"same interval", [](cTimer& timer) { timer.setInterval(100); }, 100},
        {"new interval", [](cTimer& timer) { timer.setInterval(50); }, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTimer timer(TimerMode::Repeating, 100, false, "interval");
        std::optional<std::int64_t> firstTick;
        timer.start();
        const std::int64_t started = clock->elapsed();
        // The timer repeats, so only the first tick after the operation is kept.
        timer.tickEvent.addHandler([&](cTimer&) {
            if (!firstTick)
                firstTick = clock->elapsed() - started;
        });
        advanceAndHandle(60ms);
        c.operation(timer);
        // Steps of 1 ms give the tick's time to the millisecond. The limit of 300 ms ends the loop
        // if no tick comes, and the empty value then fails the comparison under the case's name.
        while (!firstTick && clock->elapsed() - started < 300)
            advanceAndHandle(1ms);
        EXPECT_EQ(firstTick, std::optional<std::int64_t>(c.firstTick));
    }
}

TEST_F(cMainThreadTimerTest, NewIntervalOnStoppedTimerIsOnlyStored) {
    cTimer timer(TimerMode::Repeating, 100, false, "stopped");
    // Setting an interval must not start a stopped timer as a side effect.
    timer.setInterval(50);
    EXPECT_EQ(timer.interval(), 50u);
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(cMainThreadTimerTest, StartOnAnotherThreadThrowsAndLeavesTimerStopped) {
    cTimer timer(TimerMode::OneShot, 100, false, "elsewhere");
    std::optional<cString> failure;
    {
        // The worker's block closes before the failure is read, so its thread has finished writing
        // by then.
        cWorkerThread worker([&] {
            try {
                timer.start();
            } catch (const cExceptionBase& caught) {
                failure = caught.message;
            }
        });
    }
    EXPECT_EQ(failure, std::optional<cString>(cString("Standard cTimer cannot be started outside of main thread.")));
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(cMainThreadTimerTest, ListenerDestroyingItsTimerEndsTheTick) {
    auto timer = std::make_unique<cTimer>(TimerMode::Repeating, 100, false, "doomed");
    int laterListenerCalls = 0;
    // The listener destroys the timer that is calling it. After it returns, the tick must neither
    // touch the timer again nor go on to the second listener, which counts any call it gets.
    timer->tickEvent.addHandler([&](cTimer&) { timer.reset(); });
    timer->tickEvent.addHandler([&](cTimer&) { ++laterListenerCalls; });
    timer->start();
    advanceAndHandle(100ms);
    EXPECT_EQ(timer, nullptr);
    advanceAndHandle(100ms);
    EXPECT_EQ(laterListenerCalls, 0);
}

// A failure that leaves a listener, of the system's own kind or a standard
// one, on the main thread or on the timer's own: stored, announced to the
// main loop, which ends reporting it, while the timer goes on. Each case runs
// in a process of its own, for only the first stored exception of a process
// counts.
struct sFailureCase {
    const char* name;
    // Whether the timer ticks on its own thread, from which the failure has to reach the main
    // loop.
    bool ownThread;
    // Chooses std::runtime_error instead of the system's own exception; both must end up as the
    // same stored message.
    bool standard;
};

TEST_F(cMainThreadTimerTest, TickFailureIsStoredAndEndsMainLoopWhileTimerGoesOn) {
    // In this style the child process runs the test binary afresh up to the statement under test,
    // instead of going on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const sFailureCase cases[] = {
        {"system failure on main thread", false, false},
        {"standard failure on main thread", false, true},
        {"system failure on own thread", true, false},
        {"standard failure on own thread", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Failed expectations in the child would not reach the parent, so the child folds all its
        // checks into one exit code: 0 if all hold, 1 otherwise. std::_Exit ends it at once,
        // without running destructors or exit handlers.
        EXPECT_EXIT(
            {
                lumivorTesting::cReportRecorder recorder;
                cTimer timer(TimerMode::Repeating, 100, c.ownThread, "failing");
                std::atomic<int> ticks{0};
                timer.tickEvent.addHandler([&](cTimer&) {
                    // Counted before the throw, so the failing tick is included. The clock is
                    // advanced by just one interval, so exactly one tick is expected.
                    ++ticks;
                    if (c.standard)
                        throw std::runtime_error("tick failed \xC3\xBC");
                    throw cExceptionBase(cString("tick failed \xC3\xBC"));
                });
                timer.start();
                clock->advance(100ms);
                const int status = lumivorTesting::runGuardedMessageLoop();
                const auto stored = zemCore::cApplication::getLastException();
                const bool passed = status == 2 && ticks == 1 && timer.isRunning() && stored &&
                                    stored->message == cString("tick failed \xC3\xBC") &&
                                    recorder.reports.size() == 1 &&
                                    recorder.reports[0]->message() == cString("tick failed \xC3\xBC");
                std::_Exit(passed ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

using cThreadedTimerTest = cTimerClockTest;

TEST_F(cThreadedTimerTest, OneShotTicksOnceOnItsOwnNamedThread) {
    cTimer timer(TimerMode::OneShot, 100, true, "own timer");
    auto ticks = std::make_shared<sTicks>();
    // The listener takes its own share of the clock rather than reaching it through the fixture,
    // because it runs on the timer's thread.
    timer.tickEvent.addHandler([ticks, clock = clock](cTimer&) { ticks->record(*clock); });
    EXPECT_TRUE(timer.hasOwnThread());
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    const std::int64_t started = clock->elapsed();

    clock->advance(100ms);
    // Both conditions are awaited, because the listener raises the count before its tick has
    // ended.
    ASSERT_TRUE(waitUntil([&] { return ticks->count == 1 && !timer.isRunning(); }));
    EXPECT_EQ(ticks->time(0) - started, 100);
    EXPECT_NE(ticks->threads[0], std::this_thread::get_id());
    EXPECT_EQ(ticks->threadNames[0], "own timer");
    // Two more intervals pass after the timer has stopped; the count must stay at 1.
    clock->advanceSeen(100ms);
    clock->advanceSeen(100ms);
    EXPECT_EQ(ticks->count, 1);
}

TEST_F(cThreadedTimerTest, WithoutUserInterfaceEveryTimerHasItsOwnThreadStartableAnywhere) {
    cTimer timer(TimerMode::OneShot, 100, false, "");
    auto ticks = std::make_shared<sTicks>();
    timer.tickEvent.addHandler([ticks, clock = clock](cTimer&) { ticks->record(*clock); });
    // The constructor was told false, yet the timer has its own thread, because this fixture does
    // not switch main-thread timers on.
    EXPECT_TRUE(timer.hasOwnThread());
    std::thread::id starter;
    {
        cWorkerThread worker([&] {
            // Written by the worker and read only after its block has closed. The tick must come
            // on neither this thread nor the test's own.
            starter = std::this_thread::get_id();
            timer.start();
        });
    }
    clock->advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return ticks->count == 1; }));
    EXPECT_NE(ticks->threads[0], std::this_thread::get_id());
    EXPECT_NE(ticks->threads[0], starter);
}

TEST_F(cThreadedTimerTest, ZeroAndNegativeIntervalsWaitOneMillisecond) {
    // Only the low 32 bits count, read as a signed value.
    const std::uint64_t intervals[] = {0, static_cast<std::uint64_t>(-5), 0xFFFFFFFF00000000u};
    // The low halves of the three values read as 0, -5 and 0, and each is raised to the least wait
    // of 1 ms. Taken as unsigned 64-bit numbers, the last two would never fall due within the
    // test.
    for (const std::uint64_t interval : intervals) {
        SCOPED_TRACE(interval);
        cTimer timer(TimerMode::OneShot, interval, true, "short");
        auto ticks = std::make_shared<sTicks>();
        timer.tickEvent.addHandler([ticks, clock = clock](cTimer&) { ticks->record(*clock); });
        // The baseline for the wait below: the clock may move only after the timer thread has read
        // it, or the due time would be counted from the moved time and the single step of 1 ms
        // would fall short.
        const std::uint64_t before = clock->readings();
        timer.start();
        const std::int64_t started = clock->elapsed();
        ASSERT_TRUE(waitUntil([&] { return clock->readings() > before + 2; }));
        EXPECT_EQ(ticks->count, 0);
        clock->advance(1ms);
        ASSERT_TRUE(waitUntil([&] { return ticks->count == 1; }));
        EXPECT_EQ(ticks->time(0) - started, 1);
    }
}

// A tick of the given length on the clock; the next starts one interval
// after the start of the last, and never sooner than 1 ms after its end.
struct sReArmCase {
    std::chrono::milliseconds tickLength;
    std::int64_t secondTick;
};

TEST_F(cThreadedTimerTest, RepeatingReArmsForIntervalLessTickButAtLeastOneMillisecond) {
    // The first tick starts at 100. One of 30 ms ends at 130 and leaves 70 to wait, so the second
    // starts at 200; one of 99 ms leaves 1, again 200. At 100 ms nothing is left and the least
    // wait of 1 ms gives 201; at 250 ms the tick ends at 350 and the next starts at 351.
    const sReArmCase cases[] = {{30ms, 200}, {99ms, 200}, {100ms, 201}, {250ms, 351}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tickLength.count());
        cTimer timer(TimerMode::Repeating, 100, true, "re-armed");
        auto ticks = std::make_shared<sTicks>();
        // The clock's readings when the first tick's listener is done.
        auto readingsAfterFirst = std::make_shared<std::atomic<std::uint64_t>>(0);
        timer.tickEvent.addHandler([ticks, readingsAfterFirst, clock = clock, length = c.tickLength](cTimer&) {
            // Taken before the clock is moved, so that the tick is recorded with its start and not
            // its end.
            const std::int64_t time = clock->elapsed();
            // Only the first tick is given a length. The count must be read before recordAt()
            // raises it.
            const bool first = ticks->count == 0;
            if (first)
                clock->advance(length);
            ticks->recordAt(time);
            if (first)
                *readingsAfterFirst = clock->readings();
        });
        timer.start();
        const std::int64_t started = clock->elapsed();
        clock->advance(100ms);
        ASSERT_TRUE(waitUntil([&] { return *readingsAfterFirst != 0; }));
        // The clock may move only once the timer thread has read it to measure
        // the tick, to arm the next expiry and before it waits again.
        ASSERT_TRUE(waitUntil([&] { return clock->readings() >= *readingsAfterFirst + 3; }));
        // The time left as seen from the end of the first tick. For a tick of 30 ms the clock
        // stands at 130, so 70 ms remain: 69 that must bring no tick, then 1 that must. If just 1
        // ms remains, there is no earlier point to check.
        const auto untilSecond = std::chrono::milliseconds(c.secondTick - (clock->elapsed() - started));
        if (untilSecond > 1ms) {
            clock->advanceSeen(untilSecond - 1ms);
            EXPECT_EQ(ticks->count, 1);
            clock->advance(1ms);
        } else {
            clock->advance(untilSecond);
        }
        ASSERT_TRUE(waitUntil([&] { return ticks->count == 2; }));
        EXPECT_EQ(ticks->time(1) - started, c.secondTick);
        // Ends the repeating timer before the next case makes its own.
        timer.stop();
    }
}

TEST_F(cThreadedTimerTest, ListenerThatStopsOrRestartsEndsTimerForGood) {
    struct sCase {
        const char* name;
        TimerMode mode;
        // Called by the listener from within the tick, on the timer's own thread.
        void (*inTick)(cTimer&);
    };
    const sCase cases[] = {
        {"repeating stopped", TimerMode::Repeating, [](cTimer& timer) { timer.stop(); }},
        {"one-shot restarted", TimerMode::OneShot, [](cTimer& timer) { timer.restart(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTimer timer(c.mode, 100, true, "ended");
        auto ticks = std::make_shared<sTicks>();
        timer.tickEvent.addHandler([ticks, clock = clock, inTick = c.inTick](cTimer& ticked) {
            ticks->record(*clock);
            inTick(ticked);
        });
        timer.start();
        clock->advance(100ms);
        ASSERT_TRUE(waitUntil([&] { return ticks->count == 1 && !timer.isRunning(); }));
        // Three further intervals, stepped one by one, so that a timer still armed would have its
        // chance to tick.
        for (int i = 0; i < 3; ++i)
            clock->advanceSeen(100ms);
        EXPECT_EQ(ticks->count, 1);
    }
}

TEST_F(cThreadedTimerTest, StartAndStopFromManyThreadsAtOnce) {
    cTimer timer(TimerMode::Repeating, 1, true, "contended");
    std::atomic<int> ticks{0};
    timer.tickEvent.addHandler([&](cTimer&) { ++ticks; });
    std::atomic<bool> stopMoving{false};
    {
        std::vector<std::unique_ptr<cWorkerThread>> workers;
        for (int w = 0; w < 4; ++w)
            workers.push_back(std::make_unique<cWorkerThread>([&timer, w] {
                for (int i = 0; i < 2000; ++i) {
                    // The worker's number shifts the cycle, so at the same step the four workers
                    // make four different calls: at i = 0, worker 0 starts, 1 stops, 2 restarts
                    // and 3 asks whether the timer runs.
                    switch ((i + w) % 4) {
                        case 0: timer.start(); break;
                        case 1: timer.stop(); break;
                        case 2: timer.restart(); break;
                        default: static_cast<void>(timer.isRunning()); break;
                    }
                }
            }));
        // Keeps the 1 ms timer falling due while the workers start and stop it, so that ticks meet
        // those calls.
        cWorkerThread mover([&] {
            while (!stopMoving)
                clock->advance(1ms);
        });
        // The workers are finished first, with the clock still moving. The flag must be set before
        // the block closes, because the mover ends only when it sees it.
        workers.clear();
        stopMoving = true;
    }
    // Which call came last is not known, so the timer may be running or stopped here. start() is
    // right for both, and the timer must still tick and stop normally after the contention.
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    const int before = ticks;
    // A tick still running from the contention sets its next due time from
    // the clock after it, so a single step could be spent on it: step on.
    EXPECT_TRUE(waitUntil([&] {
        clock->advance(1ms);
        return ticks > before;
    }));
    timer.stop();
    EXPECT_FALSE(timer.isRunning());
}

// Shared with the listeners: it outlives the timer, and its use count falls
// back to the test's own when the tick has released its copies of them.
struct sTickWitness {
    // Guards the two plain flags. A listener that waits on the condition variable gives the lock
    // up meanwhile, so the test can take it.
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    // Counts calls of a second listener, which must not be reached once the timer has been
    // destroyed during the first.
    std::atomic<int> laterListenerCalls{0};
};

TEST_F(cThreadedTimerTest, ListenerDestroyingItsTimerEndsTheTick) {
    auto witness = std::make_shared<sTickWitness>();
    // The listener shares ownership of the holder and so can destroy the timer from the timer's
    // own thread. Timer and listener thereby keep each other alive until the reset breaks the
    // circle.
    auto timer = std::make_shared<std::unique_ptr<cTimer>>(
        std::make_unique<cTimer>(TimerMode::Repeating, 100, true, "doomed"));
    (*timer)->tickEvent.addHandler([witness, timer](cTimer&) {
        // The destruction runs on the thread whose tick it interrupts, so it cannot wait for that
        // tick to end. The listener still uses what it captured afterwards, which means the
        // running tick has to keep the listener alive without the timer.
        timer->reset();
        std::lock_guard held(witness->lock);
        witness->entered = true;
    });
    (*timer)->tickEvent.addHandler([witness](cTimer&) { ++witness->laterListenerCalls; });
    (*timer)->start();
    clock->advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return witness.use_count() == 1; }));
    // Under the listener's lock: the count alone does not order its write.
    std::lock_guard held(witness->lock);
    EXPECT_TRUE(witness->entered);
    EXPECT_EQ(witness->laterListenerCalls, 0);
}

TEST_F(cThreadedTimerTest, ListenerMayStillUseItsTimerWhileAnotherThreadDestroysIt) {
    auto witness = std::make_shared<sTickWitness>();
    auto timer = std::make_unique<cTimer>(TimerMode::Repeating, 100, true, "busy");
    timer->tickEvent.addHandler([witness](cTimer& ticked) {
        {
            std::lock_guard held(witness->lock);
            witness->entered = true;
        }
        witness->changed.notify_all();
        // The destruction stops the timer, then waits for this tick to end.
        EXPECT_TRUE(waitUntil([&] { return !ticked.isRunning(); }));
        // Stops a timer that is already stopped and being destroyed by another thread; the object
        // must stay usable until this listener has returned.
        ticked.stop();
    });
    timer->start();
    clock->advance(100ms);
    {
        // The destruction below must start while the listener is inside its tick, so the test
        // first waits for the flag, with a time limit in case the tick never comes.
        std::unique_lock held(witness->lock);
        ASSERT_TRUE(witness->changed.wait_for(held, lumivorTesting::kMainLoopGuard, [&] { return witness->entered; }));
    }
    // Blocks until the listener has returned. The listener in turn waits to see the timer stopped,
    // so the destruction has to stop the timer before it waits, or neither would get on.
    timer.reset();
    EXPECT_TRUE(waitUntil([&] { return witness.use_count() == 1; }));
}

TEST_F(cThreadedTimerTest, DestroyedDuringLongTickOnAnotherThreadLeavesThatThreadBehind) {
    lumivorTesting::cScopedEventLog log;
    auto witness = std::make_shared<sTickWitness>();
    auto timer = std::make_unique<cTimer>(TimerMode::OneShot, 100, true, "stuck");
    timer->tickEvent.addHandler([witness](cTimer&) {
        // Holds the tick until the test releases it or the guard time runs out. The wait gives up
        // the lock, which lets the test see the first flag and set the second.
        std::unique_lock held(witness->lock);
        witness->entered = true;
        witness->changed.notify_all();
        witness->changed.wait_for(held, lumivorTesting::kMainLoopGuard, [&] { return witness->released; });
    });
    timer->tickEvent.addHandler([witness](cTimer&) { ++witness->laterListenerCalls; });
    timer->start();
    clock->advance(100ms);
    {
        std::unique_lock held(witness->lock);
        ASSERT_TRUE(witness->changed.wait_for(held, lumivorTesting::kMainLoopGuard, [&] { return witness->entered; }));
    }

    std::atomic<bool> destroyed{false};
    {
        // Read before the destroyer starts, so that neither of its two readings of the clock is
        // missed.
        const std::uint64_t before = clock->readings();
        // The destruction gets a thread of its own because it blocks until the clock moves, and it
        // is the test that moves the clock.
        cWorkerThread destroyer([&] {
            timer.reset();
            destroyed = true;
        });
        // The timer thread is held in its tick, so only the destruction reads
        // the clock now: once for its deadline, once before each wait.
        ASSERT_TRUE(waitUntil([&] { return clock->readings() >= before + 2; }));
        // The destruction waits 1000 ms for the tick: after 999 it is still waiting and nothing is
        // logged, and the next millisecond makes it give up and leave the thread behind.
        clock->advanceSeen(999ms);
        EXPECT_FALSE(destroyed);
        EXPECT_TRUE(log.entries().empty());
        clock->advance(1ms);
        EXPECT_TRUE(waitUntil([&] { return destroyed.load(); }));
    }
    const auto entries = log.entries();
    // Giving up is reported once, as a warning that names the timer, so that the thread left
    // behind can be traced.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, host::EventLogLevel::Warning);
    EXPECT_NE(entries[0].text.find("\"stuck\""), std::string::npos) << entries[0].text;

    {
        // Lets the abandoned tick end. The test then waits until that thread has dropped its
        // shares of the witness, and checks that it did not go on to the second listener of a
        // timer that no longer exists.
        std::lock_guard held(witness->lock);
        witness->released = true;
    }
    witness->changed.notify_all();
    ASSERT_TRUE(waitUntil([&] { return witness.use_count() == 1; }));
    EXPECT_EQ(witness->laterListenerCalls, 0);
}

}  // namespace
