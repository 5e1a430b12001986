/*
 * Moves messages between threads through one queue per thread, all guarded by the message system's
 * lock. Posting appends to the owner's queue and wakes its waiter, while sending to another thread
 * queues a shared record and waits for it to be marked done. The retrieving calls first run what
 * other threads sent, then let the display read input, then take the next message. Window
 * procedures and timer callbacks are called here with the lock released, so they may call back
 * into these functions. The clock that drives timers and time-outs can be replaced, and so can
 * each thread's waiter.
 */
#include "host/window/messages.h"

#include "host/window/cMessageWaiter.h"
#include "host/window/detail/cMessageSystem.h"
#include "host/window/detail/cRegisteredMessageTable.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace host {

using detail::messageSystem;
using detail::sSentMessage;
using detail::sTimer;

namespace {

// Clamped while still a plain number, so an interval of 0 becomes USER_TIMER_MINIMUM and not a
// timer that is due at once.
std::chrono::milliseconds clampedInterval(UINT elapseMs) {
    return std::chrono::milliseconds(std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
}

std::uint32_t clockMilliseconds(cClock::TimePoint time) {
    // Wraps like a tick count.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

// Sends across threads and waits, serving what is sent to this thread
// meanwhile; `until` (on the message clock) bounds the wait. Null when the
// window's thread is the caller's. `failed` tells a time-out, and a receiver
// that went or failed before it answered, from an answer of 0.
std::optional<LRESULT> sendAcross(std::unique_lock<std::mutex>& held, HWND hwnd, UINT message, WPARAM wParam,
                                  LPARAM lParam, std::optional<cClock::TimePoint> until, bool& failed) {
    auto& system = messageSystem();
    // The caller must have found the window under this same hold of the lock; the result is not
    // checked again.
    const auto* window = system.findWindow(hwnd);
    const auto self = system.currentQueue();
    if (window->owner == self)
        return std::nullopt;
    // Kept as a copy of its own, because the lock is let go during the wait and the window may be
    // gone afterwards.
    const auto target = window->owner;
    // Shared between this call and the receiver's queue, so it outlives whichever of the two lets
    // go first.
    const auto sent =
        std::make_shared<sSentMessage>(sSentMessage{MSG{hwnd, message, wParam, lParam}, self, 0, false, false, nullptr});
    // A receiver may still run the message after the wait has ended, when
    // the sender's memory is gone.
    if (until)
        sent->parameters = std::make_unique<const detail::cParameterCopy>(sent->msg);
    target->sent.push_back(sent);
    target->waiter->wake();
    // Serve messages sent to us meanwhile: the receiver may be sending back.
    while (!sent->done) {
        // One message at a time, so that the answer is looked for again after each and the wait
        // ends as soon as it is there.
        if (system.runOneSent(held, *self))
            continue;
        if (until && system.now() >= *until) {
            // A message still queued is withdrawn and will not run. If the receiver has already
            // taken it, nothing is erased and it finishes on the copied parameters.
            std::erase(target->sent, sent);
            failed = true;
            return LRESULT{0};
        }
        system.waitForReply(held, *self, until);
    }
    // Done without an answer means the receiver ended or failed first. Only a real answer is
    // copied back, while the sender is still waiting and its memory is there.
    failed = !sent->answered;
    if (sent->answered && sent->parameters)
        sent->parameters->copyBack();
    return sent->result;
}

// Lets the display read what it holds when nothing comes before input; its
// waiter may be replaced meanwhile, so it is held for the call.
void lookForInput(std::unique_lock<std::mutex>& held, detail::cThreadQueue& queue) {
    // Posted messages and a pending quit come before input, so the display is not asked while
    // either waits.
    if (!queue.posted.empty() || queue.quitCode)
        return;
    const auto waiter = queue.waiter;
    waiter->readInput(held);
}

}  // namespace

bool postMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    std::shared_ptr<detail::cThreadQueue> queue;
    // Without a window the message goes to the calling thread's own queue.
    if (hwnd == nullptr) {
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
    bool failed = false;
    // A value means the window belongs to another thread and the sending is finished, with 0 if
    // the receiver went away.
    if (const auto result = sendAcross(held, hwnd, message, wParam, lParam, std::nullopt, failed))
        return *result;
    // Copied under the lock, so the call does not depend on the window's record once the lock is
    // released.
    const auto proc = window->proc;
    held.unlock();
    return (*proc)(hwnd, message, wParam, lParam);
}

LRESULT sendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           LRESULT* result) {
    auto& system = messageSystem();
    std::unique_lock held(system.lock);
    const auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return 0;
    // Bounds only the wait for another thread; a window of the calling thread is called directly
    // and may take longer.
    const auto until = system.now() + std::chrono::milliseconds(timeoutMs);
    bool failed = false;
    auto answer = sendAcross(held, hwnd, message, wParam, lParam, until, failed);
    // No value comes back before the lock was ever released, so the window found above is still
    // valid here.
    if (!answer) {
        const auto proc = window->proc;
        held.unlock();
        answer = (*proc)(hwnd, message, wParam, lParam);
    }
    if (failed)
        return 0;
    if (result != nullptr)
        *result = *answer;
    return 1;
}

bool getMessage(MSG& msg) {
    auto& system = messageSystem();
    std::unique_lock held(system.lock);
    const auto queue = system.currentQueue();
    // Each wake starts over from the sent messages, since the waiter may have been woken for one
    // of those and not for something takeNext can return.
    for (;;) {
        system.runAllSent(held, *queue);
        lookForInput(held, *queue);
        if (system.takeNext(*queue, msg, true))
            return msg.message != WM_QUIT;
        system.waitForWork(held, *queue, std::nullopt);
    }
}

bool peekMessage(MSG& msg, UINT removeFlags) {
    auto& system = messageSystem();
    std::unique_lock held(system.lock);
    const auto queue = system.currentQueue();
    system.runAllSent(held, *queue);
    lookForInput(held, *queue);
    return system.takeNext(*queue, msg, (removeFlags & PM_REMOVE) != 0);
}

bool waitMessage(std::chrono::milliseconds timeout) {
    // The time-out is measured in real time, because the message clock can be replaced by one that
    // does not advance by itself.
    const auto realDeadline = std::chrono::steady_clock::now() + timeout;
    auto& system = messageSystem();
    std::unique_lock held(system.lock);
    const auto queue = system.currentQueue();
    for (;;) {
        if (system.runOneSent(held, *queue)) {
            system.runAllSent(held, *queue);
            return true;
        }
        MSG next;
        // Only looks: the message stays queued for the getMessage or peekMessage that follows.
        if (system.takeNext(*queue, next, false))
            return true;
        const auto left = realDeadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        // The real time left is carried over to the message clock for the wait; the loop then
        // checks the real deadline again.
        system.waitForWork(held, *queue, system.now() + left);
    }
}

LRESULT dispatchMessage(const MSG& msg) {
    auto& system = messageSystem();
    std::unique_lock held(system.lock);
    const auto queue = system.currentQueue();
    // A timer with a callback is matched by its serial in lParam as well. Setting the timer again
    // gives it a new serial and killing it removes it, so a message taken earlier then finds no
    // match and calls nothing.
    if (msg.message == WM_TIMER && msg.lParam != 0) {
        const auto timer = std::find_if(queue->timers.begin(), queue->timers.end(), [&](const sTimer& candidate) {
            return candidate.hwnd == msg.hwnd && candidate.id == msg.wParam &&
                   static_cast<LPARAM>(candidate.serial) == msg.lParam && candidate.proc;
        });
        if (timer == queue->timers.end())
            return 0;
        // The copied pointer keeps the callback alive while it runs, even if it kills or resets
        // its own timer.
        const auto proc = timer->proc;
        const auto time = clockMilliseconds(system.now());
        held.unlock();
        (*proc)(msg.hwnd, WM_TIMER, msg.wParam, time);
        return 0;
    }
    const auto* window = system.findWindow(msg.hwnd);
    // A message for another thread's window is dropped here, not forwarded.
    if (window == nullptr || window->owner != queue)
        return 0;
    const auto proc = window->proc;
    held.unlock();
    return (*proc)(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool translateMessage(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto queue = system.currentQueue();
    // The characters were recorded with the key press, so only a message equal to that press in
    // all four fields yields them.
    auto& press = queue->lastKeyPress;
    if (!press || press->msg.hwnd != msg.hwnd || press->msg.message != msg.message ||
        press->msg.wParam != msg.wParam || press->msg.lParam != msg.lParam)
        return false;
    const auto characters = std::move(press->characters);
    // Used up by the first call: translating the same message again posts nothing more.
    press.reset();
    if (characters.empty() || system.findWindow(msg.hwnd) == nullptr)
        return false;
    const UINT charMessage = msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // One message per UTF-16 unit, so a character outside the basic plane arrives as two, high
    // surrogate first. No wake is needed, since the queue belongs to the running thread.
    for (const char16_t unit : characters)
        queue->posted.push_back(MSG{msg.hwnd, charMessage, unit, msg.lParam});
    return true;
}

void postQuitMessage(int exitCode) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto queue = system.currentQueue();
    // Kept beside the queue and not posted as a message; a second call before it is taken replaces
    // the code.
    queue->quitCode = exitCode;
    queue->waiter->wake();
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
    // The same window and id restart the existing timer with the new interval and callback instead
    // of adding a second one.
    auto timer = std::find_if(queue->timers.begin(), queue->timers.end(),
                              [&](const sTimer& candidate) { return candidate.hwnd == hwnd && candidate.id == id; });
    if (timer == queue->timers.end()) {
        auto& added = queue->timers.emplace_back();
        added.hwnd = hwnd;
        // Without a window the id passed in is not used for a new timer; the caller gets a fresh
        // one back and passes that to restart or kill it.
        added.id = hwnd != nullptr ? id : system.newThreadTimerId();
        timer = std::prev(queue->timers.end());
    }
    timer->interval = clampedInterval(elapseMs);
    timer->due = system.now() + timer->interval;
    timer->proc = timerProc ? std::make_shared<const TIMERPROC>(std::move(timerProc)) : nullptr;
    timer->serial = system.newTimerSerial();
    return hwnd != nullptr ? 1 : timer->id;
}

bool killTimer(HWND hwnd, UINT_PTR id) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    // May be null: a thread without a queue has no timers to kill. Timers are looked for only in
    // the calling thread's queue.
    const auto queue = system.findQueue(currentThreadId());
    return queue && std::erase_if(queue->timers, [&](const sTimer& timer) {
                        return timer.hwnd == hwnd && timer.id == id;
                    }) > 0;
}

void setMessageClock(std::shared_ptr<const cClock> clock) {
    if (!clock)
        clock = std::make_shared<cSteadyClock>();
    auto& system = messageSystem();
    // When the clock is moved, every waiting thread has to wake and compare its deadlines again.
    // The callback takes the lock, so it is registered before the lock is taken here.
    auto watch = clock->watchMoves([&system] {
        std::lock_guard held(system.lock);
        system.wakeAll();
    });
    // Declared outside the locked block so that the old watch ends after the lock is released; its
    // callback needs that lock.
    std::shared_ptr<void> previousWatch;
    {
        std::lock_guard held(system.lock);
        previousWatch = system.replaceClock(std::move(clock), std::move(watch));
    }
}

void setMessageWaiter(std::shared_ptr<cMessageWaiter> waiter) {
    if (!waiter)
        waiter = detail::makeConditionWaiter();
    auto& system = messageSystem();
    // Declared before the lock: the previous waiter ends with the lock let go.
    std::shared_ptr<cMessageWaiter> previous;
    std::lock_guard held(system.lock);
    // Replaces the waiter of the calling thread only; other threads keep theirs.
    previous = std::exchange(system.currentQueue()->waiter, std::move(waiter));
}

std::shared_ptr<const cClock> messageClock() {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.clock();
}

}  // namespace host
