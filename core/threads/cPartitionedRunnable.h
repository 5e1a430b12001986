#pragma once

#include "core/cExceptionBase.h"
#include "core/threads/cRunnable.h"
#include "core/text/cString.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zemCore {

// A runnable whose work is split into a fixed number of partitions (1 to
// 255) run in parallel. Partition 0 runs on the thread that calls run; each
// further partition has a worker thread of its own from construction to
// destruction, named for debuggers by the name followed by "[i]"; the
// workers sleep between runs, after looking for the next one for 100 us. A
// run wakes each worker it needs on its own, and the last partition to end
// is the only one that signals the caller (handing work over costs more than
// a small partition's work). A subclass
// supplies runPartition (what a partition covers is its choice, by index)
// and, as it needs them, prepare, partitionsInUse and finish around the
// partitions.
//
// One run at a time, on one thread. The first failure of any partition is
// kept for the object's life: that run and every later one throw it.
class cPartitionedRunnable : public cRunnable {
public:
    // The count is reduced to 8 bits; 0 then throws cExceptionBase
    // "cPartitionedRunnable must be constructed with at least 1 thread.".
    // Throws std::system_error when a worker cannot be made.
    cPartitionedRunnable(std::uint32_t partitionCount, const cString& name);

    // Cancelling also skips the partitions that have not started; a running
    // partition ends only by itself (it may test isCancelled).
    void setCancelled(bool cancelled) override;
    // Runs prepare, every partition and finish, returning when all partitions
    // are done. A failure of a partition reaches the caller once all are done
    // (finish is not called then).
    void run() override;
    // Ends the workers without running anything further.
    ~cPartitionedRunnable() override;

protected:
    virtual void prepare() = 0;
    // Asked after prepare: the first partitions this run needs (1 to the
    // count); the others stay asleep.
    virtual std::uint8_t partitionsInUse() const { return mCount; }
    virtual void runPartition(std::uint8_t partition) = 0;
    virtual void finish() = 0;

private:
    void workerLoop(std::uint8_t partition, const std::string& threadName);
    // Runs a partition unless the run is stopping, keeping its failure.
    void runGuarded(std::uint8_t partition);
    // Counts a partition of run `round` as done; the last one signals.
    void partitionDone(std::uint32_t round);
    void endWorkers();

    std::atomic<bool> mQuitting{false};
    std::atomic<bool> mStopRequested{false};
    std::mutex mFailureLock;
    std::unique_ptr<cExceptionBase> mFailure;  // under mFailureLock
    // Per worker (index 1 up): the round it is to run; raised and notified
    // to wake that worker alone.
    std::unique_ptr<std::atomic<std::uint32_t>[]> mWake;
    std::uint32_t mRound = 0;  // the caller's
    // Partitions of the current run not yet done.
    std::atomic<std::uint32_t> mRemaining{0};
    // The last round whose partitions are all done; the caller waits on it.
    std::atomic<std::uint32_t> mDoneRound{0};
    std::uint8_t mCount;
    std::vector<std::thread> mWorkers;
};

}  // namespace zemCore
