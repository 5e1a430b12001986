/*
 * Message queues, message-only windows and timers for the threads of one process. Posted messages
 * go into the queue of the window's thread, which takes them with `getMessage` or `peekMessage`
 * and runs them through `dispatchMessage`; a message sent across threads waits in a separate list,
 * and its sender sleeps until the receiver has run it. Timers are not queued: a due one is turned
 * into WM_TIMER when the thread looks for its next message. All this state sits in one
 * `cMessageSystem` under one lock, which is let go around window and timer procedures.
 */
#include "platform/host/messages.h"

#include "platform/host/cMessageWaiter.h"
#include "platform/host/detail/cRegisteredMessageTable.h"
#include "platform/host/detail/caseFold.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace host {

namespace {

struct cThreadQueue;

// The waiter of every queue that has not been given another.
class cConditionWaiter final : public cMessageWaiter {
public:
    void wait(std::unique_lock<std::mutex>& held, Deadline until) override {
        if (until)
            mWake.wait_until(held, *until);
        else
            mWake.wait(held);
    }
    // One notification is enough, since a single thread waits here.
    void wake() override { mWake.notify_one(); }

private:
    std::condition_variable mWake;
};

// A message sent from another thread, shared by its sender (waiting for
// `done`) and the queue of the window's thread.
struct sSentMessage {
    MSG msg;
    // Shared ownership keeps the queue, and with it the waiter to wake, alive even if the sending
    // thread ends first.
    std::shared_ptr<cThreadQueue> sender;
    LRESULT result = 0;
    // Read and written under the system's lock, like `result`; set after `result`, by `complete`.
    bool done = false;
};

struct sTimer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    Clock::Duration interval{};
    Clock::TimePoint due{};
    std::shared_ptr<const TIMERPROC> proc;  // null: WM_TIMER goes to the window
    // Unique per start over the process; ties between due timers go to the
    // oldest, and a taken WM_TIMER names its procedure by it (in lParam) so
    // that a procedure stopped or replaced in between is not run.
    std::uint64_t serial = 0;
};

// One thread's queue. Only its own thread waits on `waiter`; every thread
// may wake it.
struct cThreadQueue {
    explicit cThreadQueue(ThreadId owner) : id(owner), waiter(std::make_shared<cConditionWaiter>()) {}

    const ThreadId id;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<sSentMessage>> sent;
    // Kept apart from `posted` so that WM_QUIT comes after the messages already posted. A second
    // `postQuitMessage` before it is taken replaces the code.
    std::optional<int> quitCode;
    std::vector<sTimer> timers;
    std::shared_ptr<cMessageWaiter> waiter;
};

struct sWindow {
    std::u16string className;
    std::u16string windowName;
    // Shared so that a running procedure outlives its window when it destroys that window itself.
    std::shared_ptr<const WNDPROC> proc;
    std::shared_ptr<cThreadQueue> owner;
};

// The process's windows, classes and queues. One lock guards all of it and is
// never held while a window or timer procedure runs, so procedures may call
// every function here.
class cMessageSystem {
public:
    cMessageSystem() : mClock(std::make_shared<SteadyClock>()) {}

    // The members below expect the caller to hold this, except `endThread`, which takes it itself.
    // A pointer from `findWindow` is good only until the lock is let go.
    std::mutex lock;

    std::shared_ptr<cThreadQueue> currentQueue();
    std::shared_ptr<cThreadQueue> findQueue(ThreadId id) const;
    void endThread(ThreadId id);

    sWindow* findWindow(HWND hwnd);
    HWND addWindow(sWindow window);
    void removeWindow(HWND hwnd);
    const std::map<std::uintptr_t, sWindow>& windows() const { return mWindows; }

    bool addClass(std::u16string_view name, WNDPROC proc);
    std::shared_ptr<const WNDPROC> classProc(std::u16string_view name) const;

    // Counts from 1, which leaves 0 free to mean "no procedure" in the lParam of a WM_TIMER.
    std::uint64_t newTimerSerial() { return ++mLastTimerSerial; }
    UINT_PTR newThreadTimerId() { return ++mLastThreadTimerId; }

