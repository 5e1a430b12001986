#include "system/cThreadPool.h"

#include "system/cTask.h"

#include "core/threads/cMutex.h"
#include "core/threads/cThread.h"

#include <cassert>
#include <cstdint>
#include <typeinfo>
#include <utility>

namespace zemUtilities {

using zemCore::cConcreteRunnable;
using zemCore::cMutex;
using zemCore::cRunnable;
using zemCore::cString;
using zemCore::cThread;

// The job a worker runs, seen by the handler that carries the worker's
// cancellation to it. That handler fires on the cancelling thread, so the
// slot has a lock of its own and the worker's event is never changed while
// the worker runs.
struct cThreadPool::sRunningJob {
    std::mutex lock;
    std::shared_ptr<cRunnable> job;

    void cancel() {
        std::shared_ptr<cRunnable> running;
        {
            std::lock_guard held(lock);
            running = job;
        }
        // Outside the lock: the job's own listeners run here.
        if (running)
            running->setCancelled(true);
    }

    void set(std::shared_ptr<cRunnable> next) {
        std::lock_guard held(lock);
        job = std::move(next);
    }
};

namespace {

// The jobs the pool is completing are exactly those that report success.
constexpr zemCore::ExitStatus succeeded = 1;

std::uint64_t identifierOf(const void* owner) {
    return reinterpret_cast<std::uintptr_t>(owner);
}

}  // namespace

cThreadPool::cThreadPool(std::uint64_t workerCount, bool postToMainThread, bool waiting, const cString& name)
    : mWaiting(waiting), mPostToMainThread(postToMainThread), mWorkerCount(workerCount == 0 ? 1 : workerCount),
      mName(name) {}

cThreadPool::~cThreadPool() = default;

void cThreadPool::addJob(std::shared_ptr<cRunnable> job) {
    assert(job && "a worker runs every queued job");
    if (mWaiting) {
        mWaitingLock.lock();
        mWaitingQueue.push_front(std::move(job));
        mWaitingLock.setValueAndUnlock(1);
    } else {
        std::lock_guard held(mDrainingLock);
        mDrainingQueue.push_front(std::move(job));
    }
}

void cThreadPool::start() {
    mFinished = false;
    finishedEvent.fire(false);
    mControlRunnable = std::make_shared<cConcreteRunnable>(
        [this](std::shared_ptr<cRunnable> control) { controlMain(*control); });
    if (mWaiting) {
        mControlRunnable->cancelledEvent.addListener(identifierOf(this), [this](bool cancelled) {
            if (cancelled)
                cancel();
        });
    }
    mControlThread = std::make_shared<cThread>(mControlRunnable, true, cString("ThreadPoolControl"));
    mControlThread->start();
}

void cThreadPool::cancel() {
    // Set before the worker list is read: workers that the control thread
    // starts after this read are cancelled by the control thread itself.
    mCancelled = true;
    for (const auto& worker : workers())
        worker->cancel();
    mWaitingLock.lock();
    mWaitingLock.setValueAndUnlock(1);
}

std::vector<std::shared_ptr<cThread>> cThreadPool::workers() const {
    std::lock_guard held(mWorkersLock);
    return mWorkers;
}

void cThreadPool::controlMain(const cRunnable& control) {
    auto completionLock = std::make_shared<cMutex>();
    {
        std::lock_guard held(mWorkersLock);
        mWorkers.clear();
    }
    for (std::uint64_t i = 0; i < mWorkerCount; ++i) {
        auto running = std::make_shared<sRunningJob>();
        auto runnable = std::make_shared<cConcreteRunnable>(
            [this, running, completionLock](std::shared_ptr<cRunnable> worker) {
                workerMain(*worker, *running, *completionLock);
            });
        runnable->cancelledEvent.addHandler([running](bool cancelled) {
            if (cancelled)
                running->cancel();
        });
        cString name = cString::format("ThreadPool%d", static_cast<int>(i));
        if (!mName.isEmpty())
            name = mName + ": " + name;
        auto thread = std::make_shared<cThread>(runnable, true, name);
        // Started under the lock: starting clears the cancelled flag, so a
        // cancel must not reach a worker between its listing and its start.
        std::lock_guard held(mWorkersLock);
        mWorkers.push_back(thread);
        thread->start();
    }
    const auto started = workers();
    if (control.isCancelled() || mCancelled) {
        for (const auto& worker : started)
            worker->runnable()->setCancelled(true);
    }
    for (const auto& worker : started)
        worker->join();
    mFinished = true;
    finishedEvent.fire(true);
}

void cThreadPool::workerMain(cRunnable& worker, sRunningJob& running, cMutex& completionLock) {
    cThread* const thread = worker.thread();
    for (;;) {
        std::shared_ptr<cRunnable> job = nextJob();
        if (!job || worker.isCancelled())
            return;
        job->setThread(thread);
        running.set(job);
        {
            // Also when run throws: neither the slot nor the job may point at
            // this worker once the job is done.
            struct sRelease {
                sRunningJob& running;
                cRunnable& job;
                cThread* thread;
                ~sRelease() {
                    running.set(nullptr);
                    if (job.thread() == thread)
                        job.setThread(nullptr);
                }
            } release{running, *job, thread};
            // A cancel that came before the slot was filled found no job.
            if (worker.isCancelled())
                job->setCancelled(true);
            job->run();
        }
        if (job->exitStatus() == succeeded) {
            std::lock_guard held(completionLock);
            completeJob(job);
        }
        job.reset();
        if (worker.isCancelled())
            return;
    }
}

std::shared_ptr<cRunnable> cThreadPool::nextJob() {
    std::shared_ptr<cRunnable> job;
    if (!mWaiting) {
        std::lock_guard held(mDrainingLock);
        if (!mDrainingQueue.empty()) {
            job = std::move(mDrainingQueue.back());
            mDrainingQueue.pop_back();
        }
        return job;
    }
    mWaitingLock.waitFor(1);
    if (!mWaitingQueue.empty()) {
        job = std::move(mWaitingQueue.back());
        mWaitingQueue.pop_back();
    }
    mWaitingLock.setValueAndUnlock(mCancelled || !mWaitingQueue.empty() ? 1 : 0);
    return job;
}

std::shared_ptr<cTask> cThreadPool::taskOf(const std::shared_ptr<cRunnable>& job) {
    // A cast that fails searches the job's whole class tree, which costs as
    // much as a small job itself; a pool's jobs are mostly of one class, so
    // the last class found to be no task is remembered.
    const cRunnable& runnable = *job;
    const std::type_info& type = typeid(runnable);
    const std::type_info* const lastNonTask = mLastNonTaskType.load(std::memory_order_relaxed);
    if (lastNonTask != nullptr && *lastNonTask == type)
        return nullptr;
    auto task = std::dynamic_pointer_cast<cTask>(job);
    if (!task)
        mLastNonTaskType.store(&type, std::memory_order_relaxed);
    return task;
}

void cThreadPool::completeJob(const std::shared_ptr<cRunnable>& job) {
    // Posted calls hold the job, so it lives until the main thread has run them.
    if (auto task = taskOf(job)) {
        if (mPostToMainThread)
            mBoundary.post([task] { task->completionEvent.fire(); });
        else
            task->completionEvent.fire();
    }
    if (mPostToMainThread)
        mBoundary.post([this, job] { jobCompletedEvent.fire(job); });
    else
        jobCompletedEvent.fire(job);
}

}  // namespace zemUtilities
