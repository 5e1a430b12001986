#pragma once

#include "core/EventBase.h"
#include "core/text/cString.h"

#include "host/window/handles.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace zemUtilities {

class cTimer;

// The platform side of one cTimer, owned by it. Two implementations behind
// one face: a thread timer of the main thread's message queue, found again
// through the process-wide timer map when its WM_TIMER is dispatched; or a
// thread of its own that sleeps until the armed expiry on the message clock,
// made at the first start and kept until destruction.
//
// What the timer thread and the other threads share lives in a control block
// that the thread keeps alive, so that a thread left running after its
// timer went never reaches freed memory. The control block's lock guards the
// arming, the stop signal and the thread itself; it is never held while
// listeners run.
class cNativeTimer {
public:
    // How long destruction on another thread waits for a running tick, on
    // the message clock.
    static constexpr std::chrono::milliseconds stopWaitLimit{1000};

    cNativeTimer(cTimer& owner, bool ownThread, const zemCore::cString& name);
    cNativeTimer(const cNativeTimer&) = delete;
    cNativeTimer& operator=(const cNativeTimer&) = delete;
    virtual ~cNativeTimer();

    void start();
    void stop();
    // cTimer::stopMainThreadTimers.
    static void stopMainThreadTimers();
    bool isRunning() const;
    bool hasOwnThread() const { return mOwnThread; }

private:
    struct sControl;

    void createTimer();
    static void timerProc(host::UINT_PTR id);
    static void threadMain(std::shared_ptr<sControl> control);
    // Counts the tick and copies the owner's listeners as they stand now.
    static void beginTick(sControl& control, cTimer& owner, zemCore::EventBase<cTimer&>& listeners);
    // Calls the copied listeners; a listener that destroys the timer ends the
    // tick once it returns. Failures are stored for the main loop.
    static void tick(sControl& control, cTimer& owner, zemCore::EventBase<cTimer&>& listeners);

    const bool mOwnThread;
    std::atomic<host::UINT_PTR> mSystemTimerId{0};  // main-thread timers: 0 while stopped
    const std::shared_ptr<sControl> mControl;
};

}  // namespace zemUtilities
