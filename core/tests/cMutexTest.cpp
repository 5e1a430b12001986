/*
 * Checks that the mutex is recursive for the thread that holds it, shuts out other threads until
 * the last unlock, and refuses timed access with an exception. Since the holder can always lock
 * again, whether the mutex is free has to be tested from a second thread. Results from such
 * threads are fetched with a time limit, so a deadlock ends the run instead of hanging it.
 */
#include "core/cMutex.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

using zemCore::cMutex;

namespace {

// Only a guard against a hang: no test depends on how long anything takes.
template <typename T>
T resultOf(std::future<T>& future) {
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "a thread is stuck";
        std::abort();  // a stuck thread cannot be joined
    }
    return future.get();
}

// Tries the lock on a new thread and releases it there if it was obtained, so the mutex is left as
// it was found.
bool tryLockElsewhere(cMutex& mutex) {
    auto attempt = std::async(std::launch::async, [&mutex] {
        const bool locked = mutex.tryLock();
        if (locked) mutex.unlock();
        return locked;
    });
    return resultOf(attempt);
}

}  // namespace

TEST(cMutexTest, IsRecursiveForItsHolderOnly) {
    cMutex mutex;
    EXPECT_TRUE(tryLockElsewhere(mutex));
    EXPECT_TRUE(mutex.lock());
    EXPECT_TRUE(mutex.lock());
    // A successful tryLock counts as one more level. With the two locks above that makes three, so
    // the third unlock is the one that frees the mutex.
    EXPECT_TRUE(mutex.tryLock());  // the holder again
    EXPECT_FALSE(tryLockElsewhere(mutex));
    mutex.unlock();
    mutex.unlock();
    EXPECT_FALSE(tryLockElsewhere(mutex));  // still held once
    mutex.unlock();
    EXPECT_TRUE(tryLockElsewhere(mutex));
}

TEST(cMutexTest, LockWaitsForTheHolder) {
    cMutex mutex;
    int stage = 0;  // guarded by mutex
    zemCore::lockMutex(mutex);
    auto other = std::async(std::launch::async, [&] {
        zemCore::lockMutex(mutex);
        const int seen = stage;
        zemCore::unlockMutex(mutex);
        return seen;
    });
    // Written while the mutex is held. Whether the other thread has started yet or not, it can
    // read stage only after the unlock below, so it sees 1.
    stage = 1;
    zemCore::unlockMutex(mutex);
    EXPECT_EQ(resultOf(other), 1);
}

TEST(cMutexTest, TimedAccessIsNotAvailable) {
    cMutex mutex;
    zemCore::cMutexBase& base = mutex;
    try {
        base.accessCriticalSection(100);
        ADD_FAILURE() << "nothing thrown";
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(e.message.toStdString(), "Method 'cMutex::accessCriticalSection( int timeout )' not implemented.");
    }
    // The refused call must not leave the mutex locked.
    EXPECT_TRUE(tryLockElsewhere(mutex));
}
