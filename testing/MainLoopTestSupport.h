#pragma once

#include "core/MainThread.h"
#include "core/cApplication.h"
#include "core/cNativeApplication.h"

#include "platform/host/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// The process entry's start-up for a test executable of code that hands work
// to the main thread (worker records, boundary calls): including this header
// registers a global environment that records the gtest thread as the main
// thread and makes a windowless application before the first test, and
// destroys it after the last. Tests leave the application's queues as they
// found them.
namespace lumivorTesting {

using namespace std::chrono_literals;

// Only a guard against hanging: every wait ends as soon as its event happens.
inline constexpr std::chrono::milliseconds kMainLoopGuard = 20s;

class cMainLoopTestApplication : public zemCore::cApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

class cMainLoopEnvironment : public testing::Environment {
public:
    void SetUp() override {
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setFactory(
            [] { return std::make_unique<zemCore::cNativeApplication>(std::vector<zemCore::cString>{}); });
        zemCore::cApplication::setFactory([] { return std::make_unique<cMainLoopTestApplication>(); });
        ASSERT_NE(zemCore::cNativeApplicationBase::getInstance(), nullptr);
        ASSERT_NE(zemCore::cApplication::instance(), nullptr);
    }

    // The application first, then the native one, as the process entry ends.
    void TearDown() override {
        zemCore::cApplication::destroyInstance();
        zemCore::cNativeApplicationBase::setFactory(nullptr);
        zemCore::cNativeApplicationBase::setInstance(nullptr);
    }
};

// One per executable, however many sources include this header.
inline testing::Environment* const mainLoopEnvironment = testing::AddGlobalTestEnvironment(new cMainLoopEnvironment);

// Runs the main thread's messages as the main loop does until `done` answers
// true; false when the guard passed first. Failures of the loop's work (a
// rethrown worker failure, a throwing boundary call) leave it.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds guard = kMainLoopGuard) {
    auto& native = static_cast<zemCore::cNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
    const auto deadline = std::chrono::steady_clock::now() + guard;
    host::MSG message;
    while (!done()) {
        if (host::peekMessage(message, host::PM_REMOVE)) {
            native.handleMessage(message);
            continue;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            return false;
        // In short slices: what `done` waits for may come without a message.
        host::waitMessage(std::min(left, std::chrono::milliseconds(2)));
    }
    return true;
}

}  // namespace lumivorTesting