    Clock::TimePoint now() const { return mClock->now(); }
    std::shared_ptr<const Clock> clock() const { return mClock; }
    // Returns the previous clock's watch, to be let go without the lock.
    std::shared_ptr<void> replaceClock(std::shared_ptr<const Clock> clock, std::shared_ptr<void> watch);
    void wakeAll();

    // Runs the oldest sent message waiting in `queue` with the lock released;
    // false when none waits.
    bool runOneSent(std::unique_lock<std::mutex>& held, cThreadQueue& queue);
    void runAllSent(std::unique_lock<std::mutex>& held, cThreadQueue& queue);
    // The next message for getMessage: posted, then WM_QUIT, then a due timer.
    bool takeNext(cThreadQueue& queue, MSG& msg, bool remove);
    // Sleeps until woken, the queue's next timer is due, or `until` (real time).
    void waitForWork(std::unique_lock<std::mutex>& held, cThreadQueue& queue,
                     std::optional<std::chrono::steady_clock::time_point> until);

private:
    static void complete(sSentMessage& sent, LRESULT result);

    std::unordered_map<ThreadId, std::shared_ptr<cThreadQueue>> mQueues;
    // Handle values only grow, so this order is the order of creation.
    std::map<std::uintptr_t, sWindow> mWindows;
    std::unordered_map<std::u16string, std::shared_ptr<const WNDPROC>> mClasses;  // by folded name
    // Spaced by 4 and far from the special handle values near 0 and -1.
    std::uintptr_t mNextHandle = 0x10000;
    std::uint64_t mLastTimerSerial = 0;
    UINT_PTR mLastThreadTimerId = 0;
    std::shared_ptr<const Clock> mClock;
    std::shared_ptr<void> mClockWatch;
};

cMessageSystem& messageSystem() {
    // Never destroyed: threads may still use it while the process exits.
    static auto* system = new cMessageSystem;
    return *system;
}

// Ends the thread's queue when the thread ends, before its id can be reused.
struct sQueueOwner {
    // 0 while the thread has no queue; `currentQueue` fills it in when it makes one.
    ThreadId id = 0;
    ~sQueueOwner() {
        if (id != 0)
            messageSystem().endThread(id);
    }
};

thread_local sQueueOwner tQueueOwner;

