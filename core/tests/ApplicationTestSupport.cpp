/*
 * Gives the core tests one live application and one native application, and the means to drive the
 * main thread from inside a test. A global gtest environment records the main thread, installs
 * both factories and creates both singletons before the first test; the accessors then cast the
 * singletons to the test classes. The pump and the guarded loop hand main-thread messages to the
 * native application, while polling and worker threads are bounded by the same kind of time guard.
 */
#include "ApplicationTestSupport.h"

#include "core/MainThread.h"

#include "platform/host/threads.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace zemCoreTest {
namespace {

class cApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // The factories go in before the first request for either instance, because
        // testApplication() and testNativeApplication() cast without a check and need objects of
        // the test classes.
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

    // The process entry's shut-down order: the application, then the native one.
    void TearDown() override {
        zemCore::cApplication::destroyInstance();
        zemCore::cNativeApplicationBase::setFactory(nullptr);
        zemCore::cNativeApplicationBase::setInstance(nullptr);
    }
};

// gtest takes ownership of the environment and deletes it itself. The pointer is there so that the
// registration runs during static initialisation, ahead of the test run.
[[maybe_unused]] testing::Environment* const gEnvironment =
    testing::AddGlobalTestEnvironment(new cApplicationEnvironment);

}  // namespace

std::vector<zemCore::cString> testArguments() {
    return {zemCore::cString("lumivor_core_tests"), zemCore::cString("-locale"), zemCore::cString("ja")};
}

cTestApplication& testApplication() {
    return static_cast<cTestApplication&>(*zemCore::cApplication::instance());
}

cTestNativeApplication& testNativeApplication() {
    return static_cast<cTestNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds guard) {
    auto& native = testNativeApplication();
    const auto deadline = std::chrono::steady_clock::now() + guard;
    host::MSG message;
    while (!done()) {
        // `done` is asked again after each message, so the pump stops at the message that fulfils
        // it and leaves later ones queued.
        if (host::peekMessage(message, host::PM_REMOVE)) {
            native.handleMessage(message);
            continue;
        }
        // The cast truncates: with 0.6 ms left the result is 0, which already counts as expired.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            return false;
        // In short slices: what `done` waits for may come without a message.
        host::waitMessage(std::min(left, std::chrono::milliseconds(2)));
    }
    return true;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds guard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

cWorkerThread::cWorkerThread(std::function<void()> body) : mState(std::make_shared<sState>()) {
    // The thread keeps its own reference to the state, so lock, flag and condition outlive the
    // object if the destructor has to detach.
    mThread = std::thread([body = std::move(body), state = mState] {
        try {
            // An exception leaving a thread function would terminate the process. Caught here, it
            // fails the test and `done` is still set, so the destructor can join.
            body();
        } catch (...) {
            ADD_FAILURE() << "a worker body threw";
        }
        std::lock_guard held(state->lock);
        state->done = true;
        state->ended.notify_all();
    });
}

cWorkerThread::~cWorkerThread() {
    std::unique_lock held(mState->lock);
    if (mState->ended.wait_for(held, kGuard, [&] { return mState->done; })) {
        held.unlock();
        mThread.join();
    } else {
        held.unlock();
        ADD_FAILURE() << "a worker thread did not end";
        mThread.detach();
    }
}

bool cWorkerThread::done() const {
    std::lock_guard held(mState->lock);
    return mState->done;
}

cReportRecorder::cReportRecorder() {
    // The object's address is the listener identifier, so recorders alive together do not collide
    // and the destructor removes this one's entry. The callback holds `this` and must be gone
    // before the object is.
    testApplication().errorEvent.addListener(reinterpret_cast<std::uintptr_t>(this),
                                             [this](std::shared_ptr<zemCore::cError> error) { reports.push_back(error); });
}

cReportRecorder::~cReportRecorder() {
    testApplication().errorEvent.removeListener(reinterpret_cast<std::uintptr_t>(this));
}

std::int32_t runGuardedMessageLoop() {
    std::mutex lock;
    std::condition_variable ended;
    bool loopEnded = false;
    const host::ThreadId mainThread = host::currentThreadId();
    std::thread guard([&] {
        std::unique_lock held(lock);
        // wait_for returns the predicate's value, so a loop that ended in time gets no stray
        // WM_QUIT.
        if (!ended.wait_for(held, kGuard, [&] { return loopEnded; }))
            host::postThreadMessage(mainThread, host::WM_QUIT, static_cast<host::WPARAM>(-1), 0);
    });
    const std::int32_t result = testNativeApplication().runMessageLoop();
    {
        // Setting the flag under the lock keeps the guard thread from missing it between its check
        // and its sleep.
        std::lock_guard held(lock);
        loopEnded = true;
    }
    ended.notify_one();
    guard.join();
    return result;
}

}  // namespace zemCoreTest
