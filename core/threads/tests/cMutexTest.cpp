/*
 * Checks that the mutex counts its holder's locks, keeps other threads out until the last unlock
 * and refuses a timed wait. The contending is done on a second thread, since the holder itself
 * would get in again, and that thread's result comes back through resultOf, which aborts instead
 * of hanging.
 */
#include "core/threads/cMutex.h"

#include "core/cExceptionBase.h"
#include "core/threads/tests/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

using threadsTest::resultOf;
using zemCore::cMutex;

namespace {

bool tryLockElsewhere(cMutex& mutex) {
    auto attempt = std::async(std::launch::async, [&mutex] {
        const bool locked = mutex.tryLock();
        // A successful attempt is undone on the thread that made it, so the probe leaves the mutex
        // as it found it.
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
    EXPECT_TRUE(mutex.tryLock());  // the holder again
    EXPECT_FALSE(tryLockElsewhere(mutex));
    // The tryLock above counts as a hold too: three were taken, and these two unlocks leave one.
    mutex.unlock();
    mutex.unlock();
    EXPECT_FALSE(tryLockElsewhere(mutex));  // still held once
    mutex.unlock();
    EXPECT_TRUE(tryLockElsewhere(mutex));
}

TEST(cMutexTest, LockWaitsForTheHolder) {
    cMutex mutex;
    std::atomic<bool> entered{false};
    std::promise<void> trying;
    zemCore::lockMutex(mutex);
    auto other = std::async(std::launch::async, [&] {
        // Signalled before locking: after it, the signal could not come while the test's thread
        // holds the mutex and waits for it.
        trying.set_value();
        zemCore::lockMutex(mutex);
        entered = true;
        zemCore::unlockMutex(mutex);
    });
    auto atTheLock = trying.get_future();
    resultOf(atTheLock);
    // The other thread is at the lock: a lock that let it through would show
    // within this wait, while a real one keeps it out however long it lasts.
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_FALSE(entered);
    zemCore::unlockMutex(mutex);
    resultOf(other);
    EXPECT_TRUE(entered);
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
    // The refused call must not have left the mutex held.
    EXPECT_TRUE(tryLockElsewhere(mutex));
}
