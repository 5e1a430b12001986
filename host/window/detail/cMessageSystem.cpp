/*
 * Holds the process's windows, window classes and one message queue for each thread that asked for
 * one, and decides which message a thread gets next. A sent message is a record shared with its
 * sender: the receiving thread runs it in runOneSent, and complete or abandon wakes the sender.
 * takeNext picks among posted messages, quit, input, painting and timers, and waitForWork sleeps
 * until a wake or the next timer. The state is guarded by one lock, which callers hold; endThread
 * takes it itself, and runOneSent lets go of it around the window procedure.
 */
#include "host/window/detail/cMessageSystem.h"

#include "host/window/cMessageWaiter.h"
#include "host/text/detail/caseFold.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <condition_variable>
#include <stdexcept>
#include <utility>

namespace host::detail {

namespace {

// The waiter of every queue that has not been given another.
class cConditionWaiter final : public cMessageWaiter {
public:
    // `held` is released while waiting and taken again before returning. A condition variable may
    // also wake without cause, so the caller has to look at its queue again after each return.
    void wait(std::unique_lock<std::mutex>& held, Deadline until) override {
        if (until)
            mWake.wait_until(held, *until);
        else
            mWake.wait(held);
    }
    void wake() override { mWake.notify_one(); }

private:
    std::condition_variable mWake;
};

// Ends the thread's queue when the thread ends, before its id can be reused.
struct sQueueOwner {
    // 0 until the thread makes a queue; a thread that never did has nothing to end.
    ThreadId id = 0;
    ~sQueueOwner() {
        if (id != 0)
            messageSystem().endThread(id);
    }
};

// currentQueue writes the id here, and that use is what makes the destructor run at the thread's
// end.
thread_local sQueueOwner tQueueOwner;

}  // namespace

std::shared_ptr<cMessageWaiter> makeConditionWaiter() {
    return std::make_shared<cConditionWaiter>();
}

// Starts with one monitor of 1920 by 1080 at the default DPI, so there is a monitor before any
// display is asked.
cMessageSystem::cMessageSystem() : mClock(std::make_shared<cSteadyClock>()) {
    monitors.push_back(sMonitor{reinterpret_cast<HMONITOR>(std::uintptr_t{0x10}), RECT{0, 0, 1920, 1080},
                                RECT{0, 0, 1920, 1080}, USER_DEFAULT_SCREEN_DPI});
}

cMessageSystem& messageSystem() {
    // Never destroyed: threads may still use it while the process exits.
    static auto* system = new cMessageSystem;
    return *system;
}

// Creates the calling thread's queue at its first use, and with it arranges for the queue's end;
// findQueue never creates one.
std::shared_ptr<cThreadQueue> cMessageSystem::currentQueue() {
    const ThreadId id = currentThreadId();
    auto& queue = mQueues[id];
    if (!queue) {
        queue = std::make_shared<cThreadQueue>(id, makeConditionWaiter());
        tQueueOwner.id = id;
    }
    return queue;
}

std::shared_ptr<cThreadQueue> cMessageSystem::findQueue(ThreadId id) const {
    const auto found = mQueues.find(id);
    return found == mQueues.end() ? nullptr : found->second;
}

// Must not be called with the lock held, since it takes the lock itself and a std::mutex cannot be
// taken twice by one thread.
void cMessageSystem::endThread(ThreadId id) {
    std::lock_guard held(lock);
    const auto found = mQueues.find(id);
    if (found == mQueues.end())
        return;
    // This copy keeps the queue alive after its entry is erased and while its windows, which share
    // it, are removed.
    const auto queue = found->second;
    mQueues.erase(found);
    // The thread cannot take the messages of destruction any more: its
    // windows just go.
    for (const HWND hwnd : windowsInCreationOrder())
        if (const auto* window = findWindow(hwnd); window != nullptr && window->owner == queue)
            removeWindow(hwnd);
    // Whoever still waits for an answer from this thread is released; without this a sender with
    // no time limit would sleep forever.
    for (const auto& sent : queue->sent)
        abandon(*sent);
    queue->sent.clear();
    queue->posted.clear();
    queue->input.clear();
    queue->lastKeyPress.reset();
    queue->timers.clear();
}

sWindow* cMessageSystem::findWindow(HWND hwnd) {
    return mWindows.find(reinterpret_cast<std::uintptr_t>(hwnd));
}

// The serial only grows, so it gives the order of creation, which windowsInCreationOrder sorts by
// instead of by handle.
sWindow& cMessageSystem::addWindow() {
    const std::uint64_t handle = mWindows.add(sWindow{});
    if (handle == 0)
        throw std::length_error("no window handle left");
    auto& window = *mWindows.find(handle);
    window.handle = reinterpret_cast<HWND>(handle);
    window.serial = ++mLastSerial;
    return window;
}

// Takes every trace of the handle out of the shared state before the entry itself goes, without
// sending any message. An unknown handle changes nothing.
void cMessageSystem::removeWindow(HWND hwnd) {
    auto* window = findWindow(hwnd);
    if (window == nullptr)
        return;
    auto& queue = *window->owner;
    std::erase_if(queue.posted, [&](const MSG& msg) { return msg.hwnd == hwnd; });
    std::erase_if(queue.input, [&](const sInputMessage& input) {
        if (input.msg.hwnd != hwnd)
            return false;
        // A release meant for the window still ends the press.
        applyKeyChange(queue, input.changedKey, input.changedKeyDown);
        return true;
    });
    if (queue.lastKeyPress && queue.lastKeyPress->msg.hwnd == hwnd)
        queue.lastKeyPress.reset();
    std::erase_if(queue.timers, [&](const sTimer& timer) { return timer.hwnd == hwnd; });
    // Each waiting sender is woken without an answer, as the window's procedure will not run for
    // it.
    std::erase_if(queue.sent, [&](const auto& sent) {
        if (sent->msg.hwnd != hwnd)
            return false;
        abandon(*sent);
        return true;
    });
    if (auto* parent = findWindow(window->parent))
        std::erase(parent->children, hwnd);
    // Has to happen while the window is still known: orderTopLevels looks up the entries of this
    // list without a null check.
    std::erase(mTopLevels, hwnd);
    for (const HWND child : window->children)
        if (auto* orphan = findWindow(child))
            orphan->parent = nullptr;
    std::erase_if(touchTargets, [&](const auto& entry) { return entry.second == hwnd; });
    // Handles held by the input state are cleared, so that capture, focus and the like never name
    // a window that is gone.
    for (HWND* held : {&input.capture, &input.focus, &input.active, &input.tracking, &input.underMouse,
                       &input.lastClickWindow})
        if (*held == hwnd)
            *held = nullptr;
    mWindows.remove(reinterpret_cast<std::uintptr_t>(hwnd));
}

std::vector<HWND> cMessageSystem::windowsInCreationOrder() const {
    std::vector<std::pair<std::uint64_t, HWND>> live;
    mWindows.forEach([&](const sWindow& window) { live.emplace_back(window.serial, window.handle); });
    std::sort(live.begin(), live.end());
    std::vector<HWND> handles;
    handles.reserve(live.size());
    for (const auto& [serial, hwnd] : live)
        handles.push_back(hwnd);
    return handles;
}

// Keyed by the case-folded name, so "Edit" and "EDIT" are one class. A name already taken answers
// false and leaves the first class as it was.
bool cMessageSystem::addClass(sWindowClass windowClass) {
    auto key = foldCase(windowClass.name);
    return mClasses.try_emplace(std::move(key), std::make_shared<sWindowClass>(std::move(windowClass))).second;
}

std::shared_ptr<sWindowClass> cMessageSystem::findClass(std::u16string_view name) const {
    const auto found = mClasses.find(foldCase(name));
    return found == mClasses.end() ? nullptr : found->second;
}

// Swaps in the new watch and hands the old one back, so its destruction is left to the caller
// instead of happening in the middle of this change.
std::shared_ptr<void> cMessageSystem::replaceClock(std::shared_ptr<const cClock> clock, std::shared_ptr<void> watch) {
    mClock = std::move(clock);
    std::swap(mClockWatch, watch);
    // Due times read from the old clock mean nothing on the new one.
    const auto now = mClock->now();
    // Each timer starts a full interval again: one of 500 ms that had 100 ms to go is due 500 ms
    // from the new clock's now.
    for (auto& [id, queue] : mQueues)
        for (auto& timer : queue->timers)
            timer.due = now + timer.interval;
    // Sleeping threads computed their deadlines from the old clock and must compute them again.
    wakeAll();
    return watch;
}

void cMessageSystem::wakeAll() {
    for (auto& [id, queue] : mQueues)
        queue->waiter->wake();
}

// Key 0 stands for an input message that changes no key.
void cMessageSystem::applyKeyChange(cThreadQueue& queue, int key, bool down) {
    if (key == 0)
        return;
    const auto index = static_cast<std::size_t>(key & 0xFF);
    // The toggle flips only when the key goes from up to down, so auto-repeat leaves it alone:
    // down, down, up flips it once, and the next down flips it back.
    if (down && !queue.keyDown[index])
        queue.keyToggled[index] = !queue.keyToggled[index];
    queue.keyDown[index] = down;
}

// Leaves the toggles as they are, so a lock that is on stays on.
void cMessageSystem::releaseAllKeys() {
    input.keyDown.fill(false);
    for (const auto& [id, queue] : mQueues) {
        queue->keyDown.fill(false);
        // Input still waiting must not press a key again when it is taken later; the messages
        // themselves stay.
        for (auto& waiting : queue->input)
            waiting.changedKey = 0;
    }
}

// Sets `answered` besides `done`, which is how a sender tells a real result, even 0, from a
// message given up by abandon.
void cMessageSystem::complete(sSentMessage& sent, LRESULT result) {
    sent.result = result;
    sent.answered = true;
    sent.done = true;
    sent.sender->waiter->wake();
}

void cMessageSystem::abandon(sSentMessage& sent) {
    sent.done = true;
    sent.sender->waiter->wake();
}

// Called with `held` locked and returns or throws with it locked. Answers false only when nothing
// was waiting; a message whose window is gone counts as handled.
bool cMessageSystem::runOneSent(std::unique_lock<std::mutex>& held, cThreadQueue& queue) {
    if (queue.sent.empty())
        return false;
    const auto sent = queue.sent.front();
    // Taken off before the procedure runs, because the procedure may itself come back here and
    // must not find the same message again.
    queue.sent.pop_front();
    std::shared_ptr<const WNDPROC> proc;
    // The procedure's shared pointer is copied, so it stays valid if the window is destroyed or
    // given another procedure while the lock is released. `window` must not be used after that
    // point.
    if (const auto* window = findWindow(sent->msg.hwnd); window != nullptr && window->owner.get() == &queue)
        proc = window->proc;
    if (!proc) {
        abandon(*sent);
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
        abandon(*sent);
        throw;
    }
    held.lock();
    complete(*sent, result);
    return true;
}

// Also runs messages that arrive while earlier ones are being handled, since the queue is looked
// at anew each time.
void cMessageSystem::runAllSent(std::unique_lock<std::mutex>& held, cThreadQueue& queue) {
    while (runOneSent(held, queue)) {
    }
}

// The order of the blocks is the priority: a thread that always has posted messages gets no input,
// painting or timers. With `remove` false the queue is left unchanged, and a second look gives the
// same kind of message.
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
    if (!queue.input.empty()) {
        msg = queue.input.front().msg;
        if (remove) {
            // The key state changes when the message is taken, not when it arrived, so the thread
            // sees the keyboard as it was at this message. This must precede the move of the entry
            // into lastKeyPress.
            queue.lastExtraInfo = queue.input.front().extraInfo;
            queue.currentPointerFrame = std::move(queue.input.front().pointerFrame);
            applyKeyChange(queue, queue.input.front().changedKey, queue.input.front().changedKeyDown);
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
                queue.lastKeyPress = std::move(queue.input.front());
            queue.input.pop_front();
        }
        return true;
    }
    // WM_PAINT stays until the window is validated; parents come before
    // their children, top-level windows in z-order. Most looks find nothing
    // to paint, so a plain pass over the windows comes first.
    const bool anyToPaint = mWindows.any(
        [&](const sWindow& window) { return (window.update || window.frameDirty) && window.owner.get() == &queue; });
    std::vector<HWND> order;
    if (anyToPaint)
        for (const HWND top : mTopLevels)
            collectSubtree(top, order);
    for (const HWND hwnd : order) {
        auto* window = findWindow(hwnd);
        // The frame (the menu bar's band) is painted before the client area.
        if (window->owner.get() == &queue && window->frameDirty && window->redraw && isVisibleWindow(hwnd)) {
            // Unlike WM_PAINT, this is given once: taking it clears the flag, while `update` is
            // not touched here.
            msg = MSG{hwnd, WM_NCPAINT, 1, 0};
            if (remove)
                window->frameDirty = false;
            return true;
        }
        if (window->owner.get() == &queue && window->update && window->redraw && isVisibleWindow(hwnd)) {
            msg = MSG{hwnd, WM_PAINT, 0, 0};
            return true;
        }
    }
    const auto now = mClock->now();
    // The timer due longest goes first, and of two due at the same moment the one with the lower
    // serial.
    sTimer* next = nullptr;
    for (auto& timer : queue.timers)
        if (timer.due <= now && (next == nullptr || timer.due < next->due ||
                                 (timer.due == next->due && timer.serial < next->serial)))
            next = &timer;
    if (next == nullptr)
        return false;
    msg = MSG{next->hwnd, WM_TIMER, next->id, next->proc ? static_cast<LPARAM>(next->serial) : 0};
    // Counted from now and not from the missed due time, so ticks do not pile up: a timer of 100
    // ms due at 1000 and taken at 1350 gives one WM_TIMER and is next due at 1450.
    if (remove)
        next->due = now + next->interval;
    return true;
}

