#pragma once

#include "host/window/messages.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>

// The one message pump under a deadline of every test: the calling thread's
// messages run until a condition holds or the deadline passes. The layers
// above give it their own way to handle a message (the application's, in
// core/testing/MessagePump.h); the host's tests dispatch them to their window.
namespace hostTesting {

// Runs the calling thread's messages, each through `handle`, until `done`
// answers true; false when `guard` passed first. Between messages it waits
// in slices of 2 ms at most: what `done` waits for may come without one.
inline bool pumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds guard,
                              const std::function<void(const host::MSG&)>& handle) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    host::MSG message;
    while (!done()) {
        if (host::peekMessage(message, host::PM_REMOVE)) {
            handle(message);
            continue;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds(0))
            return false;
        host::waitMessage(std::min(left, std::chrono::milliseconds(2)));
    }
    return true;
}

inline bool pumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds guard) {
    return pumpMessagesUntil(done, guard, [](const host::MSG& message) { host::dispatchMessage(message); });
}

// A wait that reached its deadline where the test has no value to go on
// with: thrown so that the test ends there, with GoogleTest's failure
// naming what it waited for, instead of blocking on what never comes.
class cWaitTimedOut : public std::runtime_error {
public:
    explicit cWaitTimedOut(const std::string& what)
        : std::runtime_error("the deadline passed while waiting for " + what) {}
};

// The future's value once `pump` (a pumpMessagesUntil with its guard) saw
// it ready; cWaitTimedOut naming `what` when the guard passed first.
template <typename T, typename Pump>
T awaitFuture(std::future<T>& future, const std::string& what, Pump&& pump) {
    if (!pump([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }))
        throw cWaitTimedOut(what);
    return future.get();
}

}  // namespace hostTesting
