/*
 * Checks how a job is split into numbered partitions: prepare comes first, partition 0 runs on the
 * thread that called run, the others run on named workers, and finish follows unless a partition
 * failed. The tests work through one recording subclass whose hooks inject failures or a
 * cancellation. A failure is expected to stay with the object and to come out of a later run as
 * well, while a cancellation ends with the run it hit.
 */
#include "core/threads/cPartitionedRunnable.h"

#include "core/threads/cThread.h"

#include "testing/StringTestSupport.h"
#include "testing/MainLoopTestSupport.h"

#include "host/process/threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using zemCore::cExceptionBase;
using zemCore::cPartitionedRunnable;
using zemCore::cString;
using namespace lumivorTesting;

namespace {

// Records what each partition did: how often it ran, on which thread and
// under which name; a partition may be told to fail.
class cRecordingRunnable : public cPartitionedRunnable {
public:
    cRecordingRunnable(std::uint32_t count, const cString& name) : cPartitionedRunnable(count, name) {}

    // Either hook may be left empty. This one is called on whichever thread runs the partition, so
    // with several partitions whatever it captures must bear concurrent use.
    std::function<void(std::uint8_t)> onPartition;
    std::function<void()> onPrepare;

    // One slot for each value the 8-bit partition index can take, so no index falls outside.
    std::array<std::atomic<int>, 256> runs{};
    int prepared = 0;
    int finished = 0;

