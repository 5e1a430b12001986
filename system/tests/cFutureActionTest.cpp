/*
 * Exercises one-shot actions scheduled with performLater and performAfter, driven by a test clock
 * that is advanced by hand. Most tests use main-thread timers, where a due action runs while
 * messages are handled; the last one leaves them off and finds its action on another thread. A
 * weak_ptr to a token owned by an action's closure shows when that action is released, which after
 * a run takes a further scheduling call.
 */
#include "system/cFutureAction.h"

#include "TimerTestSupport.h"

#include "core/threads/MainThread.h"
#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/cNativeApplicationBase.h"
#include "testing/MainLoopTestSupport.h"

#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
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
using zemUtilities::cancelFutureAction;
using zemUtilities::performAfter;
using zemUtilities::performLater;

class cFutureActionTest : public cTimerClockTest {
protected:
    void SetUp() override {
        cTimerClockTest::SetUp();
        useMainThreadTimers();
    }

    // Lets every pending action come due and run. A later performAfter then
    // releases the done ones.
    void runDue() {
        // Ten steps of 10 ms cover the longest delay used here, 50 ms, and give an action
        // scheduled by another action a later step to run in.
        for (int i = 0; i < 10; ++i)
            advanceAndHandle(10ms);
    }
};

TEST_F(cFutureActionTest, ActionsRunOnceOnMainThreadInDueOrderWithIdsCountingUp) {
    std::vector<std::string> ran;
    // The longer delay is scheduled first, so due order and scheduling order differ and the test
    // can tell them apart.
    const auto later = performAfter(50, [&] { ran.push_back("after 50 ms"); });
    const auto soon = performLater([&] {
        ran.push_back("later");
        EXPECT_TRUE(zemCore::isMainThread());
    });
    EXPECT_EQ(soon, later + 1);
    advanceAndHandle(10ms);
    EXPECT_EQ(ran, std::vector<std::string>{"later"});
    advanceAndHandle(40ms);
    runDue();
    EXPECT_EQ(ran, (std::vector<std::string>{"later", "after 50 ms"}));
}

TEST_F(cFutureActionTest, CancelledActionNeverRunsAndOtherIdsChangeNothing) {
    int cancelledRuns = 0;
    int keptRuns = 0;
    const auto done = performLater([] {});
    runDue();
    const auto cancelled = performAfter(20, [&] { ++cancelledRuns; });
    const auto kept = performAfter(20, [&] { ++keptRuns; });
    cancelFutureAction(cancelled);
    // One id belongs to an action that has already run, the other lies far past the last id handed
    // out. Neither may disturb the action still pending.
    cancelFutureAction(done);
    cancelFutureAction(kept + 1000);
    runDue();
    EXPECT_EQ(cancelledRuns, 0);
    EXPECT_EQ(keptRuns, 1);
}

TEST_F(cFutureActionTest, ActionSchedulingAnotherStaysUntilItHasRunThenIsReleased) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watched = token;
    bool innerRan = false;
    // Moving the token in makes the closure its only owner, so watched expires exactly when the
    // action's closure is destroyed.
    performLater([token = std::move(token), &innerRan] {
        // Releases the done actions, but not this one: it has not finished.
        performLater([&innerRan] { innerRan = true; });
        ++*token;
    });
    runDue();
    EXPECT_TRUE(innerRan);
    ASSERT_FALSE(watched.expired()) << "released only by the next performAfter";
    EXPECT_EQ(*watched.lock(), 1);
    performLater([] {});
    EXPECT_TRUE(watched.expired());
}

TEST_F(cFutureActionTest, ActionStartedOffMainThreadThrowsAndIsNotKept) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watched = token;
    std::optional<cString> failure;
    {
        cWorkerThread worker([&] {
            try {
                performLater([token = std::move(token)] { ++*token; });
            } catch (const cExceptionBase& caught) {
                failure = caught.message;
            }
        });
    }
    EXPECT_EQ(failure, std::optional<cString>(cString("Standard cTimer cannot be started outside of main thread.")));
    // The closure owned the token, so expiry shows that the failed start left no stored action
    // behind.
    EXPECT_TRUE(watched.expired());
}

// Only the first stored exception of a process counts, so this runs in a
// process of its own.
TEST_F(cFutureActionTest, ActionWhoseFunctionThrewIsReleased) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process reports through its exit code: 0 only if the exception was announced,
    // stored with its message, and the action released.
    EXPECT_EXIT(
        {
            auto token = std::make_shared<int>(0);
            std::weak_ptr<int> watched = token;
            performLater([token = std::move(token)] { throw std::runtime_error("action failed"); });
            clock->advance(10ms);
            bool announced = false;
            host::MSG message;
            while (host::peekMessage(message, host::PM_REMOVE)) {
                // The announcement is a message without a window, so it is recognised here; the
                // others are dispatched, which lets the timer run the action.
                if (message.hwnd == nullptr && message.message == zemCore::lastExceptionMessage)
                    announced = true;
                else
                    host::dispatchMessage(message);
            }
            performLater([] {});
            const auto stored = zemCore::cApplication::getLastException();
            const bool passed = announced && watched.expired() && stored && stored->message == "action failed";
            std::_Exit(passed ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(cTimerClockTest, WithoutUserInterfaceActionsRunOnTimerThreads) {
    std::atomic<bool> ran{false};
    std::thread::id runner;
    performLater([&] {
        // The id is written before the atomic flag is set, so the test thread can read it without
        // a race once it has seen the flag.
        runner = std::this_thread::get_id();
        ran = true;
    });
    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return ran.load(); }));
    EXPECT_NE(runner, std::this_thread::get_id());
}

}  // namespace
