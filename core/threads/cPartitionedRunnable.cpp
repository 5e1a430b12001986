#include "core/threads/cPartitionedRunnable.h"

#include "core/caughtFailure.h"

#include "host/process/threads.h"

#include <optional>
#include <string>

namespace zemCore {

cPartitionedRunnable::cPartitionedRunnable(std::uint32_t partitionCount, const cString& name)
    : mPending(std::make_unique<std::atomic<std::uint8_t>[]>(static_cast<std::uint8_t>(partitionCount))),
      mCount(static_cast<std::uint8_t>(partitionCount)) {
    if (mCount == 0)
        throw cExceptionBase(cString("cPartitionedRunnable must be constructed with at least 1 thread."));
    if (mCount == 1)
        return;
    const std::string baseName = name.toStdString();
    try {
        for (std::uint8_t i = 0; i < mCount; ++i)
            mWorkers.emplace_back(&cPartitionedRunnable::workerLoop, this, i,
                                  baseName + "[" + std::to_string(i) + "]");
    } catch (...) {
        // The workers made so far must end before their object goes.
        endWorkers();
        throw;
    }
}

cPartitionedRunnable::~cPartitionedRunnable() {
    endWorkers();
}

void cPartitionedRunnable::setCancelled(bool cancelled) {
    if (cancelled)
        mStopRequested = true;
    cRunnable::setCancelled(cancelled);
}

void cPartitionedRunnable::run() {
    mStopRequested = false;
    prepare();
    if (mCount == 1) {
        runPartition(0);
        finish();
        return;
    }

    bool skipped = false;
    {
        std::lock_guard held(mStartLock);
        for (std::uint8_t i = 0; i < mCount; ++i)
            mPending[i] = 1;
        // Cancelled meanwhile from another thread: nothing starts. The entries
        // go back to idle under the same lock, so no worker ever sees them set.
        if (mStopRequested) {
            skipped = true;
            for (std::uint8_t i = 0; i < mCount; ++i)
                mPending[i] = 0;
        }
    }
    if (!skipped) {
        mStartSignal.notify_all();
        std::unique_lock held(mDoneLock);
        mDoneSignal.wait(held, [&] {
            for (std::uint8_t i = 0; i < mCount; ++i)
                if (mPending[i] != 0)
                    return false;
            return true;
        });
    }

    std::optional<cExceptionBase> failure;
    {
        std::lock_guard held(mDoneLock);
        if (mFailure)
            failure = *mFailure;
    }
    if (failure)
        throw *failure;
    finish();
}

void cPartitionedRunnable::workerLoop(std::uint8_t partition, const std::string& threadName) {
    host::setCurrentThreadName(threadName);
    for (;;) {
        if (mQuitting)
            return;
        {
            std::unique_lock held(mStartLock);
            mStartSignal.wait(held, [&] { return mPending[partition] != 0; });
        }
        if (!mQuitting && !mStopRequested) {
            try {
                runPartition(partition);
            } catch (...) {
                cExceptionBase caught = caughtFailure();
                std::lock_guard held(mDoneLock);
                if (!mFailure)
                    mFailure = std::make_unique<cExceptionBase>(caught);
                mStopRequested = true;
            }
        }
        {
            std::lock_guard held(mDoneLock);
            mPending[partition] = 0;
        }
        mDoneSignal.notify_one();
    }
}

void cPartitionedRunnable::endWorkers() {
    mQuitting = true;
    {
        std::lock_guard held(mStartLock);
        for (std::uint8_t i = 0; i < mCount; ++i)
            mPending[i] = 1;
    }
    mStartSignal.notify_all();
    for (std::thread& worker : mWorkers)
        if (worker.joinable())
            worker.join();
}

}  // namespace zemCore
