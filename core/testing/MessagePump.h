#pragma once

#include "core/cNativeApplication.h"
#include "host/window/messages.h"

#include <chrono>
#include <functional>

namespace zemCoreTest {

// Handles the main thread's messages as the loop would until `done` holds;
// false when `timeout` passed first.
inline bool pumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto& native = static_cast<zemCore::cNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    host::MSG message;
    while (!done()) {
        if (host::peekMessage(message, host::PM_REMOVE)) {
            native.handleMessage(message);
            continue;
        }
        if (std::chrono::steady_clock::now() > deadline) return false;
        host::waitMessage(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace zemCoreTest
