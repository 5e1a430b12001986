#include "core/threads/cConditionalMutex.h"

#include "core/threads/tests/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <vector>

using threadsTest::resultOf;
using zemCore::cConditionalMutex;

namespace {

// Shared state guarded by the conditional mutex itself; a waiter reports
// the stage it saw on waking, so a waiter woken too early shows an old one.
struct cStages {
    cConditionalMutex mutex;
    int stage = 0;

    // started is kept by the caller until the waiter's result is in.
    std::future<int> waiter(int wanted, std::promise<void>& started) {
        return std::async(std::launch::async, [this, wanted, &started] {
            started.set_value();
            EXPECT_TRUE(mutex.waitFor(wanted));
            const int seen = stage;
            mutex.unlock();
            return seen;
        });
    }

    void advance(int value) {
        EXPECT_TRUE(mutex.lock());
        stage = value;
        mutex.setValueAndUnlock(value);
    }
};

}  // namespace

TEST(cConditionalMutexTest, OnlyTheWaiterOfTheStoredValueWakes) {
    cStages stages;
    std::promise<void> started[3];
    auto one = stages.waiter(1, started[0]);
    auto two = stages.waiter(2, started[1]);
    auto alsoOne = stages.waiter(1, started[2]);
    for (auto& each : started) {
        auto running = each.get_future();
        resultOf(running);
    }

    stages.advance(1);
    EXPECT_EQ(resultOf(one), 1);
    EXPECT_EQ(resultOf(alsoOne), 1);
    // The waiter for 2 slept through the value 1 and the unlocks after it.
    stages.advance(3);
    stages.advance(2);
    EXPECT_EQ(resultOf(two), 2);
}

TEST(cConditionalMutexTest, WaitingForTheCurrentValueReturnsHoldingTheLock) {
    cStages stages;
    EXPECT_TRUE(stages.mutex.waitFor(0));  // the value starts at 0
    stages.mutex.setValueAndUnlock(4);
    EXPECT_TRUE(stages.mutex.waitFor(4));
    auto other = std::async(std::launch::async, [&] {
        stages.mutex.lock();
        const int seen = stages.stage;
        stages.mutex.unlock();
        return seen;
    });
    stages.stage = 9;  // still ours: the other thread waits for the unlock
    stages.mutex.unlock();
    EXPECT_EQ(resultOf(other), 9);
}

TEST(cConditionalMutexTest, UnlockWithoutWaitersReturnsAtOnce) {
    cConditionalMutex mutex;
    for (int value : {1, 2, 2}) {
        EXPECT_TRUE(mutex.lock());
        mutex.unlock();
        EXPECT_TRUE(mutex.lock());
        mutex.setValueAndUnlock(value);
        EXPECT_TRUE(mutex.waitFor(value));
        mutex.unlock();
    }
}

TEST(cConditionalMutexTest, ParkedWorkersTakeQueuedJobsOneEach) {
    // The thread pool's use: value 1 while jobs are queued, 0 when none.
    cConditionalMutex mutex;
    std::vector<int> queue;  // guarded by mutex
    constexpr int workers = 4;
    std::vector<std::future<int>> taken;
    for (int i = 0; i < workers; ++i) {
        taken.push_back(std::async(std::launch::async, [&] {
            mutex.waitFor(1);
            const int job = queue.back();
            queue.pop_back();
            mutex.setValueAndUnlock(queue.empty() ? 0 : 1);
            return job;
        }));
    }
    for (int job = 1; job <= workers; ++job) {
        mutex.lock();
        queue.push_back(job);
        mutex.setValueAndUnlock(1);
    }
    int sum = 0;
    for (auto& worker : taken) sum += resultOf(worker);
    EXPECT_EQ(sum, 1 + 2 + 3 + 4);
    EXPECT_TRUE(mutex.waitFor(0));
    EXPECT_TRUE(queue.empty());
    mutex.unlock();
}