// Wakes at the earlier of `until` and the first timer: with `until` 500 ms away and a timer due in
// 120 ms, it sleeps 120 ms at most. With neither, only a wake ends the sleep.
void cMessageSystem::waitForWork(std::unique_lock<std::mutex>& held, cThreadQueue& queue,
                                 std::optional<cClock::TimePoint> until) {
    std::optional<cClock::TimePoint> wakeAt = until;
    for (const auto& timer : queue.timers)
        if (!wakeAt || timer.due < *wakeAt)
            wakeAt = timer.due;
    waitForReply(held, queue, wakeAt);
}

void cMessageSystem::waitForReply(std::unique_lock<std::mutex>& held, cThreadQueue& queue,
                                  std::optional<cClock::TimePoint> wakeAt) {
    cMessageWaiter::Deadline deadline;
    // A time already past gives a wait of zero, not a negative one.
    if (wakeAt) {
        // The wait itself runs in real time; a clock moved by hand wakes us
        // through its watch instead.
        deadline = std::chrono::steady_clock::now() + std::max(*wakeAt - mClock->now(), cClock::Duration::zero());
    }
    queue.waiter->wait(held, deadline);
}

// Every window up to the root has to be visible. A null or unknown handle, or a chain that breaks
// before a root, falls out of the loop as not visible.
bool cMessageSystem::isVisibleWindow(HWND hwnd) {
    for (auto* window = findWindow(hwnd); window != nullptr; window = findWindow(window->parent)) {
        if ((window->style & WS_VISIBLE) == 0 || window->messageOnly)
            return false;
        if (window->parent == nullptr)
            return true;
    }
    return false;
}

