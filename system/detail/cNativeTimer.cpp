#include "system/detail/cNativeTimer.h"

#include "system/cTimer.h"

#include "core/threads/MainThread.h"
#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/threads/cMutex.h"
#include "core/cNativeApplicationBase.h"

#include "host/time/clock.h"
#include "host/window/messages.h"
#include "host/process/threads.h"

#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <exception>
#include <map>
#include <vector>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zemUtilities {

using zemCore::cExceptionBase;
using zemCore::cString;

struct cNativeTimer::sControl {
    // Whether the owner still exists for the listeners of a running tick.
    std::atomic<bool> alive{true};
    // Threaded timers: armed, and the expiry is to produce a tick.
    std::atomic<bool> running{false};
    // Ticks since the last start; only whether it is 0 counts.
    std::atomic<std::uint8_t> firedCount{0};

    // The rest is for threaded timers and guarded by the lock.
    std::mutex lock;
    std::condition_variable wake;  // arming, the stop signal, clock moves, the thread's end
    cTimer* owner = nullptr;       // null once the timer is gone or has let the thread go
    std::string name;              // UTF-8, the thread's name
    std::thread thread;            // made at the first start
    bool stopSignalled = false;
    bool threadEnded = false;
    // The armed expiry on the message clock; taken when it comes, like a
    // waitable timer that resets itself on release.
    std::optional<host::cClock::TimePoint> due;
};

namespace {

// The running main-thread timers by the id of their system timer.
struct sTimerMap {
    zemCore::cMutex lock;
    std::map<host::UINT_PTR, cNativeTimer*> timers;
};

sTimerMap& timerMap() {
    // Never destroyed: a timer may still stop while the process exits.
    static auto* made = new sTimerMap;
    return *made;
}

// The interval as the threaded implementation reads it.
std::chrono::milliseconds signedInterval(std::uint64_t interval) {
    return std::chrono::milliseconds(static_cast<std::int32_t>(static_cast<std::uint32_t>(interval)));
}

std::chrono::milliseconds atLeastOne(std::chrono::milliseconds delay) {
    return std::max(delay, std::chrono::milliseconds(1));
}

void announceFailure(const cExceptionBase& failure) {
    zemCore::cApplication::setLastException(failure);
    if (auto* native = zemCore::cNativeApplicationBase::getInstance())
        native->postMainThreadMessage(zemCore::lastExceptionMessage);
}

cString describedTimer(const std::string& name) {
    return name.empty() ? cString("an unnamed timer") : cString::format("the timer \"%s\"", name.c_str());
}

}  // namespace

cNativeTimer::cNativeTimer(cTimer& owner, bool ownThread, const cString& name)
    : mOwnThread(ownThread), mControl(std::make_shared<sControl>()) {
    mControl->owner = &owner;
    mControl->name = name.toStdString();
}

cNativeTimer::~cNativeTimer() {
    stop();
    auto& control = *mControl;
    std::unique_lock held(control.lock);
    const bool onTimerThread = control.thread.get_id() == std::this_thread::get_id();
    if (!control.thread.joinable() || onTimerThread) {
        // No thread, or a listener on the timer thread destroys its timer:
        // the tick stops calling listeners and the thread ends once it returns.
        control.alive = false;
        control.owner = nullptr;
        control.stopSignalled = true;
        control.running = false;
        control.due.reset();
        if (onTimerThread)
            control.thread.detach();
        return;
    }
    control.stopSignalled = true;
    control.wake.notify_all();
    // Measured on the message clock, like the timer's own waits; a clock
    // moved by hand wakes this wait through the watch.
    const auto clock = host::messageClock();
    const auto deadline = clock->now() + stopWaitLimit;
    const std::weak_ptr<sControl> watched = mControl;
    const auto clockWatch = clock->watchMoves([watched] {
        if (const auto alive = watched.lock()) {
            std::lock_guard woken(alive->lock);
            alive->wake.notify_all();
        }
    });
    while (!control.threadEnded) {
        const auto left = deadline - clock->now();
        if (left <= host::cClock::Duration::zero())
            break;
        control.wake.wait_until(held, std::chrono::steady_clock::now() + left);
    }
    const bool ended = control.threadEnded;
    control.alive = false;
    control.owner = nullptr;
    control.running = false;
    control.due.reset();
    held.unlock();
    if (ended) {
        control.thread.join();
        return;
    }
    // A thread cannot be ended safely from outside: the tick is left to finish
    // on its own, holding the control block, and it never reaches the timer.
    control.thread.detach();
    if (auto* application = zemCore::cApplication::instance())
        application->log(1, cString("A tick of ") + describedTimer(control.name) +
                                cString::format(" did not end within %lld ms of the timer's destruction; its thread "
                                                "was left running.",
                                                static_cast<long long>(stopWaitLimit.count())));
}

void cNativeTimer::start() {
    auto& control = *mControl;
    if (!mOwnThread) {
        if (mSystemTimerId != 0)
            return;
        control.firedCount = 0;
        createTimer();
        return;
    }
    std::lock_guard held(control.lock);
    if (control.running)
        return;
    control.firedCount = 0;
    if (!control.thread.joinable())
        control.thread = std::thread(&cNativeTimer::threadMain, mControl);
    control.running = true;
    control.due = host::messageClock()->now() + atLeastOne(signedInterval(control.owner->interval()));
    control.wake.notify_all();
}

