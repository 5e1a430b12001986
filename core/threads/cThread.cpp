/*
 * Runs a runnable on a std::thread and settles, under one lock, whether the body may still touch
 * the cThread. start moves the state to Starting, the body moves it to Running and Finished, and
 * the destructor moves a starting or running one to StopRequested. The body reads its owner's
 * listeners only if the destructor did not get there first; what else it needs lives in the shared
 * sControl. Listeners are called after the state is Finished and the lock is released.
 */
#include "core/threads/cThread.h"

#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/caughtFailure.h"

#include "host/process/threads.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace zemCore {

// What the thread body uses. It is shared, so that a body left running after
// its cThread went still finds it.
struct cThread::sControl {
    std::mutex lock;                // guards state
    std::condition_variable ended;  // notified when state becomes Finished
    ThreadState state = ThreadState::Created;
    std::shared_ptr<cRunnable> runnable;
    bool completeOnMainThread = false;
    std::string name;  // UTF-8
};

namespace {

bool isActive(ThreadState state) {
    return state == ThreadState::Starting || state == ThreadState::Running || state == ThreadState::StopRequested;
}

cString describedThread(const std::string& name) {
    return name.empty() ? cString("an unnamed thread") : cString::format("thread \"%s\"", name.c_str());
}

void logFromThread(std::int32_t level, const cString& text) {
    if (auto* application = cApplication::instance())
        application->log(level, text);
}

}  // namespace

cThread::cThread(std::shared_ptr<cRunnable> runnable, bool completeOnMainThread, const cString& name)
    : mControl(std::make_shared<sControl>()), mName(name) {
    if (!runnable)
        throw cExceptionBase(cString("Runnable must not be null."));
    mControl->runnable = std::move(runnable);
    mControl->completeOnMainThread = completeOnMainThread;
    mControl->name = name.toStdString();
    mControl->runnable->mThread.store(this);
}

cThread::~cThread() {
    bool wasActive = false;
    {
        std::lock_guard held(mControl->lock);
        // Changing the state under the lock tells the body not to touch this object again; a
        // thread that was never started or has finished needs no wait.
        wasActive = mControl->state == ThreadState::Starting || mControl->state == ThreadState::Running;
        if (wasActive)
            mControl->state = ThreadState::StopRequested;
    }
    if (wasActive) {
        // An exception leaving a destructor would end the process, so a failing cancel is logged
        // and the wait still takes place.
        try {
            cancel();
        } catch (...) {
            logFromThread(2, cString("Cancelling ") + describedThread(mControl->name) +
                                 " failed: " + caughtFailure().message);
        }
        std::unique_lock held(mControl->lock);
        // With the default limit of 5000 ms, a runnable that returns after 200 ms ends the wait
        // then; one still busy at 5000 ms is logged and abandoned.
        const bool ended = mControl->ended.wait_for(held, mStopWaitLimit,
                                                    [&] { return mControl->state == ThreadState::Finished; });
        held.unlock();
        if (!ended)
            logFromThread(1, cString("The runnable of ") + describedThread(mControl->name) +
                                 cString::format(" did not stop within %lld ms of being cancelled; the thread was "
                                                 "left running.",
                                                 static_cast<long long>(mStopWaitLimit.count())));
    }
    // Needed for a body that never ran the runnable or is still inside it; otherwise the body has
    // done this already.
    releaseRunnable(*mControl->runnable, this);
    // A std::thread that is still joinable when destroyed calls std::terminate.
    if (mNative.joinable())
        mNative.detach();
}

void cThread::start() {
    if (mStarted)
        return;
    mControl->runnable->setCancelled(false);
    {
        std::lock_guard held(mControl->lock);
        // Set before the thread exists, so that it cannot overwrite the Running or Finished
        // written by the body.
        mControl->state = ThreadState::Starting;
    }
    try {
        mNative = std::thread(&cThread::threadBody, mControl, this);
    } catch (...) {
        // No thread will ever finish this one; destruction must not wait for it.
        std::lock_guard held(mControl->lock);
        mControl->state = ThreadState::Created;
        throw;
    }
    // Left false by a failed start, which may therefore be tried again.
    mStarted = true;
}

