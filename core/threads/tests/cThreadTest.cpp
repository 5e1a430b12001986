/*
 * Checks how a thread wrapper runs a function, reports how it ended and lets go of it, from
 * construction to destruction. The tests wrap a lambda in a shared runnable, hand it to a cThread
 * with a flag for completion on the main thread and a name, and attach listeners before start.
 * Results come back from the worker through promises, captured variables or the event log.
 * Blocking waits on futures are limited by kMainLoopGuard, so a broken case fails instead of
 * hanging. Where completion belongs to the main thread, the test has to pump the main loop itself.
 */
#include "core/threads/cThread.h"

#include "core/threads/MainThread.h"
#include "core/cExceptionBase.h"

#include "testing/StringTestSupport.h"
#include "testing/MainLoopTestSupport.h"

#include "host/process/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

using zemCore::cConcreteRunnable;
using zemCore::cExceptionBase;
using zemCore::cRunnable;
using zemCore::cString;
using zemCore::cThread;
using zemCore::ExitStatus;
using zemCore::ThreadState;
using namespace lumivorTesting;

namespace {

using Body = std::function<void(std::shared_ptr<cRunnable>)>;

// The runnable must be owned by a shared_ptr, because run hands the function a shared pointer to
// the runnable itself.
std::shared_ptr<cConcreteRunnable> runnableOf(Body body) {
    return std::make_shared<cConcreteRunnable>(std::move(body));
}

// One completion as a listener heard it.
struct sCompletion {
    ExitStatus status = 0;
    std::string message;
    bool onMainThread = false;
};

// Collects the completion of one thread, from whichever thread delivers it.
class cCompletionProbe {
public:
    void listenTo(cThread& thread) {
        // The listener captures this, so the probe has to live until the completion is delivered.
        // A promise takes one value: a second completion would make set_value throw
        // std::future_error.
        thread.completionEvent.addListener(1, [this](ExitStatus status, cExceptionBase& exception) {
            mCompletion.set_value({status, exception.message.toStdString(), zemCore::isMainThread()});
        });
    }
    std::future<sCompletion> future() { return mCompletion.get_future(); }

private:
    std::promise<sCompletion> mCompletion;
};

// A gate a runnable waits at until the test opens it.
class cGate {
public:
    void open() { mOpened.set_value(); }
    // Gives up after kMainLoopGuard even if nobody opens the gate, so a failing test cannot block
    // the worker for good.
    void wait() { mShared.wait_for(kMainLoopGuard); }

private:
    std::promise<void> mOpened;
    // Initialised from mOpened and therefore declared after it: members are built in declaration
    // order.
    std::shared_future<void> mShared = mOpened.get_future().share();
};

// One way for run to end and what the listener must then hear; message is the text of the
// exception passed to it, empty when run did not fail.
struct sEndCase {
    const char* name;
    Body body;
    ExitStatus status;
    const char* message;
};

void PrintTo(const sEndCase& endCase, std::ostream* out) {
    *out << endCase.name;
}

class cThreadEndTest : public testing::TestWithParam<sEndCase> {};

TEST_P(cThreadEndTest, CompletionCarriesTheOutcome) {
    auto runnable = runnableOf(GetParam().body);
    // The name matters: the EmptyMessage case expects "worker" in the text that replaces a missing
    // message.
    std::optional<cThread> thread(std::in_place, runnable, false, "worker");
    cCompletionProbe probe;
    probe.listenTo(*thread);
    auto completion = probe.future();
    thread->start();
    ASSERT_EQ(completion.wait_for(kMainLoopGuard), std::future_status::ready);
    const sCompletion heard = completion.get();
    EXPECT_EQ(heard.status, GetParam().status);
    EXPECT_EQ(heard.message, GetParam().message);
    EXPECT_FALSE(heard.onMainThread);
    // The completion is delivered from the worker, so hearing it does not yet prove that the
    // thread has stopped; the state is read after this wait.
    ASSERT_TRUE(thread->waitUntilStopped(static_cast<std::int32_t>(kMainLoopGuard.count())));
    EXPECT_EQ(thread->state(), ThreadState::Finished);
    // However run ended, the runnable no longer points at its thread.
    EXPECT_EQ(runnable->thread(), nullptr);
    thread->join();
}

// A status set by the runnable passes through and an unset one reads 0, while anything thrown out
// of run gives 2, whatever its type.
INSTANTIATE_TEST_SUITE_P(
    Ends, cThreadEndTest,
    testing::Values(
        sEndCase{"Success", [](auto self) { self->setExitStatus(1); }, 1, ""},
        sEndCase{"StatusUnset", [](auto) {}, 0, ""},
        sEndCase{"CoreException", [](auto) { throw cExceptionBase(cString("no disk")); }, 2, "no disk"},
        sEndCase{"StandardException", [](auto) { throw std::runtime_error("bad input"); }, 2, "bad input"},
        sEndCase{"DuplicateListener",
                 [](auto self) {
                     self->cancelledEvent.addListener(9, [](bool) {});
                     self->cancelledEvent.addListener(9, [](bool) {});
                 },
                 2, "Duplicate identifier not allowed"},
        sEndCase{"UnknownType", [](auto) { throw 42; }, 2, "An exception of an unknown type was thrown."},
        sEndCase{"EmptyMessage", [](auto) { throw cExceptionBase(cString()); }, 2,
                 "The runnable of thread \"worker\" failed without a message."}),
    [](const testing::TestParamInfo<sEndCase>& info) { return std::string(info.param.name); });

TEST(cThreadTest, NullRunnableIsRefused) {
    try {
        cThread thread(nullptr, false, cString());
        ADD_FAILURE() << "a null runnable was taken";
    } catch (const cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "Runnable must not be null.");
    }
}