std::chrono::milliseconds clampedInterval(UINT elapseMs) {
    return std::chrono::milliseconds(std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
}

// 4,294,967,297 ms, for example, comes out as 1.
std::uint32_t clockMilliseconds(Clock::TimePoint time) {
    // Wraps like a tick count.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

// Makes the queue on the thread's first use, so a thread that never calls in here has none, and
// `postThreadMessage` to it fails.
std::shared_ptr<cThreadQueue> cMessageSystem::currentQueue() {
    const ThreadId id = currentThreadId();
    auto& queue = mQueues[id];
    if (!queue) {
        queue = std::make_shared<cThreadQueue>(id);
        tQueueOwner.id = id;
    }
    return queue;
}

std::shared_ptr<cThreadQueue> cMessageSystem::findQueue(ThreadId id) const {
    const auto found = mQueues.find(id);
    return found == mQueues.end() ? nullptr : found->second;
}

void cMessageSystem::endThread(ThreadId id) {
    std::lock_guard held(lock);
    const auto found = mQueues.find(id);
    if (found == mQueues.end())
        return;
    // A copy of the pointer, since erasing the map entry would otherwise let go of the queue while
    // it is still needed below.
    const auto queue = found->second;
    mQueues.erase(found);
    std::erase_if(mWindows, [&](const auto& entry) { return entry.second.owner == queue; });
    // Threads still waiting on messages to this one get 0; without this they would sleep forever.
    for (const auto& sent : queue->sent)
        complete(*sent, 0);
    queue->sent.clear();
    queue->posted.clear();
    queue->timers.clear();
}

sWindow* cMessageSystem::findWindow(HWND hwnd) {
    const auto found = mWindows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return found == mWindows.end() ? nullptr : &found->second;
}

HWND cMessageSystem::addWindow(sWindow window) {
    const std::uintptr_t handle = mNextHandle;
    mNextHandle += 4;
    mWindows.emplace(handle, std::move(window));
    return reinterpret_cast<HWND>(handle);
}

void cMessageSystem::removeWindow(HWND hwnd) {
    const auto found = mWindows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    if (found == mWindows.end())
        return;
    // The window's leftovers must go with it: its posted messages and timers are dropped, and
    // pending senders are answered with 0. The queue itself stays, as it may serve other windows.
    auto& queue = *found->second.owner;
    std::erase_if(queue.posted, [&](const MSG& msg) { return msg.hwnd == hwnd; });
    std::erase_if(queue.timers, [&](const sTimer& timer) { return timer.hwnd == hwnd; });
    std::erase_if(queue.sent, [&](const auto& sent) {
        if (sent->msg.hwnd != hwnd)
            return false;
        complete(*sent, 0);
        return true;
    });
    mWindows.erase(found);
}

bool cMessageSystem::addClass(std::u16string_view name, WNDPROC proc) {
    // `try_emplace` leaves an existing class alone, so registering a name again, in whatever case,
    // fails and keeps the first procedure.
    return mClasses.try_emplace(detail::foldCase(name), std::make_shared<const WNDPROC>(std::move(proc))).second;
}

std::shared_ptr<const WNDPROC> cMessageSystem::classProc(std::u16string_view name) const {
    const auto found = mClasses.find(detail::foldCase(name));
    return found == mClasses.end() ? nullptr : found->second;
}

std::shared_ptr<void> cMessageSystem::replaceClock(std::shared_ptr<const Clock> clock, std::shared_ptr<void> watch) {
    mClock = std::move(clock);
    std::swap(mClockWatch, watch);
    // Due times read from the old clock mean nothing on the new one.
    const auto now = mClock->now();
    // Each timer starts its whole interval again: one of 100 ms with 30 ms left is due 100 ms from
    // now on the new clock.
    for (auto& [id, queue] : mQueues)
        for (auto& timer : queue->timers)
            timer.due = now + timer.interval;
    // Sleeping threads worked out their wake time from the old due times and must do so again.
    wakeAll();
    return watch;
}

void cMessageSystem::wakeAll() {
    for (auto& [id, queue] : mQueues)
        queue->waiter->wake();
}

// `sent` must already be out of its queue, or be removed by the caller, so that it is answered
// just once. The lock is held, so the sender sees the result and `done` together.
void cMessageSystem::complete(sSentMessage& sent, LRESULT result) {
    sent.result = result;
    sent.done = true;
    sent.sender->waiter->wake();
}

bool cMessageSystem::runOneSent(std::unique_lock<std::mutex>& held, cThreadQueue& queue) {
    if (queue.sent.empty())
        return false;
    const auto sent = queue.sent.front();
    // Taken out before it runs: a procedure that looks for messages itself would otherwise run the
    // same one again.
    queue.sent.pop_front();
    std::shared_ptr<const WNDPROC> proc;
    if (const auto* window = findWindow(sent->msg.hwnd); window != nullptr && window->owner.get() == &queue)
        proc = window->proc;
    // The window is gone or belongs to another queue. This still counts as one handled message, so
    // the caller goes on to the next.
    if (!proc) {
        complete(*sent, 0);
        return true;
    }
    held.unlock();
    LRESULT result = 0;
    try {
        result = (*proc)(sent->msg.hwnd, sent->msg.message, sent->msg.wParam, sent->msg.lParam);
    } catch (...) {
        // The exception stays on this thread; the sender must not wait for a
        // result that will never come.
        held.lock();
        complete(*sent, 0);
        throw;
    }
    held.lock();
    complete(*sent, result);
    return true;
}

void cMessageSystem::runAllSent(std::unique_lock<std::mutex>& held, cThreadQueue& queue) {
    while (runOneSent(held, queue)) {
    }
}

// Expects the lock to be held. With `remove` false nothing changes, so the next call can find the
// same message again.
bool cMessageSystem::takeNext(cThreadQueue& queue, MSG& msg, bool remove) {
    if (!queue.posted.empty()) {
        msg = queue.posted.front();
        if (remove)
            queue.posted.pop_front();
        return true;
    }
    if (queue.quitCode) {
        msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(*queue.quitCode), 0};
        if (remove)
            queue.quitCode.reset();
        return true;
    }
    const auto now = mClock->now();
    sTimer* next = nullptr;
    // Picks the earliest due time, then the lowest serial: of two timers due at 100 with serials 4
    // and 7, serial 4 goes first.
    for (auto& timer : queue.timers)
        if (timer.due <= now && (next == nullptr || timer.due < next->due ||
                                 (timer.due == next->due && timer.serial < next->serial)))
            next = &timer;
    if (next == nullptr)
        return false;
    msg = MSG{next->hwnd, WM_TIMER, next->id, next->proc ? static_cast<LPARAM>(next->serial) : 0};
    // Counted from now and not from the missed due time, so a thread that was busy for several
    // intervals gets one WM_TIMER and no burst.
    if (remove)
        next->due = now + next->interval;
    return true;
}

void cMessageSystem::waitForWork(std::unique_lock<std::mutex>& held, cThreadQueue& queue,
                                 std::optional<std::chrono::steady_clock::time_point> until) {
    auto wakeAt = until;
    if (!queue.timers.empty()) {
        const auto nextDue =
            std::min_element(queue.timers.begin(), queue.timers.end(),
                             [](const sTimer& a, const sTimer& b) { return a.due < b.due; })
                ->due;
        // The wait itself runs in real time; a clock moved by hand wakes us
        // through its watch instead.
        const auto timerAt = std::chrono::steady_clock::now() + std::max(nextDue - mClock->now(), Clock::Duration::zero());
        if (!wakeAt || timerAt < *wakeAt)
            wakeAt = timerAt;
    }
    // The lock has been held since the caller found nothing to do, so no message can slip in
    // unnoticed before the wait. The wait may end without work, which is why callers check again
    // in a loop.
    queue.waiter->wait(held, wakeAt);
}

}  // namespace

