#pragma once

#include "core/threads/MainThread.h"
#include "core/cApplication.h"
#include "core/cNativeApplication.h"

#include "host/system/eventlog.h"
#include "host/testing/MessagePump.h"
#include "host/window/messages.h"
#include "host/process/threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The process entry's start-up for a test executable of code that hands work
// to the main thread (worker records, boundary calls, timers): including this
// header registers one global environment that records the gtest thread as the
// main thread and makes both applications before the first test, and destroys
// them after the last, in the process entry's order. Tests leave the
// singleton's queues as they found them, so their order does not matter.
namespace lumivorTesting {

using namespace std::chrono_literals;

// Only a guard against hanging: every wait ends as soon as its event happens.
inline constexpr std::chrono::milliseconds kMainLoopGuard = 20s;

// The singleton's class: the product's classes derive from cApplication the
// same way.
class cTestApplication : public zemCore::cApplication {
public:
    using zemCore::cApplication::setEventSourceName;
    std::int32_t exitStatus() const override { return 0; }
};

// The windowless native application, counting the version reads and the
// updater's set-ups and checks asked of it.
class cTestNativeApplication : public zemCore::cNativeApplication {
public:
    using zemCore::cNativeApplication::cNativeApplication;

    zemCore::cVersion executableVersion() const override {
        ++versionReads;
        return zemCore::cNativeApplication::executableVersion();
    }
    void setUpUpdater() override { ++updaterSetUps; }
    void checkForUpdatesWithUI() override { ++updateChecks; }

    mutable std::atomic<int> versionReads{0};
    int updaterSetUps = 0;
    int updateChecks = 0;
};

// The arguments the environment gives the native application.
inline std::vector<zemCore::cString> testArguments() {
    return {zemCore::cString("lumivor_tests"), zemCore::cString("-locale"), zemCore::cString("ja")};
}

inline cTestApplication& testApplication() {
    return static_cast<cTestApplication&>(*zemCore::cApplication::instance());
}

inline cTestNativeApplication& testNativeApplication() {
    return static_cast<cTestNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
}

class cMainLoopEnvironment : public testing::Environment {
public:
    void SetUp() override {
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setFactory(
            [] { return std::make_unique<cTestNativeApplication>(testArguments()); });
        zemCore::cApplication::setFactory([] {
            auto application = std::make_unique<cTestApplication>();
            application->setName("Lumivor Tests");
            application->setCompany("Lumivor Test Company");
            return application;
        });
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

// Handles every message the main thread's queue holds now, as the main loop
// would, without waiting for more.
inline void handlePendingMessages() {
    auto& native = testNativeApplication();
    host::MSG message;
    while (host::peekMessage(message, host::PM_REMOVE))
        native.handleMessage(message);
}

// Runs the main thread's messages as the main loop does until `done` answers
// true; false when the guard passed first (host/testing/MessagePump.h).
// Failures of the loop's work (a rethrown worker failure, a throwing boundary
// call) leave it.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds guard = kMainLoopGuard) {
    auto& native = testNativeApplication();
    return hostTesting::pumpMessagesUntil(done, guard,
                                            [&native](const host::MSG& message) { native.handleMessage(message); });
}

// Polls until `done` answers true; false when the guard passed first.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds guard = kMainLoopGuard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Runs a body on a thread of its own. The object's end waits for the body
// within the guard; a body still running then (a deadlock under test) is left
// behind, detached, so that the test fails instead of hanging.
class cWorkerThread {
public:
    explicit cWorkerThread(std::function<void()> body) : mState(std::make_shared<sState>()) {
        mThread = std::thread([body = std::move(body), state = mState] {
            try {
                body();
            } catch (...) {
                ADD_FAILURE() << "a worker body threw";
            }
            std::lock_guard held(state->lock);
            state->done = true;
            state->ended.notify_all();
        });
    }

    ~cWorkerThread() {
        std::unique_lock held(mState->lock);
        if (mState->ended.wait_for(held, kMainLoopGuard, [&] { return mState->done; })) {
            held.unlock();
            mThread.join();
        } else {
            held.unlock();
            ADD_FAILURE() << "a worker thread did not end";
            mThread.detach();
        }
    }

    cWorkerThread(const cWorkerThread&) = delete;
    cWorkerThread& operator=(const cWorkerThread&) = delete;

    bool done() const {
        std::lock_guard held(mState->lock);
        return mState->done;
    }

private:
    struct sState {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
    };

    std::shared_ptr<sState> mState;
    std::thread mThread;
};

// The process-wide event log replaced by a memory log for the scope.
class cScopedEventLog {
public:
    cScopedEventLog() : mLog(std::make_shared<host::cMemoryEventLog>()), mPrevious(host::setEventLog(mLog)) {}
    ~cScopedEventLog() { host::setEventLog(mPrevious); }
    cScopedEventLog(const cScopedEventLog&) = delete;
    cScopedEventLog& operator=(const cScopedEventLog&) = delete;

    std::vector<host::sEventLogEntry> entries() const { return mLog->entries(); }

private:
    std::shared_ptr<host::cMemoryEventLog> mLog;
    std::shared_ptr<host::cEventLog> mPrevious;
};

// Records what the application reports while it lives.
class cReportRecorder {
public:
    cReportRecorder() {
        testApplication().errorEvent.addListener(
            reinterpret_cast<std::uintptr_t>(this),
            [this](std::shared_ptr<zemCore::cError> error) { reports.push_back(std::move(error)); });
    }
    ~cReportRecorder() { testApplication().errorEvent.removeListener(reinterpret_cast<std::uintptr_t>(this)); }
    cReportRecorder(const cReportRecorder&) = delete;
    cReportRecorder& operator=(const cReportRecorder&) = delete;

    std::vector<std::shared_ptr<zemCore::cError>> reports;
};

// Runs the main loop to its end. A loop that no failure ends is ended by a
// WM_QUIT with code -1 once the guard has passed.
inline std::int32_t runGuardedMessageLoop() {
    std::mutex lock;
    std::condition_variable ended;
    bool loopEnded = false;
    const host::ThreadId mainThread = host::currentThreadId();
    std::thread guard([&] {
        std::unique_lock held(lock);
        if (!ended.wait_for(held, kMainLoopGuard, [&] { return loopEnded; }))
            host::postThreadMessage(mainThread, host::WM_QUIT, static_cast<host::WPARAM>(-1), 0);
    });
    const std::int32_t result = testNativeApplication().runMessageLoop(true);
    {
        std::lock_guard held(lock);
        loopEnded = true;
    }
    ended.notify_one();
    guard.join();
    return result;
}

}  // namespace lumivorTesting
