#pragma once

#include "host/window/cMessageWaiter.h"

#include <functional>

namespace host {

// A waiter that sleeps in poll() on an eventfd of its own, which posts, sends
// and clock moves wake, and on a display's descriptor when given one, so that
// the display's events end the same wait. The deadline (the next timer, a
// send's time-out) becomes poll's time-out.
//
// Installed by a display on the thread whose loop serves it (setMessageWaiter).
// `onReadable` runs on that thread, without the message system's lock, each
// time the descriptor is readable; it reads the events and queues what they
// mean; once more when the descriptor hangs up or fails, after which it is
// no longer watched; and each time the queue looks for input (readInput),
// where it must not block. `beforeSleep` runs on that thread, without the
// lock, before every sleep (a display draws what changed and flushes its
// requests there). `holdsRead`, asked after `beforeSleep`, tells whether the
// display holds events it has read off the descriptor already (Xlib reads
// what has come while it waits for a reply), which poll cannot see: the wait
// then does not sleep but calls `onReadable` at once. Throws
// std::system_error when no eventfd can be had.
class cPollWaiter final : public cMessageWaiter {
public:
    cPollWaiter();
    cPollWaiter(int displayDescriptor, std::function<void()> onReadable, std::function<void()> beforeSleep = {},
                std::function<bool()> holdsRead = {});
    ~cPollWaiter() override;
    cPollWaiter(const cPollWaiter&) = delete;
    cPollWaiter& operator=(const cPollWaiter&) = delete;

    void wait(std::unique_lock<std::mutex>& held, Deadline until) override;
    void wake() override;
    void readInput(std::unique_lock<std::mutex>& held) override;

private:
    int mEvent = -1;
    // Not ours: the display closes it. -1 once it hung up or failed, which
    // it then stays: watching it still would end every wait at once.
    int mDisplay = -1;
    std::function<void()> mOnReadable;
    std::function<void()> mBeforeSleep;
    std::function<bool()> mHoldsRead;
};

}  // namespace host