void cThread::cancel() {
    mControl->runnable->setCancelled(true);
}

// Returns after the whole body, including listeners it calls directly. A second join, or one
// before start, returns at once.
void cThread::join() {
    if (!mNative.joinable() || mNative.get_id() == std::this_thread::get_id())
        return;
    try {
        mNative.join();
    } catch (...) {
    }
}

// Finished is set before the listeners are called, so they may still be running when this returns
// true. A thread that was never started counts as stopped.
bool cThread::waitUntilStopped(std::int32_t timeoutMilliseconds) {
    std::unique_lock held(mControl->lock);
    const auto stopped = [&] { return !isActive(mControl->state); };
    if (timeoutMilliseconds < 0) {
        mControl->ended.wait(held, stopped);
        return true;
    }
    return mControl->ended.wait_for(held, std::chrono::milliseconds(timeoutMilliseconds), stopped);
}

ThreadState cThread::state() const {
    std::lock_guard held(mControl->lock);
    return mControl->state;
}

ExitStatus cThread::exitStatus() const {
    return mControl->runnable->exitStatus();
}

std::shared_ptr<cRunnable> cThread::runnable() const {
    return mControl->runnable;
}

void cThread::setStopWaitLimit(std::chrono::milliseconds limit) {
    mStopWaitLimit = limit;
}

// The exchange succeeds only while the runnable still names this owner: if a second cThread has
// taken the runnable since, its entry stays.
void cThread::releaseRunnable(cRunnable& runnable, const cThread* owner) {
    cThread* expected = const_cast<cThread*>(owner);
    runnable.mThread.compare_exchange_strong(expected, nullptr);
}

// `owner` is dereferenced only under the lock while the state is not
// StopRequested: from then on the cThread may be gone.
void cThread::threadBody(std::shared_ptr<sControl> control, cThread* owner) {
    if (!control->name.empty())
        host::setCurrentThreadName(control->name);
    {
        std::lock_guard held(control->lock);
        // The destructor came before the body got this far: report the end so that its wait stops,
        // without running the runnable.
        if (control->state == ThreadState::StopRequested) {
            control->state = ThreadState::Finished;
            control->ended.notify_all();
            return;
        }
        control->state = ThreadState::Running;
    }

    cRunnable& runnable = *control->runnable;
    std::optional<cExceptionBase> failure;
    {
        // On every path out of run, so that no runnable points at a cThread
        // that may be destroyed once it has finished.
        struct sRelease {
            cRunnable& runnable;
            const cThread* owner;
            ~sRelease() { releaseRunnable(runnable, owner); }
        } release{runnable, owner};
        try {
            runnable.run();
        } catch (...) {
            failure = caughtFailure();
            // An empty message means "ended normally" to the listeners and to
            // the worker-record queue; a failure must never read so.
            if (failure->message.isEmpty())
                failure->message =
                    cString("The runnable of ") + describedThread(control->name) + " failed without a message.";
        }
    }

    CompletionEvent listeners;
    // Stays 2 when run threw, even if the runnable had set another status.
    ExitStatus exitStatus = 2;
    {
        std::lock_guard held(control->lock);
        const ThreadState previous = control->state;
        if (!failure)
            exitStatus = runnable.exitStatus();
        control->state = ThreadState::Finished;
        control->ended.notify_all();
        if (previous == ThreadState::StopRequested)
            return;
        // Copied before the lock is released: the destructor needs this lock first, so the owner
        // still exists here but perhaps not a moment later.
        listeners.copyListeners(owner->completionEvent);
    }

    cExceptionBase exception = failure ? *failure : cExceptionBase(cString());
    try {
        if (control->completeOnMainThread) {
            // Without an application the completion is dropped.
            if (auto* application = cApplication::instance())
                application->postWorkerRecord(listeners, exitStatus, exception);
        } else {
            listeners.fire(exitStatus, exception);
        }
    } catch (...) {
        logFromThread(2, cString("A completion listener of ") + describedThread(control->name) +
                             " failed: " + caughtFailure().message);
    }
}

}  // namespace zemCore