// Without start there is no run to wait for, so even the unlimited wait of -1 answers true. The
// runnable points at its thread from construction on, and destruction clears that pointer without
// firing completionEvent.
TEST(cThreadTest, NeverStartedThreadEndsAtOnceWithoutCompletion) {
    auto runnable = runnableOf([](auto) {});
    bool completed = false;
    {
        cThread thread(runnable, false, cString());
        EXPECT_EQ(runnable->thread(), &thread);
        thread.completionEvent.addListener(1, [&](ExitStatus, cExceptionBase&) { completed = true; });
        EXPECT_EQ(thread.state(), ThreadState::Created);
        EXPECT_TRUE(thread.waitUntilStopped(-1));
        EXPECT_TRUE(thread.waitUntilStopped(0));
    }
    EXPECT_FALSE(completed);
    EXPECT_EQ(runnable->thread(), nullptr);
}

// The second start may come while the first run is still going on, the third comes after the
// thread has stopped; neither may run the function again.
TEST(cThreadTest, StartingTwiceRunsOnce) {
    std::atomic<int> runs = 0;
    cThread thread(runnableOf([&](auto) { ++runs; }), false, cString());
    thread.start();
    thread.start();
    ASSERT_TRUE(thread.waitUntilStopped(static_cast<std::int32_t>(kMainLoopGuard.count())));
    thread.start();
    thread.join();
    EXPECT_EQ(runs, 1);
}

TEST(cThreadTest, WaitWithoutTimeLooksOnceWhileRunning) {
    cGate gate;
    cThread thread(runnableOf([&](auto) { gate.wait(); }), false, cString());
    thread.start();
    // The gate is still closed, so the runnable is not through yet and the answer must be false.
    // Opening it has to come before the wait of -1, which has no time limit.
    EXPECT_FALSE(thread.waitUntilStopped(0));
    gate.open();
    EXPECT_TRUE(thread.waitUntilStopped(-1));
    thread.join();
}

