#pragma once

#include <chrono>
#include <mutex>
#include <optional>

namespace host {

// How one thread's message queue sleeps until it has work. The queue keeps
// the messages; the waiter only sleeps and is woken. A condition variable by
// default; a display installs one that also watches its connection, so that
// input and posted messages end the same wait.
//
// Both calls come with the message system's lock held. wait() runs on the
// queue's own thread; wake() on any thread, also while nobody waits.
class cMessageWaiter {
public:
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;

    virtual ~cMessageWaiter() = default;

    // Sleeps until woken, until `until` has passed (none: no limit) or until
    // the waiter has work of its own. `held` is the message system's lock:
    // released while sleeping, held again on return. Returns only for one of
    // these: a caller that finds nothing waits again, so a wait that keeps
    // returning early spins. Never called again while a wait of the same
    // thread is in progress.
    virtual void wait(std::unique_lock<std::mutex>& held, Deadline until) = 0;

    // Ends the wait in progress. A waiter may instead let its next wait
    // return at once; a wake with nobody waiting is never needed, since the
    // queue looks at its messages under the lock before every wait.
    virtual void wake() = 0;

    // Reads what the display holds for the queue without sleeping, when the
    // queue looks for input (a display's library may hold events it read
    // already, which no descriptor shows). `held` as for wait().
    virtual void readInput(std::unique_lock<std::mutex>& held) {}
};

}  // namespace host