    // Guards the two vectors below. Partitions append to them concurrently, so the order of
    // entries can differ from run to run.
    std::mutex lock;
    std::vector<std::thread::id> threads;
    std::vector<std::string> names;

protected:
    void prepare() override {
        ++prepared;
        if (onPrepare)
            onPrepare();
    }
    void runPartition(std::uint8_t partition) override {
        // Counted before the hook is called, so a partition whose hook throws still shows as run.
        ++runs[partition];
        {
            std::lock_guard held(lock);
            threads.push_back(std::this_thread::get_id());
            names.push_back(host::threadName(host::currentThreadId()));
        }
        // Called with the lock released, so a slow hook does not hold up what the other partitions
        // record.
        if (onPartition)
            onPartition(partition);
    }
    void finish() override { ++finished; }
};

TEST(cPartitionedRunnableTest, CountsThatAreZeroIn8BitsAreRefused) {
    // 256 is 0x100 and 512 is 0x200, so cut to 8 bits both leave 0, just like 0 itself.
    for (std::uint32_t count : {0u, 256u, 512u}) {
        SCOPED_TRACE(count);
        try {
            cRecordingRunnable runnable(count, "job");
            ADD_FAILURE() << "the count was taken";
        } catch (const cExceptionBase& failure) {
            EXPECT_EQ(failure.message, "cPartitionedRunnable must be constructed with at least 1 thread.");
        }
    }
}

TEST(cPartitionedRunnableTest, OnePartitionRunsOnTheCallingThread) {
    cRecordingRunnable runnable(257, "job");  // 1 in 8 bits
    runnable.run();
    EXPECT_EQ(runnable.runs[0], 1);
    // A single entry with the caller's id shows both that just one partition ran and that no other
    // thread was used for it.
    EXPECT_EQ(runnable.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(runnable.prepared, 1);
    EXPECT_EQ(runnable.finished, 1);
}

TEST(cPartitionedRunnableTest, OnePartitionsFailureLeavesRunAtOnce) {
    cRecordingRunnable runnable(1, "job");
    runnable.onPartition = [](std::uint8_t) { throw cExceptionBase(cString("bad slice")); };
    EXPECT_THROW(runnable.run(), cExceptionBase);
    EXPECT_EQ(runnable.finished, 0);
}

TEST(cPartitionedRunnableTest, EveryPartitionRunsOnceOnItsNamedThreadPerRun) {
    const std::string caller = host::threadName(host::currentThreadId());
    cRecordingRunnable runnable(3, "job");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        runnable.run();
        // The counts add up over the rounds, so after round 2 each must read 2; a partition
        // skipped or run twice in either round would show.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(runnable.runs[i], round);
        EXPECT_EQ(runnable.finished, round);
    }
    std::vector<std::string> names = runnable.names;
    // Both lists are sorted because the partitions append in no fixed order. Two rounds of three
    // partitions give six names, each thread's twice.
    std::sort(names.begin(), names.end());
    // The first partition runs on the caller's thread.
    std::vector<std::string> expected{caller, caller, "job[1]", "job[1]", "job[2]", "job[2]"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(std::count(runnable.threads.begin(), runnable.threads.end(), std::this_thread::get_id()), 2);
}

TEST(cPartitionedRunnableTest, FirstFailureIsThrownByThisAndEveryLaterRun) {
    cRecordingRunnable runnable(3, "job");
    // Two partitions fail with different types while partition 2 succeeds. Either failure must
    // reach the caller as a cExceptionBase with its text kept, the std::runtime_error included.
    runnable.onPartition = [](std::uint8_t partition) {
        if (partition == 0)
            throw cExceptionBase(cString("first slice failed"));
        if (partition == 1)
            throw std::runtime_error("second slice failed");
    };
    std::string thrown;
    try {
        runnable.run();
        ADD_FAILURE() << "the failures were not thrown";
    } catch (const cExceptionBase& failure) {
        thrown = failure.message.toStdString();
    }
    // Whichever partition stored its failure first, that one stays.
    EXPECT_TRUE(thrown == "first slice failed" || thrown == "second slice failed") << thrown;
    EXPECT_EQ(runnable.finished, 0);

    // This run fails in another partition and with a bare string literal, so if the earlier
    // failure had been replaced, the message compared below would differ.
    runnable.onPartition = [](std::uint8_t partition) {
        if (partition == 2)
            throw "Duplicate identifier not allowed";
    };
    try {
        runnable.run();
        ADD_FAILURE() << "the stored failure was not thrown again";
    } catch (const cExceptionBase& failure) {
        EXPECT_EQ(failure.message, thrown);
    }
    EXPECT_EQ(runnable.finished, 0);
}

TEST(cPartitionedRunnableTest, CancellingBeforeTheWorkersStartSkipsThemButFinishes) {
    cRecordingRunnable runnable(4, "job");
    // As if another thread cancelled between the start of run and the wake-up.
    runnable.onPrepare = [&] { runnable.setCancelled(true); };
    // Returns normally: a cancellation is not reported as a failure, and finish is still called.
    runnable.run();
    EXPECT_EQ(runnable.finished, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(runnable.runs[i], 0);

    // Nothing here sets the flag back, so this run shows that a cancellation does not carry over:
    // each partition runs once and finished goes from 1 to 2.
    runnable.onPrepare = nullptr;
    runnable.run();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(runnable.runs[i], 1);
    EXPECT_EQ(runnable.finished, 2);
}

TEST(cPartitionedRunnableTest, NeverRunWorkersEndWithoutRunningAPartition) {
    std::atomic<int> calls = 0;
    std::optional<cRecordingRunnable> runnable(std::in_place, 8, "idle");
    runnable->onPartition = [&](std::uint8_t) { ++calls; };
    // Destroys the object before the count is read, so a worker that ran its partition on being
    // told to end would show in calls.
    runnable.reset();
    EXPECT_EQ(calls, 0);
}

TEST(cPartitionedRunnableTest, RunByAThreadDeliversItsFailure) {
    auto runnable = std::make_shared<cRecordingRunnable>(2, "job");
    // Partition 1 is not the one that runs on the thread calling run, so its failure has to pass
    // from a worker to that thread and from there to the listener.
    runnable->onPartition = [](std::uint8_t partition) {
        if (partition == 1)
            throw cExceptionBase(cString("slice 1 failed"));
    };
    zemCore::cThread thread(runnable, false, "partitions");
    std::promise<std::pair<zemCore::ExitStatus, std::string>> completion;
    // Added before start, since the event may fire as soon as the thread runs. The text is copied
    // out because the exception is passed by reference.
    thread.completionEvent.addListener(1, [&](zemCore::ExitStatus status, cExceptionBase& exception) {
        completion.set_value({status, exception.message.toStdString()});
    });
    thread.start();
    auto heard = completion.get_future();
    // A timeout leaves the test here, as get would otherwise block until the event came.
    ASSERT_EQ(heard.wait_for(kMainLoopGuard), std::future_status::ready);
    EXPECT_EQ(heard.get(), std::make_pair(zemCore::ExitStatus{2}, std::string("slice 1 failed")));
    thread.join();
}

}  // namespace