TEST(cThreadTest, DestroyingARunningThreadCancelsItAndDeliversNothing) {
    std::promise<void> running;
    bool completed = false;
    auto runnable = runnableOf([&](std::shared_ptr<cRunnable> self) {
        running.set_value();
        while (!self->isCancelled())
            std::this_thread::yield();
    });
    int cancelledFired = 0;
    runnable->cancelledEvent.addListener(1, [&](bool cancelled) { cancelledFired += cancelled ? 1 : 0; });
    {
        cThread thread(runnable, false, cString());
        thread.completionEvent.addListener(1, [&](ExitStatus, cExceptionBase&) { completed = true; });
        thread.start();
        // Makes sure the function has begun before the scope ends, so that the destructor meets a
        // run in progress.
        ASSERT_EQ(running.get_future().wait_for(kMainLoopGuard), std::future_status::ready);
    }
    EXPECT_FALSE(completed);
    EXPECT_EQ(cancelledFired, 1);
    EXPECT_EQ(runnable->thread(), nullptr);
}

TEST(cThreadTest, RunnableIgnoringCancellationIsLeftRunningWithAWarning) {
    cScopedEventLog log;
    cGate gate;
    std::promise<void> running;
    std::atomic<bool> completed = false;
    auto runnable = runnableOf([&](auto) {
        running.set_value();
        gate.wait();
    });
    // Shows when the last owner lets go: runnable is moved into the thread below, so the test
    // itself keeps no owner that would hold it alive.
    const std::weak_ptr<cConcreteRunnable> watched = runnable;
    {
        cThread thread(std::move(runnable), false, "stubborn");
        // A limit of 0 makes the destructor give up while the gate is still closed; the same
        // number appears as "0 ms" in the warning.
        thread.setStopWaitLimit(std::chrono::milliseconds(0));
        thread.completionEvent.addListener(1, [&](ExitStatus, cExceptionBase&) { completed = true; });
        thread.start();
        ASSERT_EQ(running.get_future().wait_for(kMainLoopGuard), std::future_status::ready);
    }
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, host::EventLogLevel::Warning);
    EXPECT_EQ(entries[0].text,
              "The runnable of thread \"stubborn\" did not stop within 0 ms of being cancelled; the thread was left "
              "running.");
    // The runnable outlives its cThread and must not point at it.
    EXPECT_EQ(watched.lock()->thread(), nullptr);
    // Let it finish: it ends on the state that outlived its cThread, and lets go.
    gate.open();
    // The function refers to gate and running on this stack, so the test must not return before
    // the worker has dropped the runnable.
    EXPECT_TRUE(waitUntil([&] { return watched.expired(); }));
    EXPECT_FALSE(completed);
}

TEST(cThreadTest, CompletionOnTheMainThreadArrivesThroughTheLoop) {
    cThread thread(runnableOf([](auto self) { self->setExitStatus(1); }), true, cString());
    cCompletionProbe probe;
    probe.listenTo(thread);
    auto completion = probe.future();
    thread.start();
    // This thread runs the loop that delivers the completion, so a blocking wait on the future
    // would hold the delivery up. Waiting 0 s only asks whether the value is there.
    ASSERT_TRUE(pumpUntil([&] { return completion.wait_for(0s) == std::future_status::ready; }));
    const sCompletion heard = completion.get();
    EXPECT_TRUE(heard.onMainThread);
    EXPECT_EQ(heard.status, 1);
    EXPECT_EQ(heard.message, "");
    thread.join();
}

struct sUnheardCase {
    const char* name;
    Body body;
    const char* message;
};

void PrintTo(const sUnheardCase& unheard, std::ostream* out) {
    *out << unheard.name;
}

class cUnheardFailureTest : public testing::TestWithParam<sUnheardCase> {};