void cNativeTimer::stop() {
    if (const host::UINT_PTR id = mSystemTimerId; id != 0) {
        assert(zemCore::isMainThread() && "a main-thread timer is stopped and destroyed on the main thread");
        auto& map = timerMap();
        std::lock_guard held(map.lock);
        host::killTimer(nullptr, id);
        map.timers.erase(id);
        mSystemTimerId = 0;
        return;
    }
    if (mOwnThread) {
        std::lock_guard held(mControl->lock);
        mControl->running = false;
    }
}

void cNativeTimer::stopMainThreadTimers() {
    // Stopped from a copy: each stop takes the map's lock itself.
    std::vector<cNativeTimer*> running;
    {
        auto& map = timerMap();
        std::lock_guard held(map.lock);
        for (const auto& [id, timer] : map.timers) running.push_back(timer);
    }
    for (auto* timer : running) timer->stop();
}

bool cNativeTimer::isRunning() const {
    return mSystemTimerId != 0 || mControl->running;
}

void cNativeTimer::createTimer() {
    if (!zemCore::isMainThread())
        throw cExceptionBase(cString("Standard cTimer cannot be started outside of main thread."));
    auto& map = timerMap();
    std::lock_guard held(map.lock);
    const auto interval = static_cast<host::UINT>(mControl->owner->interval());
    const host::UINT_PTR id = host::setTimer(nullptr, 0, interval, [](host::HWND, host::UINT, host::UINT_PTR timerId,
                                                                      std::uint32_t) { timerProc(timerId); });
    if (id == 0)
        throw cExceptionBase(cString("cNativeTimer::createTimer failed."));
    mSystemTimerId = id;
    map.timers.try_emplace(id, this);
}

void cNativeTimer::timerProc(host::UINT_PTR id) {
    cNativeTimer* timer = nullptr;
    {
        auto& map = timerMap();
        std::lock_guard held(map.lock);
        const auto found = map.timers.find(id);
        if (found == map.timers.end())
            return;
        timer = found->second;
    }
    // Held across the tick: a listener may destroy the timer.
    const auto control = timer->mControl;
    cTimer& owner = *control->owner;
    const bool oneShot = owner.mode() == TimerMode::OneShot;
    if (!oneShot || control->firedCount == 0) {
        zemCore::EventBase<cTimer&> listeners;
        beginTick(*control, owner, listeners);
        tick(*control, owner, listeners);
        if (!control->alive || !oneShot)
            return;
    }
    // Also reached when a nested loop inside the tick dispatches the same
    // timer again before it was stopped.
    timer->stop();
}

void cNativeTimer::beginTick(sControl& control, cTimer& owner, zemCore::EventBase<cTimer&>& listeners) {
    ++control.firedCount;
    listeners.copyListeners(owner.tickEvent);
}

void cNativeTimer::tick(sControl& control, cTimer& owner, zemCore::EventBase<cTimer&>& listeners) {
    try {
        listeners.fireWhile([&] { return control.alive.load(); }, owner);
    } catch (const cExceptionBase& failure) {
        announceFailure(failure);
    } catch (const std::exception& failure) {
        announceFailure(cExceptionBase(cString(failure.what())));
    } catch (const char* text) {
        announceFailure(cExceptionBase(cString(text != nullptr ? text : "")));
    } catch (...) {
        announceFailure(cExceptionBase(cString("A tick listener of ") + describedTimer(control.name) +
                                       " threw an exception of an unknown type."));
    }
}

void cNativeTimer::threadMain(std::shared_ptr<sControl> control) {
    if (!control->name.empty())
        host::setCurrentThreadName(control->name);
    const std::weak_ptr<sControl> watched = control;
    std::shared_ptr<const host::cClock> clock;
    std::shared_ptr<void> clockWatch;

    std::unique_lock held(control->lock);
    for (;;) {
        // The message clock may be replaced at any time; follow it.
        if (auto current = host::messageClock(); current != clock) {
            clock = std::move(current);
            clockWatch = clock->watchMoves([watched] {
                if (const auto alive = watched.lock()) {
                    std::lock_guard woken(alive->lock);
                    alive->wake.notify_all();
                }
            });
        }
        if (control->stopSignalled)
            break;
        const auto now = clock->now();
        if (!control->due || now < *control->due) {
            // Real time drives the wait; a clock moved by hand wakes it through the watch.
            if (control->due)
                control->wake.wait_until(held, std::chrono::steady_clock::now() + (*control->due - now));
            else
                control->wake.wait(held);
            continue;
        }

        control->due.reset();
        const auto noted = now;
        if (control->running) {
            cTimer& owner = *control->owner;
            {
                // Copied under the lock, while a destroying thread still
                // waits; released without it, for releasing a listener may
                // destroy the timer.
                zemCore::EventBase<cTimer&> listeners;
                beginTick(*control, owner, listeners);
                held.unlock();
                tick(*control, owner, listeners);
            }
            held.lock();
        }
        if (control->stopSignalled || control->owner == nullptr)
            break;
        const auto elapsed = std::chrono::ceil<std::chrono::milliseconds>(clock->now() - noted);
        const cTimer& owner = *control->owner;
        if (owner.mode() == TimerMode::Repeating && control->running)
            control->due = clock->now() + atLeastOne(signedInterval(owner.interval()) - elapsed);
        else
            control->running = false;
    }
    control->threadEnded = true;
    control->wake.notify_all();
}

}  // namespace zemUtilities
