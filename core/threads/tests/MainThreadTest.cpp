/*
 * Checks how the main thread's id is claimed and kept, first on records local to each test and
 * then through the free functions. Other threads hand back their answers through a future or
 * through variables read after join, so the expectations themselves are checked on the test's own
 * thread.
 */
#include "core/threads/MainThread.h"

#include "core/threads/detail/cMainThreadRecord.h"
#include "core/threads/tests/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using zemCore::detail::cMainThreadRecord;

namespace {

bool askOnAnotherThread(cMainThreadRecord& record) {
    bool answer = false;
    // The join orders the thread's write before the read below, so a plain bool is enough.
    std::thread([&] { answer = record.isCurrent(); }).join();
    return answer;
}

TEST(cMainThreadRecordTest, TheFirstThreadToAskBecomesTheMainThread) {
    cMainThreadRecord record;
    // The first asker stays alive throughout: a finished thread's id may be
    // given to the next thread.
    std::promise<bool> firstAnswer;
    std::promise<void> finish;
    auto finished = finish.get_future();
    std::thread first([&] {
        firstAnswer.set_value(record.isCurrent());
        finished.wait();
    });
    auto answer = firstAnswer.get_future();
    // Waiting for this answer puts the first thread's claim ahead of the two asks below; otherwise
    // the test's own thread could win.
    EXPECT_TRUE(threadsTest::resultOf(answer));
    EXPECT_FALSE(record.isCurrent());
    EXPECT_FALSE(askOnAnotherThread(record));
    finish.set_value();
    first.join();
}

TEST(cMainThreadRecordTest, ARecordedThreadStaysTheMainThread) {
    cMainThreadRecord record;
    record.record();
    EXPECT_TRUE(record.isCurrent());
    EXPECT_FALSE(askOnAnotherThread(record));
    EXPECT_TRUE(record.isCurrent());
}

TEST(cMainThreadRecordTest, OnlyOneOfManyFirstAskersIsTheMainThread) {
    cMainThreadRecord record;
    constexpr int threadCount = 8;
    std::atomic<int> ready = 0;
    std::atomic<int> yes = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&] {
            ++ready;
            // Holds each thread until all 8 have started, so that their calls fall close together
            // and compete for the empty record.
            while (ready < threadCount)
                std::this_thread::yield();
            if (record.isCurrent())
                ++yes;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(yes, 1);
}

TEST(MainThreadTest, TheProcessEntrysThreadIsTheMainThread) {
    zemCore::recordMainThread();
    EXPECT_TRUE(zemCore::isMainThread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = zemCore::isMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

}  // namespace