// Nobody listens to a thread completing on the main thread: its failure, even
// one without a message, ends up thrown on the main thread.
TEST_P(cUnheardFailureTest, IsRethrownOnTheMainThread) {
    cThread thread(runnableOf(GetParam().body), true, "quiet");
    thread.start();
    std::optional<std::string> rethrown;
    try {
        // The condition never holds, so only the rethrown failure can cut the pumping short. If
        // nothing is thrown, rethrown stays without a value and compares unequal to the expected
        // text.
        pumpUntil([] { return false; });
    } catch (const cExceptionBase& failure) {
        rethrown = failure.message.toStdString();
    }
    EXPECT_EQ(rethrown, GetParam().message);
    thread.join();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, cUnheardFailureTest,
    testing::Values(sUnheardCase{"WithMessage", [](auto) { throw cExceptionBase(cString("lost work")); }, "lost work"},
                    sUnheardCase{"WithoutMessage", [](auto) { throw std::runtime_error(""); },
                                 "The runnable of thread \"quiet\" failed without a message."}),
    [](const testing::TestParamInfo<sUnheardCase>& info) { return std::string(info.param.name); });

TEST(cThreadTest, FailingCompletionListenerOnTheWorkerIsLogged) {
    cScopedEventLog log;
    cThread thread(runnableOf([](auto) {}), false, "noisy");
    thread.completionEvent.addListener(1, [](ExitStatus, cExceptionBase&) { throw std::logic_error("listener bug"); });
    thread.start();
    // Waits for the log entry and not for the completion, because the entry is written only after
    // the listener has thrown.
    ASSERT_TRUE(waitUntil([&] { return !log.entries().empty(); }));
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, host::EventLogLevel::Error);
    EXPECT_EQ(entries[0].text, "A completion listener of thread \"noisy\" failed: listener bug");
}

TEST(cThreadTest, ThreadCarriesItsFullName) {
    std::promise<std::string> seen;
    const std::string name = "Slice image generator: axial";
    // The worker asks for its own name from inside run, so the name has to be set before the
    // function is called.
    cThread thread(runnableOf([&](auto) { seen.set_value(host::threadName(host::currentThreadId())); }), false,
                   cString(name));
    thread.start();
    auto future = seen.get_future();
    ASSERT_EQ(future.wait_for(kMainLoopGuard), std::future_status::ready);
    EXPECT_EQ(future.get(), name);
    thread.join();
}

TEST(cConcreteRunnableTest, RunsItsFunctionWithItsOwnPointer) {
    std::shared_ptr<cRunnable> given;
    auto runnable = runnableOf([&](std::shared_ptr<cRunnable> self) { given = self; });
    runnable->run();
    EXPECT_EQ(given, runnable);
    given.reset();
    // A null function becomes an empty Body, and run must not let the std::bad_function_call of
    // calling it escape.
    EXPECT_NO_THROW(runnableOf(nullptr)->run());
}

TEST(cConcreteRunnableTest, RunWithoutOwnerFailsWithBadWeakPointer) {
    bool ran = false;
    // Lives on the stack without a shared_ptr owner, so asking for its own pointer throws before
    // the function is called.
    cConcreteRunnable unowned([&](auto) { ran = true; });
    EXPECT_THROW(unowned.run(), std::bad_weak_ptr);
    EXPECT_FALSE(ran);
}

TEST(cRunnableTest, CancelledEventFiresOnlyOnChange) {
    auto runnable = runnableOf(nullptr);
    std::vector<bool> fired;
    runnable->cancelledEvent.addListener(1, [&](bool cancelled) { fired.push_back(cancelled); });
    // A runnable starts out not cancelled, so of these four calls only the second (false to true)
    // and the fourth (true to false) change anything and fire.
    runnable->setCancelled(false);
    runnable->setCancelled(true);
    runnable->setCancelled(true);
    runnable->setCancelled(false);
    EXPECT_EQ(fired, (std::vector<bool>{true, false}));
    EXPECT_EQ(runnable->exitStatus(), 0);
}

}  // namespace