bool registerClass(std::u16string_view className, WNDPROC windowProc) {
    if (className.empty() || !windowProc)
        return false;
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.addClass(className, std::move(windowProc));
}

// Only message-only windows can be made, and the class must exist. The calling thread becomes the
// owner, so its queue receives the window's messages. The procedure is not called here.
HWND createWindow(std::u16string_view className, std::u16string_view windowName, HWND parent) {
    if (parent != HWND_MESSAGE)
        return nullptr;
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    auto proc = system.classProc(className);
    if (!proc)
        return nullptr;
    return system.addWindow(
        sWindow{std::u16string(className), std::u16string(windowName), std::move(proc), system.currentQueue()});
}

bool destroyWindow(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    // Only the owning thread may destroy a window; on other threads this fails and changes
    // nothing.
    if (window == nullptr || window->owner->id != currentThreadId())
        return false;
    system.removeWindow(hwnd);
    return true;
}

bool isWindow(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.findWindow(hwnd) != nullptr;
}

HWND findWindow(HWND parent, std::optional<std::u16string_view> className,
                std::optional<std::u16string_view> windowName) {
    if (parent != HWND_MESSAGE)
        return nullptr;
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    // Handles grow, so the oldest matching window wins. A filter that is not given matches every
    // window, while an empty string must match an empty name.
    for (const auto& [handle, window] : system.windows())
        if ((!className || detail::equalsIgnoringCase(*className, window.className)) &&
            (!windowName || detail::equalsIgnoringCase(*windowName, window.windowName)))
            return reinterpret_cast<HWND>(handle);
    return nullptr;
}

LRESULT defWindowProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

bool postMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    std::shared_ptr<cThreadQueue> queue;
    if (hwnd == nullptr) {
        // Without a window the message goes to the caller's own queue, which is made if need be.
        queue = system.currentQueue();
    } else if (const auto* window = system.findWindow(hwnd)) {
        queue = window->owner;
    } else {
        return false;
    }
    queue->posted.push_back(MSG{hwnd, message, wParam, lParam});
    queue->waiter->wake();
    return true;
}

