#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zemCore {

// The interface of a lock with an integer value that threads wait for.
class cConditionalMutexBase {
public:
    virtual bool lock() = 0;
    virtual bool waitFor(int wanted) = 0;
    virtual void unlock() = 0;
    virtual void setValueAndUnlock(int value) = 0;
    virtual ~cConditionalMutexBase() = default;
};

// A lock holding an integer value (0 at first) on which threads wait until it
// equals the number they want; the thread pool parks its workers on one. The
// value is read and written only by the holder of the lock. Not recursive;
// lock and unlock may be separate calls.
//
// Every unlock wakes every waiter, and each waiter present at that unlock
// tests the value before any other thread can take the lock: a value set by
// setValueAndUnlock is seen by every thread waiting for it, not only by the
// first to run. Waiters never give up.
class cConditionalMutex : public cConditionalMutexBase {
public:
    cConditionalMutex() = default;
    cConditionalMutex(const cConditionalMutex&) = delete;
    cConditionalMutex& operator=(const cConditionalMutex&) = delete;
    ~cConditionalMutex() override = default;

    // Waits as long as needed; always true.
    bool lock() override;
    // Returns true, holding the lock, once the value equals wanted (at once
    // when it already does). The caller must not hold the lock.
    bool waitFor(int wanted) override;
    // Wakes all waiters and releases the lock, which the caller holds.
    void unlock() override;
    // Stores the value, wakes all waiters and releases the lock, which the
    // caller holds.
    void setValueAndUnlock(int value) override;

private:
    // Under mState: the caller may take the lock now.
    bool isFree() const { return !mLocked && mWoken == 0; }
    void releaseAndWake(std::unique_lock<std::mutex>& state);

    std::mutex mState;  // guards every field below
    std::condition_variable mChanged;
    bool mLocked = false;
    std::int32_t mValue = 0;
    // Threads inside waitFor that sleep until the next unlock.
    std::int32_t mWaiters = 0;
    // Threads woken by an unlock that have not tested the value again yet;
    // the lock is theirs before anybody else's.
    std::int32_t mWoken = 0;
    // Counts the unlocks that woke waiters.
    std::uint64_t mWakeRound = 0;
};

}  // namespace zemCore
