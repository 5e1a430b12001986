#pragma once

#include "core/cNativeApplication.h"
#include "host/testing/MessagePump.h"
#include "host/window/messages.h"

#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace zemCoreTest {

// Handles the main thread's messages as the loop would until `done` holds;
// false when `timeout` passed first (host/testing/MessagePump.h).
inline bool pumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto& native = static_cast<zemCore::cNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
    return hostTesting::pumpMessagesUntil(done, timeout,
                                            [&native](const host::MSG& message) { native.handleMessage(message); });
}

// The future's value, the main thread's messages handled meanwhile; at the
// deadline the test ends with a failure naming `what`.
template <typename T>
T awaitFuture(std::future<T>& future, const std::string& what, std::chrono::milliseconds timeout) {
    return hostTesting::awaitFuture(future, what, [timeout](const std::function<bool()>& done) {
        return pumpMessagesUntil(done, timeout);
    });
}

}  // namespace zemCoreTest