bool postThreadMessage(ThreadId thread, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto queue = system.findQueue(thread);
    if (!queue)
        return false;
    // There is no window to deliver to, so `dispatchMessage` drops such a message; the receiving
    // loop has to act on it itself.
    queue->posted.push_back(MSG{nullptr, message, wParam, lParam});
    queue->waiter->wake();
    return true;
}

LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& system = messageSystem();
    std::unique_lock held(system.lock);
    const auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return 0;
    const auto self = system.currentQueue();
    // On the window's own thread the procedure is called directly, ahead of anything queued.
    // Waiting for the own queue would never end.
    if (window->owner == self) {
        const auto proc = window->proc;
        held.unlock();
        return (*proc)(hwnd, message, wParam, lParam);
    }
    const auto sent = std::make_shared<sSentMessage>(sSentMessage{MSG{hwnd, message, wParam, lParam}, self});
    // `window` is not used after the next line: the loop below lets go of the lock, and the window
    // may be destroyed meanwhile. The shared `sent` still gets its answer then.
    window->owner->sent.push_back(sent);
    window->owner->waiter->wake();
    // Serve messages sent to us meanwhile: the receiver may be sending back.
    while (!sent->done)
        if (!system.runOneSent(held, *self))
            self->waiter->wait(held, std::nullopt);
    return sent->result;
}

bool getMessage(MSG& msg) {
    auto& system = messageSystem();
    std::unique_lock held(system.lock);
    const auto queue = system.currentQueue();
    for (;;) {
        // Sent messages come first in every round, since another thread is blocked on each.
        // `takeNext` follows without letting go of the lock.
        system.runAllSent(held, *queue);
        if (system.takeNext(*queue, msg, true))
            return msg.message != WM_QUIT;
        system.waitForWork(held, *queue, std::nullopt);
    }
}

bool peekMessage(MSG& msg, UINT removeFlags) {
    auto& system = messageSystem();
    std::unique_lock held(system.lock);
    const auto queue = system.currentQueue();
    // Runs even when nothing is returned, so a false answer does not mean that no procedure ran.
    system.runAllSent(held, *queue);
    return system.takeNext(*queue, msg, (removeFlags & PM_REMOVE) != 0);
}

bool waitMessage(std::chrono::milliseconds timeout) {
    // Measured in real time, whatever clock the timers use.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto& system = messageSystem();
    std::unique_lock held(system.lock);
    const auto queue = system.currentQueue();
    for (;;) {
        if (system.runOneSent(held, *queue)) {
            system.runAllSent(held, *queue);
            // A handled sent message counts as work too, so true does not promise that a message
            // is waiting in the queue.
            return true;
        }
        MSG next;
        // Only looks, so the message is still there for the `getMessage` or `peekMessage` that
        // follows.
        if (system.takeNext(*queue, next, false))
            return true;
        // Checked after the queue, so a timeout of 0 still looks once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        system.waitForWork(held, *queue, deadline);
    }
}

