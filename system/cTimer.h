#pragma once

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace zemCore {
class cApplication;
}

namespace zemUtilities {

class cNativeTimer;

enum class TimerMode : std::int32_t {
    Repeating = 0,
    OneShot = 1,
};

// Fires tickEvent with itself after an interval, once or repeatedly, until
// stopped. In a program with a user interface a timer normally ticks on the
// main thread, from the message loop; a timer made with a thread of its own,
// and every timer of a program without a user interface, ticks on its own
// thread instead, and its listeners run there. A one-shot timer ticks at most
// once per start. A repeating timer on its own thread counts each interval
// from the start of one tick to the start of the next, and waits at least
// 1 ms after a tick ends.
//
// Time is the host's message clock, which tests replace. A failure that
// leaves a listener is stored for the main loop as the application's last
// exception and announced to the main thread; the timer goes on.
//
// A main-thread timer is started, stopped and destroyed on the main thread.
// A timer with its own thread may be started, stopped and asked whether it
// runs from any thread; its listeners join before it starts. A listener may
// stop, restart or destroy its own timer.
class cTimer {
public:
    // Whether an application is one with a user interface; installed by the
    // user-interface layer.
    using UIApplicationCheck = std::function<bool(const zemCore::cApplication&)>;

    // Interval in milliseconds; only its low 32 bits count, as a signed value
    // on the timer's own thread (0 and negative values then wait 1 ms) and as
    // an unsigned one on the main thread (clamped to 10 ms to 0x7FFFFFFF ms
    // there). Nothing is started.
    cTimer(TimerMode mode, std::uint64_t interval, bool ownThread, const zemCore::cString& name);
    cTimer(const cTimer&) = delete;
    cTimer& operator=(const cTimer&) = delete;
    // Stops the timer; on its own thread it waits up to a second for a tick
    // that another thread is running, and leaves the thread running beyond
    // that (with a warning in the event log). Then its listeners go.
    virtual ~cTimer();

    // Starting a running timer keeps its current interval. A main-thread
    // timer throws cExceptionBase "Standard cTimer cannot be started outside
    // of main thread." on another thread, and "cNativeTimer::createTimer
    // failed." when the system refuses the timer; it stays stopped then.
    virtual void start();
    virtual void stop();
    // Stops, then starts: a fresh interval begins.
    virtual void restart();
    virtual bool isRunning() const;

    // A new value restarts a running timer; the current value changes nothing.
    void setInterval(std::uint64_t interval);
    std::uint64_t interval() const { return mInterval.load(); }
    TimerMode mode() const { return mMode; }
    // After construction, whether the timer ticks on a thread of its own.
    bool hasOwnThread() const;

    zemCore::EventBase<cTimer&> tickEvent;

    // Until a check is installed no application counts as one with a user
    // interface. Any thread.
    static void setUIApplicationCheck(UIApplicationCheck check);

    // Stops every main-thread timer still running: the end of the program,
    // after the message loop, before the process exits. Main thread.
    static void stopMainThreadTimers();

private:
    const TimerMode mMode;
    std::atomic<std::uint64_t> mInterval;
    std::unique_ptr<cNativeTimer> mNative;
};

}  // namespace zemUtilities
