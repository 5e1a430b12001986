#pragma once

#include "core/threads/cRunnable.h"
#include "core/text/cString.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace zemCore {

enum class ThreadState : std::int32_t {
    Created = 0,
    Starting = 1,
    Running = 2,
    StopRequested = 3,  // the owner destroys the cThread while it starts or runs
    Finished = 4,       // the runnable returned or threw, or the thread ended without running it
};

// Runs one runnable once on a thread of its own and announces the end through
// completionEvent with the runnable's exit status and, when run threw, the
// exception (exit status 2). The listeners run on the worker thread, or on
// the main thread through a worker record of the application when
// completeOnMainThread is set. Listeners join before start; they are copied
// when the runnable has finished.
//
// Owned by one thread, which starts, joins and destroys it. Destroying it
// while the runnable runs cancels the runnable and waits for it to end (no
// completion is delivered then). A thread cannot be killed safely, so a
// runnable that ignores cancellation beyond the stop wait limit is left
// running: the thread is detached with the state it uses and a warning is
// logged.
class cThread {
public:
    static constexpr std::chrono::milliseconds defaultStopWaitLimit{5000};

    // Throws cExceptionBase "Runnable must not be null." for a null runnable.
    // The name is the thread's for debuggers and process tools; may be empty.
    cThread(std::shared_ptr<cRunnable> runnable, bool completeOnMainThread, const cString& name);
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;
    virtual ~cThread();

    // Clears the runnable's cancelled flag and starts the thread. Only the
    // first call does anything: a cThread runs once. Throws std::system_error
    // when no thread can be made.
    virtual void start();
    // Sets the runnable's cancelled flag.
    virtual void cancel();

    // Waits for the thread to end, unless it is the caller. Failures are
    // swallowed.
    void join();
    // True once the state is neither starting, running nor stop requested;
    // false when the time-out (milliseconds; -1: none) passed first. With 0
    // it looks once.
    bool waitUntilStopped(std::int32_t timeoutMilliseconds);

    ThreadState state() const;
    ExitStatus exitStatus() const;
    std::shared_ptr<cRunnable> runnable() const;

    // How long destruction waits for a cancelled runnable before leaving it
    // running.
    void setStopWaitLimit(std::chrono::milliseconds limit);

    CompletionEvent completionEvent;

private:
    struct sControl;

    static void threadBody(std::shared_ptr<sControl> control, cThread* owner);
    // Clears the runnable's thread when it still names the owner.
    static void releaseRunnable(cRunnable& runnable, const cThread* owner);

    // Shared with the thread body, so that an abandoned body outlives this object.
    std::shared_ptr<sControl> mControl;
    cString mName;
    bool mStarted = false;
    std::thread mNative;
    std::chrono::milliseconds mStopWaitLimit = defaultStopWaitLimit;
};

}  // namespace zemCore
