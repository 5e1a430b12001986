#include "host/window/cPollWaiter.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <system_error>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace host {

cPollWaiter::cPollWaiter() : cPollWaiter(-1, {}) {}

cPollWaiter::cPollWaiter(int displayDescriptor, std::function<void()> onReadable, std::function<void()> beforeSleep,
                         std::function<bool()> holdsRead)
    : mDisplay(displayDescriptor), mOnReadable(std::move(onReadable)), mBeforeSleep(std::move(beforeSleep)),
      mHoldsRead(std::move(holdsRead)) {
    mEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (mEvent < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd for the message queue");
}

cPollWaiter::~cPollWaiter() {
    close(mEvent);
}

void cPollWaiter::wait(std::unique_lock<std::mutex>& held, Deadline until) {
    int timeoutMs = -1;
    if (until) {
        const auto left = *until - std::chrono::steady_clock::now();
        // Rounded up: waking before the deadline would only wait again.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        timeoutMs = static_cast<int>(std::clamp<std::int64_t>(ms, 0, INT_MAX));
    }
    pollfd watched[2] = {{mEvent, POLLIN, 0}, {mDisplay, POLLIN, 0}};
    const nfds_t count = mDisplay >= 0 ? 2 : 1;
    held.unlock();
    // Events that the display read while it drew wait in its own queue:
    // served now, not once something else wakes the poll (a click, a map or
    // a focus change read that way lay there until the user's next input).
    bool alreadyRead = false;
    try {
        if (mBeforeSleep)
            mBeforeSleep();
        alreadyRead = mDisplay >= 0 && mHoldsRead && mHoldsRead();
    } catch (...) {
        held.lock();
        throw;
    }
    const int ready = poll(watched, count, alreadyRead ? 0 : timeoutMs);
    if (ready > 0 && (watched[0].revents & POLLIN) != 0) {
        std::uint64_t wakes = 0;
        // Drains the count; a failure only means another wait returns early.
        (void)read(mEvent, &wakes, sizeof wakes);
    }
    const bool gone = ready > 0 && count == 2 && (watched[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    if (gone)
        mDisplay = -1;
    try {
        if ((alreadyRead || (ready > 0 && count == 2 && ((watched[1].revents & POLLIN) != 0 || gone))) && mOnReadable)
            mOnReadable();
    } catch (...) {
        held.lock();
        throw;
    }
    held.lock();
}

void cPollWaiter::readInput(std::unique_lock<std::mutex>& held) {
    if (mDisplay < 0 || !mOnReadable)
        return;
    held.unlock();
    try {
        mOnReadable();
    } catch (...) {
        held.lock();
        throw;
    }
    held.lock();
}

void cPollWaiter::wake() {
    const std::uint64_t one = 1;
    // Only fails when the count is at its limit, which wakes the wait anyway.
    (void)write(mEvent, &one, sizeof one);
}

}  // namespace host