bool cMessageSystem::isEnabledWindow(HWND hwnd) {
    for (auto* window = findWindow(hwnd); window != nullptr; window = findWindow(window->parent)) {
        if ((window->style & WS_DISABLED) != 0)
            return false;
        if (window->parent == nullptr)
            return true;
    }
    return false;
}

// A window counts as its own descendant.
bool cMessageSystem::isDescendant(HWND ancestor, HWND hwnd) {
    for (auto* window = findWindow(hwnd); window != nullptr; window = findWindow(window->parent))
        if (window->handle == ancestor)
            return true;
    return false;
}

HWND cMessageSystem::rootOf(HWND hwnd) {
    auto* window = findWindow(hwnd);
    while (window != nullptr && window->parent != nullptr)
        window = findWindow(window->parent);
    return window != nullptr ? window->handle : nullptr;
}

// A window's rectangle is relative to its parent's client area, and its client area to its own
// rectangle, so the offsets add up to the root. A child at (10, 20) without a frame, in a root at
// (100, 50) whose client starts at (8, 31), gives (118, 101).
POINT cMessageSystem::clientOrigin(HWND hwnd) {
    POINT origin;
    for (auto* window = findWindow(hwnd); window != nullptr; window = findWindow(window->parent)) {
        origin.x += window->rect.left + window->client.left;
        origin.y += window->rect.top + window->client.top;
    }
    return origin;
}

