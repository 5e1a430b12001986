#pragma once

#include "core/EventBase.h"
#include "core/threads/cConditionalMutex.h"
#include "core/threads/cRunnable.h"
#include "core/text/cString.h"
#include "core/threads/cThreadBoundary.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace zemCore {
class cMutex;
class cThread;
}  // namespace zemCore

namespace zemUtilities {

class cTask;

// Runs queued jobs, first in first out, on a fixed number of worker threads
// ("ThreadPool0", "ThreadPool1", ..., after the pool's name and ": " when it
// has one). A control thread, "ThreadPoolControl", starts the workers, joins
// them and then fires finishedEvent (true). A draining pool's workers end
// when the queue is empty; a waiting pool's workers sleep for further jobs
// until the pool is cancelled. A job that ends with exit status 1 is
// announced through jobCompletedEvent (and a cTask's own event), never two
// at once, on the worker thread or posted to the main thread.
//
// Jobs may be added from any thread, before and after start. The owner ends
// a pool early by cancelling the control thread, calling cancel (draining
// pool) and joining the control thread; queued jobs then never run. The pool
// must outlive its threads: release it only after the control thread has
// been joined, and on the main thread when completions are posted there.
class cThreadPool {
public:
    // A worker count of 0 runs one worker. Starts nothing.
    cThreadPool(std::uint64_t workerCount, bool postToMainThread, bool waiting, const zemCore::cString& name);
    cThreadPool(const cThreadPool&) = delete;
    cThreadPool& operator=(const cThreadPool&) = delete;
    // Neither cancels nor joins: the owner ends the pool first.
    virtual ~cThreadPool();

    void addJob(std::shared_ptr<zemCore::cRunnable> job);
    // Fires finishedEvent (false) on the caller's thread and starts the
    // control thread. A pool is started once.
    void start();
    // Cancels every worker (and so the job it runs) and wakes the workers of
    // a waiting pool, which then end. Does not wait. Any thread.
    void cancel();

    // The "ThreadPoolControl" thread of the last start, null before; the
    // owner cancels and joins it.
    std::shared_ptr<zemCore::cThread> controlThread() const { return mControlThread; }
    // False from start until the control thread has seen every worker end.
    bool isFinished() const { return mFinished.load(); }

    zemCore::EventBase<std::shared_ptr<zemCore::cRunnable>> jobCompletedEvent;
    // False on start; true on the control thread once every worker has ended.
    zemCore::EventBase<bool> finishedEvent;

private:
    struct sRunningJob;

    void controlMain(const zemCore::cRunnable& control);
    void workerMain(zemCore::cRunnable& worker, sRunningJob& running, zemCore::cMutex& completionLock);
    std::shared_ptr<zemCore::cRunnable> nextJob();
    void completeJob(const std::shared_ptr<zemCore::cRunnable>& job);
    // The job as a cTask, or null.
    std::shared_ptr<cTask> taskOf(const std::shared_ptr<zemCore::cRunnable>& job);
    std::vector<std::shared_ptr<zemCore::cThread>> workers() const;

    const bool mWaiting;
    const bool mPostToMainThread;
    const std::uint64_t mWorkerCount;
    const zemCore::cString mName;
    std::atomic<bool> mFinished{false};
    std::atomic<bool> mCancelled{false};
    // The class of the last completed job that was no cTask.
    std::atomic<const std::type_info*> mLastNonTaskType{nullptr};

    std::shared_ptr<zemCore::cConcreteRunnable> mControlRunnable;
    std::shared_ptr<zemCore::cThread> mControlThread;

    // Written by the control thread, read by cancel on any thread.
    mutable std::mutex mWorkersLock;
    std::vector<std::shared_ptr<zemCore::cThread>> mWorkers;

    // Jobs are pushed at the front and taken from the back.
    std::mutex mDrainingLock;
    std::deque<std::shared_ptr<zemCore::cRunnable>> mDrainingQueue;
    // Its value is 1 while jobs are queued or the pool is cancelled, else 0.
    zemCore::cConditionalMutex mWaitingLock;
    std::deque<std::shared_ptr<zemCore::cRunnable>> mWaitingQueue;

    // Last: destroyed first, dropping posted completions that would reach a
    // pool that is gone.
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace zemUtilities
