#pragma once

#include "core/EventBase.h"
#include "core/cExceptionBase.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace zemCore {

class cThread;

// The outcome of a runnable: 0 until it sets one; the core uses 1 for
// success and 2 for failure, and a runnable that ends by throwing is reported
// with 2. Other values belong to the runnables that set them.
using ExitStatus = std::int32_t;

// Listeners of a finished runnable: its exit status and the exception that
// ended it, whose message is empty when it ended normally.
using CompletionEvent = EventBase<ExitStatus, cExceptionBase&>;

// A piece of work run by a cThread (one run per thread) or by a caller
// directly. Nothing interrupts it: it polls isCancelled, or listens to
// cancelledEvent, to stop early. The flags may be read and set from any
// thread; cancelledEvent fires on the thread that changes the flag.
class cRunnable {
public:
    cRunnable() = default;
    cRunnable(const cRunnable&) = delete;
    cRunnable& operator=(const cRunnable&) = delete;

    // Stores the flag and fires cancelledEvent with it, only on a change.
    virtual void setCancelled(bool cancelled);
    virtual void run() = 0;
    virtual ~cRunnable() = default;

    ExitStatus exitStatus() const { return mExitStatus.load(); }
    void setExitStatus(ExitStatus status) { mExitStatus.store(status); }
    bool isCancelled() const { return mCancelled.load(); }

    // The cThread that took this runnable, from its construction until run
    // has returned or thrown, or the cThread goes; null otherwise.
    cThread* thread() const { return mThread.load(); }
    // For runners that run it on a cThread of their own making (a pool's
    // worker): names that thread while it runs; null clears it again.
    void setThread(cThread* thread) { mThread.store(thread); }

    EventBase<bool> cancelledEvent;

private:
    friend class cThread;

    std::atomic<ExitStatus> mExitStatus{0};
    std::atomic<bool> mCancelled{false};
    std::atomic<cThread*> mThread{nullptr};
};

// A runnable made from a function, always owned by a shared pointer: the
// function receives that pointer.
class cConcreteRunnable : public cRunnable, public std::enable_shared_from_this<cConcreteRunnable> {
public:
    using Function = std::function<void(std::shared_ptr<cRunnable>)>;

    explicit cConcreteRunnable(Function function);

    // Calls the function with this runnable's shared pointer; an empty
    // function does nothing. Throws std::bad_weak_ptr when no shared pointer
    // owns the runnable.
    void run() override;

private:
    Function mFunction;
};

}  // namespace zemCore
