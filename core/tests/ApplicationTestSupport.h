#pragma once

#include "core/cApplication.h"
#include "core/cNativeApplication.h"

#include "StringTestSupport.h"

#include "platform/host/eventlog.h"
#include "platform/host/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The test executable is one process with one application singleton and one
// main thread: the gtest thread, recorded by a global environment
// (ApplicationTestSupport.cpp) that also installs the factories below and
// makes both applications before the first test. Tests leave the singleton's
// queues as they found them, so their order does not matter.
namespace zemCoreTest {

using namespace std::chrono_literals;

// Only a guard against hanging: every wait ends as soon as its event happens.
inline constexpr std::chrono::milliseconds kGuard = 20s;

// The singleton's class: the product's classes derive from cApplication the
// same way.
class cTestApplication : public zemCore::cApplication {
public:
    using zemCore::cApplication::setEventSourceName;
    std::int32_t exitStatus() const override { return 0; }
};

// The windowless native application, counting the version reads.
class cTestNativeApplication : public zemCore::cNativeApplication {
public:
    using zemCore::cNativeApplication::cNativeApplication;

    zemCore::cVersion executableVersion() const override {
        ++versionReads;
        return zemCore::cNativeApplication::executableVersion();
    }

    mutable std::atomic<int> versionReads{0};
};

// The arguments the environment gives the native application.
std::vector<zemCore::cString> testArguments();

cTestApplication& testApplication();
cTestNativeApplication& testNativeApplication();

// Runs the main thread's messages as the main loop does until `done` answers
// true; false when the guard passed first. Failures of the loop's work (a
// rethrown worker failure, a throwing boundary call) leave it.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds guard = kGuard);

// Polls until `done` answers true; false when the guard passed first.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds guard = kGuard);

// Runs a body on a thread of its own. The object's end waits for the body
// within the guard; a body still running then (a deadlock under test) is left
// behind, detached, so that the test fails instead of hanging.
class cWorkerThread {
public:
    explicit cWorkerThread(std::function<void()> body);
    ~cWorkerThread();
    cWorkerThread(const cWorkerThread&) = delete;
    cWorkerThread& operator=(const cWorkerThread&) = delete;

    bool done() const;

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
    std::vector<host::sEventLogEntry> entries() const { return mLog->entries(); }

private:
    std::shared_ptr<host::cMemoryEventLog> mLog;
    std::shared_ptr<host::cEventLog> mPrevious;
};

// Records what the application reports while it lives.
class cReportRecorder {
public:
    cReportRecorder();
    ~cReportRecorder();
    std::vector<std::shared_ptr<zemCore::cError>> reports;
};

// Runs the main loop to its end. A loop that no failure ends is ended by a
// WM_QUIT with code -1 once the guard has passed.
std::int32_t runGuardedMessageLoop();

}  // namespace zemCoreTest
