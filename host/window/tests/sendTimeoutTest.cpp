#include "host/window/cMessageWaiter.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/windows.h"
#include "host/window/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using namespace host;

namespace {

// A thread that makes a window and pumps only when told to; the loop ends
// with the object.
class cIdleWindowThread {
public:
    cIdleWindowThread() {
        mThread = std::thread([this] {
            // The class outlives this object and keeps the procedure it was
            // first registered with, so each window gets this object's own.
            (void)registerClass(u"cIdleWindowThread", [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
            const HWND made = createWindow(u"cIdleWindowThread", u"", HWND_MESSAGE);
            setWindowProc(made, [this](HWND, UINT message, WPARAM, LPARAM) {
                if (message == WM_USER)
                    ran = true;
                return LRESULT{7};
            });
            mWindow.set_value(made);
            mPump.get_future().wait();
            MSG msg;
            while (peekMessage(msg, PM_REMOVE))
                dispatchMessage(msg);
        });
        window = windowTest::awaited(mWindow.get_future());
    }
    ~cIdleWindowThread() { finish(); }
    void finish() {
        if (!mThread.joinable())
            return;
        mPump.set_value();
        mThread.join();
    }

    HWND window = nullptr;
    std::atomic<bool> ran{false};

private:
    std::promise<HWND> mWindow;
    std::promise<void> mPump;
    std::thread mThread;
};

TEST(cSendTimeoutTest, TimesOutOnTheMessageClockAndWithdrawsTheMessage) {
    cHeadlessDisplay display;
    cIdleWindowThread other;
    std::atomic<bool> done{false};
    // Moves the clock until the send gives up; only the clock ends it.
    std::thread mover([&] {
        const auto guard = std::chrono::steady_clock::now() + 20s;
        while (!done && std::chrono::steady_clock::now() < guard) {
            display.clock().advance(1ms);
            std::this_thread::yield();
        }
    });
    const auto start = display.clock().now();
    LRESULT result = 99;
    EXPECT_EQ(sendMessageTimeout(other.window, WM_USER, 0, 0, SMTO_NORMAL, 100, &result), 0);
    done = true;
    mover.join();
    EXPECT_GE(display.clock().now() - start, 100ms);
    EXPECT_EQ(result, 99);
    other.finish();
    EXPECT_FALSE(other.ran);
}

TEST(cSendTimeoutTest, ServesSendsToTheWaitingThreadMeanwhile) {
    cHeadlessDisplay display;
    // Classes of this run alone: a class keeps the procedure it was made with.
    static int runs = 0;
    const std::string run = std::to_string(++runs);
    const std::u16string backClass = u"cSendTimeoutTest.Back" + std::u16string(run.begin(), run.end());
    const std::u16string thereClass = u"cSendTimeoutTest.There" + std::u16string(run.begin(), run.end());
    (void)registerClass(backClass, [](HWND, UINT message, WPARAM, LPARAM) {
        return message == WM_APP ? LRESULT{41} : LRESULT{0};
    });
    const HWND here = createWindow(backClass, u"", HWND_MESSAGE);
    std::promise<std::pair<HWND, ThreadId>> made;
    std::thread loop([&] {
        (void)registerClass(thereClass, [here](HWND, UINT message, WPARAM, LPARAM) {
            // Sends back to the thread that is waiting for this answer.
            return message == WM_USER ? sendMessage(here, WM_APP, 0, 0) + 1 : LRESULT{0};
        });
        made.set_value({createWindow(thereClass, u"", HWND_MESSAGE), currentThreadId()});
        MSG msg;
        while (getMessage(msg))
            dispatchMessage(msg);
    });
    const auto [there, thread] = windowTest::awaited(made.get_future());
    LRESULT result = 0;
    // The clock stands still: only the answer can end this wait.
    EXPECT_NE(sendMessageTimeout(there, WM_USER, 0, 0, SMTO_NORMAL, 1, &result), 0);
    EXPECT_EQ(result, 42);
    postThreadMessage(thread, WM_QUIT, 0, 0);
    loop.join();
    destroyWindow(here);
}

TEST(cSendTimeoutTest, AnswersInTimeAndFailsAtOnceForAThreadThatEnded) {
    cHeadlessDisplay display;
    HWND gone = nullptr;
    {
        cIdleWindowThread other;
        gone = other.window;
        std::thread pump([&] { other.finish(); });
        LRESULT result = 0;
        // The other thread serves the send while it pumps, or has ended first.
        const LRESULT sent = sendMessageTimeout(other.window, WM_USER, 0, 0, SMTO_NORMAL, 1000, &result);
        pump.join();
        if (sent != 0) {
            EXPECT_EQ(result, 7);
        }
    }
    LRESULT result = 5;
    EXPECT_EQ(sendMessageTimeout(gone, WM_USER, 0, 0, SMTO_NORMAL, 1000, &result), 0);
    EXPECT_EQ(sendMessage(gone, WM_USER, 0, 0), 0);
    EXPECT_EQ(result, 5);
}

// Tells, once, that something was sent or posted to its thread, and never
// sleeps: the thread only waits for that word and then ends.
class cFirstWakeWaiter : public cMessageWaiter {
public:
    void wait(std::unique_lock<std::mutex>&, Deadline) override {}
    void wake() override {
        if (!mTold.exchange(true))
            mWoken.set_value();
    }
    std::future<void> woken() { return mWoken.get_future(); }

private:
    std::atomic<bool> mTold{false};
    std::promise<void> mWoken;
};

TEST(cSendTimeoutTest, FailsWhenTheReceiverEndsBeforeTakingTheMessage) {
    cHeadlessDisplay display;
    std::promise<HWND> made;
    std::atomic<bool> ran{false};
    std::thread receiver([&] {
        const auto waiter = std::make_shared<cFirstWakeWaiter>();
        auto woken = waiter->woken();
        setMessageWaiter(waiter);
        (void)registerClass(u"cSendTimeoutTest.Ending", [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
        const HWND window = createWindow(u"cSendTimeoutTest.Ending", u"", HWND_MESSAGE);
        setWindowProc(window, [&ran](HWND, UINT, WPARAM, LPARAM) {
            ran = true;
            return LRESULT{7};
        });
        made.set_value(window);
        // The send is queued; the thread ends without taking it.
        (void)woken.wait_for(windowTest::kGuard);
    });
    const HWND window = windowTest::awaited(made.get_future());
    LRESULT result = 5;
    // The clock stands still: only the receiver's end can end this wait.
    EXPECT_EQ(sendMessageTimeout(window, WM_USER, 0, 0, SMTO_NORMAL, 1000, &result), 0);
    receiver.join();
    EXPECT_EQ(result, 5);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(isWindow(window));
}

}  // namespace