RECT cMessageSystem::screenRect(HWND hwnd) {
    auto* window = findWindow(hwnd);
    if (window == nullptr)
        return RECT{};
    const POINT parentOrigin = window->parent != nullptr ? clientOrigin(window->parent) : POINT{};
    return offsetRect(window->rect, parentOrigin.x, parentOrigin.y);
}

// Puts a parent before its children, the order in which takeNext offers them for painting.
void cMessageSystem::collectSubtree(HWND hwnd, std::vector<HWND>& into) {
    auto* window = findWindow(hwnd);
    if (window == nullptr)
        return;
    into.push_back(hwnd);
    for (const HWND child : window->children)
        collectSubtree(child, into);
}

void cMessageSystem::orderTopLevels() {
    auto topmost = [this](HWND hwnd) {
        const auto* window = findWindow(hwnd);
        return window != nullptr && (window->exStyle & WS_EX_TOPMOST) != 0;
    };
    // The partition is stable, so the z-order within the topmost and within the others is kept.
    // The owner rule is applied afterwards and wins: an ordinary window owned by a topmost one
    // ends up above it.
    std::stable_partition(mTopLevels.begin(), mTopLevels.end(), topmost);
    // An owned window stays above its owner: move it just above when it fell
    // below. Owner chains are short, so a few passes settle them.
    for (std::size_t pass = 0; pass < mTopLevels.size(); ++pass) {
        // With W owned by O, the order O, X, W becomes W, O, X in the first pass, and the second
        // moves nothing and ends the loop. The bound on passes ends it even if owners formed a
        // ring.
        bool moved = false;
        for (std::size_t i = 0; i < mTopLevels.size(); ++i) {
            const auto* window = findWindow(mTopLevels[i]);
            const auto ownerAt = std::find(mTopLevels.begin(), mTopLevels.end(), window->ownerWindow);
            if (ownerAt == mTopLevels.end() || ownerAt > mTopLevels.begin() + static_cast<std::ptrdiff_t>(i))
                continue;
            const HWND hwnd = mTopLevels[i];
            mTopLevels.erase(mTopLevels.begin() + static_cast<std::ptrdiff_t>(i));
            // The owner is searched again, as the erase made ownerAt invalid.
            mTopLevels.insert(std::find(mTopLevels.begin(), mTopLevels.end(), window->ownerWindow), hwnd);
            moved = true;
        }
        if (!moved)
            break;
    }
}

LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return sendMessage(hwnd, message, wParam, lParam);
}

// The insets are how far the frame reaches in from each edge. A window with WS_THICKFRAME and
// WS_CAPTION has 8, 31, 8, 8 at 96 DPI, and 16, 62, 16, 16 at 192.
RECT frameInsets(DWORD style, DWORD exStyle, UINT dpi) {
    std::int32_t side = 0;
    if ((style & WS_THICKFRAME) != 0)
        side = 8;
    else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0)
        side = 3;
    else if ((style & WS_BORDER) != 0)
        side = 1;
    if ((exStyle & WS_EX_CLIENTEDGE) != 0)
        side += 2;
    if ((exStyle & WS_EX_STATICEDGE) != 0)
        side += 1;
    std::int32_t caption = 0;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits are compared; a window with
    // just one of them has no caption.
    if ((style & WS_CAPTION) == WS_CAPTION)
        caption = (exStyle & WS_EX_TOOLWINDOW) != 0 ? 17 : 23;
    const auto scaled = [dpi](std::int32_t value) { return mulDiv(value, static_cast<std::int32_t>(dpi), 96); };
    return RECT{scaled(side), scaled(side) + scaled(caption), scaled(side), scaled(side)};
}

// A native frame's insets are used as stored, without scaling by DPI; they apply to top-level
// windows alone, and children always get the computed frame.
RECT frameInsetsOf(const cMessageSystem& system, const sWindow& window) {
    RECT insets = system.nativeFrames && window.parent == nullptr && !window.messageOnly
                      ? window.nativeFrame
                      : frameInsets(window.style, window.exStyle, window.dpi);
    // The menu bar's band is ours to draw, under a native frame too.
    if (window.menuBar && window.parent == nullptr && !window.messageOnly)
        insets.top += mulDiv(19, static_cast<std::int32_t>(window.dpi), 96);
    return insets;
}

}  // namespace host::detail