LRESULT dispatchMessage(const MSG& msg) {
    auto& system = messageSystem();
    std::unique_lock held(system.lock);
    const auto queue = system.currentQueue();
    // lParam holds the serial of the timer that was taken. If serial 5 was taken and the timer has
    // since been set again as 6, nothing matches and neither procedure runs.
    if (msg.message == WM_TIMER && msg.lParam != 0) {
        const auto timer = std::find_if(queue->timers.begin(), queue->timers.end(), [&](const sTimer& candidate) {
            return candidate.hwnd == msg.hwnd && candidate.id == msg.wParam &&
                   static_cast<LPARAM>(candidate.serial) == msg.lParam && candidate.proc;
        });
        if (timer == queue->timers.end())
            return 0;
        // The copy keeps the procedure alive while it runs, even if it kills or resets its own
        // timer.
        const auto proc = timer->proc;
        const auto time = clockMilliseconds(system.now());
        held.unlock();
        (*proc)(msg.hwnd, WM_TIMER, msg.wParam, time);
        return 0;
    }
    const auto* window = system.findWindow(msg.hwnd);
    // A message for a destroyed window, one without a window, or one for another thread's window
    // is dropped with 0.
    if (window == nullptr || window->owner != queue)
        return 0;
    const auto proc = window->proc;
    held.unlock();
    return (*proc)(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void postQuitMessage(int exitCode) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    // No wake is needed: the queue is that of the calling thread, which is not asleep.
    system.currentQueue()->quitCode = exitCode;
}

UINT registerWindowMessage(std::u16string_view name) {
    // Never destroyed, like the message system.
    static auto* table = new detail::cRegisteredMessageTable(detail::defaultRegisteredMessageFile());
    return table->idFor(name);
}

UINT_PTR setTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto queue = system.currentQueue();
    if (hwnd != nullptr) {
        const auto* window = system.findWindow(hwnd);
        if (window == nullptr || window->owner != queue)
            return 0;
    }
    // An existing timer with this window and id is restarted in place. Thread timers are matched
    // by id as well, so passing back an id returned earlier resets that timer.
    auto timer = std::find_if(queue->timers.begin(), queue->timers.end(),
                              [&](const sTimer& candidate) { return candidate.hwnd == hwnd && candidate.id == id; });
    if (timer == queue->timers.end()) {
        auto& added = queue->timers.emplace_back();
        added.hwnd = hwnd;
        // A new thread timer ignores the caller's id and gets a fresh one, which no other thread
        // timer has.
        added.id = hwnd != nullptr ? id : system.newThreadTimerId();
        timer = std::prev(queue->timers.end());
    }
    timer->interval = clampedInterval(elapseMs);
    timer->due = system.now() + timer->interval;
    timer->proc = timerProc ? std::make_shared<const TIMERPROC>(std::move(timerProc)) : nullptr;
    // A new serial on a restart too, so that a WM_TIMER already taken for the old setting no
    // longer runs a procedure.
    timer->serial = system.newTimerSerial();
    // Thread timers need the returned id for `killTimer`; for window timers 1 just means success.
    return hwnd != nullptr ? 1 : timer->id;
}

bool killTimer(HWND hwnd, UINT_PTR id) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    // `findQueue` and not `currentQueue`, so that a thread without a queue does not get one merely
    // for asking. Timers of other threads are out of reach.
    const auto queue = system.findQueue(currentThreadId());
    return queue && std::erase_if(queue->timers, [&](const sTimer& timer) {
                        return timer.hwnd == hwnd && timer.id == id;
                    }) > 0;
}

void setMessageClock(std::shared_ptr<const Clock> clock) {
    if (!clock)
        clock = std::make_shared<SteadyClock>();
    auto& system = messageSystem();
    // Registered before the lock is taken, because the callback takes the same lock. A move of the
    // clock before the swap below is not lost, as `replaceClock` reads the time again and wakes
    // all queues.
    auto watch = clock->watchMoves([&system] {
        std::lock_guard held(system.lock);
        system.wakeAll();
    });
    // Declared outside the inner block so that the old watch is let go after the lock; its
    // callback may need that lock.
    std::shared_ptr<void> previousWatch;
    {
        std::lock_guard held(system.lock);
        previousWatch = system.replaceClock(std::move(clock), std::move(watch));
    }
}

void setMessageWaiter(std::shared_ptr<cMessageWaiter> waiter) {
    if (!waiter)
        waiter = std::make_shared<cConditionWaiter>();
    auto& system = messageSystem();
    // Declared before the lock: the previous waiter ends with the lock let go.
    std::shared_ptr<cMessageWaiter> previous;
    std::lock_guard held(system.lock);
    // Applies to the calling thread's queue alone. That thread is here and not waiting, so nobody
    // is left asleep on the old waiter.
    previous = std::exchange(system.currentQueue()->waiter, std::move(waiter));
}

std::shared_ptr<const Clock> messageClock() {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.clock();
}

}  // namespace host
