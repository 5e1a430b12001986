#pragma once

#include "core/cExceptionBase.h"
#include "core/threads/cRunnable.h"
#include "core/text/cString.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zemCore {

// A runnable whose work is split into a fixed number of partitions (1 to
// 255) run in parallel. With two or more, each partition has a worker thread
// of its own from construction to destruction, named for debuggers by the
// name followed by "[i]"; the workers sleep between runs. With one, the work
// runs on the thread that calls run. A subclass supplies runPartition (what
// a partition covers is its choice, by index) and, as it needs them, prepare
// and finish around the partitions.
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
    virtual void runPartition(std::uint8_t partition) = 0;
    virtual void finish() = 0;

private:
    void workerLoop(std::uint8_t partition, const std::string& threadName);
    void endWorkers();

    std::atomic<bool> mQuitting{false};
    std::atomic<bool> mStopRequested{false};
    std::mutex mStartLock;
    std::condition_variable mStartSignal;  // workers wait here for work
    std::mutex mDoneLock;                  // also guards mFailure
    std::condition_variable mDoneSignal;   // run waits here for the end of the work
    std::unique_ptr<cExceptionBase> mFailure;
    // 1: the partition has work; 0: done or idle. Set under mStartLock,
    // cleared under mDoneLock, hence atomic.
    std::unique_ptr<std::atomic<std::uint8_t>[]> mPending;
    std::uint8_t mCount;
    std::vector<std::thread> mWorkers;
};

}  // namespace zemCore
