/*
 * Implements a lock whose waiters sleep until an unlock starts a new wake round, then test the
 * value one at a time. While mWoken is above 0, isFree keeps lock() and new waitFor calls out.
 */
#include "core/threads/cConditionalMutex.h"

namespace zemCore {

bool cConditionalMutex::lock() {
    std::unique_lock state(mState);
    mChanged.wait(state, [this] { return isFree(); });
    mLocked = true;
    return true;
}

bool cConditionalMutex::waitFor(int wanted) {
    std::unique_lock state(mState);
    mChanged.wait(state, [this] { return isFree(); });
    mLocked = true;
    while (mValue != wanted) {
        // Sleep without waking anybody: nothing changed for the others.
        ++mWaiters;
        const std::uint64_t round = mWakeRound;
        mLocked = false;
        // The lock is free again, so threads blocked in lock() or already woken must recheck; the
        // round stays the same.
        mChanged.notify_all();
        mChanged.wait(state, [this, round] { return mWakeRound != round && !mLocked; });
        --mWoken;
        mLocked = true;
    }
    return true;
}

void cConditionalMutex::unlock() {
    std::unique_lock state(mState);
    releaseAndWake(state);
}

void cConditionalMutex::setValueAndUnlock(int value) {
    std::unique_lock state(mState);
    mValue = value;
    releaseAndWake(state);
}

void cConditionalMutex::releaseAndWake(std::unique_lock<std::mutex>& state) {
    mLocked = false;
    if (mWaiters > 0) {
        // With two waiters, mWoken becomes 2 and each takes one off as it gets the lock, so
        // newcomers enter after both have tested.
        mWoken += mWaiters;
        mWaiters = 0;
        ++mWakeRound;
    }
    state.unlock();
    mChanged.notify_all();
}

}  // namespace zemCore
