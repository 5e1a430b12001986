/*
 * Hands a run out to worker threads and gathers them again through round numbers. run stores the
 * new round in the wake slot of each worker it needs, works on partition 0 itself and waits until
 * mDoneRound shows that round. A worker compares its slot with the round it saw last, runs its
 * partition and counts down mRemaining; whoever brings that to zero publishes the round.
 */
#include "core/threads/cPartitionedRunnable.h"

#include "core/caughtFailure.h"
#include "core/threads/spinUntil.h"

#include "host/process/threads.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace zemCore {

namespace {

// How long a worker looks for the next run after its partition, and the
// caller for the last partition's end, before sleeping: runs back to back
// then start and end without a wake-up, which costs more than a small
// partition's work.
constexpr std::chrono::microseconds handOverSpin{100};

}  // namespace

// The cast keeps the low 8 bits: 256 becomes 0 and throws, 257 becomes 1 and makes no worker.
cPartitionedRunnable::cPartitionedRunnable(std::uint32_t partitionCount, const cString& name)
    : mWake(std::make_unique<std::atomic<std::uint32_t>[]>(static_cast<std::uint8_t>(partitionCount))),
      mCount(static_cast<std::uint8_t>(partitionCount)) {
    if (mCount == 0)
        throw cExceptionBase(cString("cPartitionedRunnable must be constructed with at least 1 thread."));
    const std::string baseName = name.toStdString();
    try {
        for (std::uint8_t i = 1; i < mCount; ++i)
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
    // Set before the base fires cancelledEvent, so listeners already find the run stopping.
    // Passing false leaves it set; the next run clears it.
    if (cancelled)
        mStopRequested = true;
    cRunnable::setCancelled(cancelled);
}

void cPartitionedRunnable::runGuarded(std::uint8_t partition) {
    if (mStopRequested)
        return;
    try {
        runPartition(partition);
    } catch (...) {
        cExceptionBase caught = caughtFailure();
        std::lock_guard held(mFailureLock);
        if (!mFailure)
            mFailure = std::make_unique<cExceptionBase>(caught);
        mStopRequested = true;
    }
}

// Called for skipped and failed partitions too, otherwise run would wait for ever. With 3
// partitions in use the count goes 3, 2, 1, 0, and the thread that gets 1 back from fetch_sub
// signals.
void cPartitionedRunnable::partitionDone(std::uint32_t round) {
    if (mRemaining.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        mDoneRound.store(round, std::memory_order_release);
        mDoneRound.notify_one();
    }
}

void cPartitionedRunnable::run() {
    mStopRequested = false;
    prepare();
    const std::uint8_t inUse = std::clamp<std::uint8_t>(partitionsInUse(), 1, mCount);
    // Cancelled meanwhile from another thread: nothing starts.
    if (!mStopRequested) {
        const std::uint32_t round = ++mRound;
        // Must be set before the first wake-up: the release stores below publish it to the
        // workers, together with what prepare wrote.
        mRemaining.store(inUse, std::memory_order_relaxed);
        for (std::uint8_t i = 1; i < inUse; ++i) {
            mWake[i].store(round, std::memory_order_release);
            mWake[i].notify_one();
        }
        runGuarded(0);
        partitionDone(round);
        spinUntil([&] { return mDoneRound.load(std::memory_order_acquire) == round; }, handOverSpin);
        for (std::uint32_t done = mDoneRound.load(std::memory_order_acquire); done != round;
             done = mDoneRound.load(std::memory_order_acquire))
            mDoneRound.wait(done, std::memory_order_acquire);
    }

    std::optional<cExceptionBase> failure;
    {
        std::lock_guard held(mFailureLock);
        if (mFailure)
            failure = *mFailure;
    }
    if (failure)
        throw *failure;
    // Also reached after a cancelled run, provided no partition has ever failed.
    finish();
}

void cPartitionedRunnable::workerLoop(std::uint8_t partition, const std::string& threadName) {
    host::setCurrentThreadName(threadName);
    std::uint32_t seen = 0;
    for (;;) {
        spinUntil([&] { return mWake[partition].load(std::memory_order_acquire) != seen; }, handOverSpin);
        mWake[partition].wait(seen, std::memory_order_acquire);
        // A worker left asleep for some runs jumps straight to the current round, say from 2 to 5,
        // and reports 5 as done.
        seen = mWake[partition].load(std::memory_order_acquire);
        if (mQuitting)
            return;
        runGuarded(partition);
        partitionDone(seen);
    }
}

void cPartitionedRunnable::endWorkers() {
    // Set before the slots change, so a worker woken by the increment sees it and leaves without
    // running a partition.
    mQuitting = true;
    for (std::uint8_t i = 1; i < mCount; ++i) {
        mWake[i].fetch_add(1, std::memory_order_release);
        mWake[i].notify_one();
    }
    for (std::thread& worker : mWorkers)
        if (worker.joinable())
            worker.join();
}

}  // namespace zemCore
