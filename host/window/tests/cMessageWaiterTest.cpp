#include "host/window/cMessageWaiter.h"

#include "host/window/messages.h"
#include "host/window/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using host::cMessageWaiter;
using host::MSG;
using windowTest::kGuard;

namespace {

// A waiter that counts what the queue asks of it and sleeps like the default
// one. `onWait` runs once, in the first wait, with the lock let go: the part
// a display plays when input arrives while the queue sleeps.
class cRecordingWaiter final : public cMessageWaiter {
public:
    void wait(std::unique_lock<std::mutex>& held, Deadline until) override {
        const bool first = ++waits == 1;
        deadlines.push_back(until);
        if (onWait) {
            const auto input = std::exchange(onWait, nullptr);
            held.unlock();
            input();
            held.lock();
        }
        if (first)
            mFirstWait.set_value();
        const auto woken = [this] { return std::exchange(mWoken, false); };
        mWake.wait_until(held, until.value_or(std::chrono::steady_clock::now() + kGuard), woken);
    }
    void wake() override {
        ++wakes;
        mWoken = true;
        mWake.notify_one();
    }

    std::function<void()> onWait;
    std::atomic<int> waits{0};
    std::atomic<int> wakes{0};
    std::vector<Deadline> deadlines;  // read only after the queue's thread has ended
    // Whether the first wait began within the guard.
    [[nodiscard]] bool hasWaited() const {
        return mFirstWaitBegun.wait_for(kGuard) == std::future_status::ready;
    }

private:
    std::promise<void> mFirstWait;
    std::shared_future<void> mFirstWaitBegun = mFirstWait.get_future().share();
    bool mWoken = false;  // guarded by the message system's lock
    std::condition_variable mWake;
};

// Runs `body` on a thread of its own (a queue of its own, which ends with it).
void onOwnThread(const std::function<void()>& body) {
    auto done = std::async(std::launch::async, body);
    ASSERT_EQ(done.wait_for(kGuard), std::future_status::ready) << "the thread did not finish";
    done.get();
}

TEST(cMessageWaiterTest, GetMessageTakesWhatArrivesWhileItSleepsInTheWaiter) {
    auto waiter = std::make_shared<cRecordingWaiter>();
    waiter->onWait = [] { host::postMessage(nullptr, host::WM_APP + 1, 7, 0); };
    MSG msg;
    onOwnThread([&] {
        host::setMessageWaiter(waiter);
        ASSERT_TRUE(host::getMessage(msg));
    });
    EXPECT_EQ(msg.message, host::WM_APP + 1);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(waiter->waits, 1);
    EXPECT_EQ(waiter->wakes, 1);  // the post woke it
}

TEST(cMessageWaiterTest, PostsAndRepliesFromOtherThreadsWakeTheWaiter) {
    // A window of this thread, which another thread's send waits on.
    static const bool registered = host::registerClass(
        u"cMessageWaiterTestTarget",
        [](host::HWND, host::UINT message, host::WPARAM, host::LPARAM) { return static_cast<host::LRESULT>(message + 1); });
    ASSERT_TRUE(registered);
    const auto target = host::createWindow(u"cMessageWaiterTestTarget", u"", host::HWND_MESSAGE);
    ASSERT_NE(target, nullptr);

    auto waiter = std::make_shared<cRecordingWaiter>();
    std::promise<host::ThreadId> started;
    auto other = std::async(std::launch::async, [&] {
        host::setMessageWaiter(waiter);
        started.set_value(host::currentThreadId());
        MSG msg;
        const bool taken = host::getMessage(msg);
        return taken && msg.message == host::WM_APP + 2 ? host::sendMessage(target, host::WM_APP + 3, 0, 0) : 0;
    });
    auto id = started.get_future();
    ASSERT_EQ(id.wait_for(kGuard), std::future_status::ready);
    ASSERT_TRUE(waiter->hasWaited());  // asleep in getMessage
    ASSERT_TRUE(host::postThreadMessage(id.get(), host::WM_APP + 2, 0, 0));

    // Serve the send; its reply must wake the sender's waiter.
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    while (other.wait_for(0s) != std::future_status::ready && std::chrono::steady_clock::now() < deadline)
        host::waitMessage(10ms);
    ASSERT_EQ(other.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(other.get(), static_cast<host::LRESULT>(host::WM_APP + 4));
    EXPECT_GE(waiter->waits, 2);  // getMessage, then the send
    EXPECT_GE(waiter->wakes, 2);  // the post, then the reply
    EXPECT_TRUE(host::destroyWindow(target));
}

TEST(cMessageWaiterTest, WaitsEndAtTheWaitLimitOrTheNextTimer) {
    struct sCase {
        const char* name;
        std::chrono::milliseconds limit;
        std::function<void()> run;
    };
    // Limits long enough that a busy machine does not pass them before the
    // queue first sleeps (the queue then has nothing to wait for).
    const sCase cases[] = {
        {"waitMessage", 200ms, [] { EXPECT_FALSE(host::waitMessage(200ms)); }},
        {"timer", 250ms,
         [] {
             host::setTimer(nullptr, 0, 250, {});
             MSG msg;
             EXPECT_TRUE(host::getMessage(msg));
             EXPECT_EQ(msg.message, host::WM_TIMER);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto waiter = std::make_shared<cRecordingWaiter>();
        const auto before = std::chrono::steady_clock::now();
        onOwnThread([&] {
            host::setMessageWaiter(waiter);
            c.run();
        });
        const auto after = std::chrono::steady_clock::now();
        ASSERT_GE(waiter->waits, 1);
        ASSERT_TRUE(waiter->deadlines.front().has_value());
        EXPECT_GE(*waiter->deadlines.front(), before + c.limit);
        EXPECT_LE(*waiter->deadlines.front(), after + c.limit);
    }
}

// A send waits for its reply alone: a timer of the sending thread, even one
// already due, must not end the wait (it would wake again at once, over and
// over, until the reply came).
TEST(cMessageWaiterTest, ASendWaitsForItsReplyNotForTheSendersTimers) {
    static const bool registered = host::registerClass(
        u"cMessageWaiterTestReplier",
        [](host::HWND, host::UINT message, host::WPARAM, host::LPARAM) { return static_cast<host::LRESULT>(message + 1); });
    ASSERT_TRUE(registered);
    const auto target = host::createWindow(u"cMessageWaiterTestReplier", u"", host::HWND_MESSAGE);
    ASSERT_NE(target, nullptr);

    auto waiter = std::make_shared<cRecordingWaiter>();
    auto sender = std::async(std::launch::async, [&] {
        host::setMessageWaiter(waiter);
        host::setTimer(nullptr, 0, host::USER_TIMER_MINIMUM, {});
        return host::sendMessage(target, host::WM_APP + 5, 0, 0);
    });
    ASSERT_TRUE(waiter->hasWaited());  // the sender sleeps in its send
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    while (sender.wait_for(0s) != std::future_status::ready && std::chrono::steady_clock::now() < deadline)
        host::waitMessage(10ms);
    ASSERT_EQ(sender.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(sender.get(), static_cast<host::LRESULT>(host::WM_APP + 6));
    for (const auto& until : waiter->deadlines)
        EXPECT_FALSE(until.has_value());
    EXPECT_TRUE(host::destroyWindow(target));
}

TEST(cMessageWaiterTest, ANullWaiterGivesTheQueueBackToItsOwnWait) {
    auto waiter = std::make_shared<cRecordingWaiter>();
    onOwnThread([&] {
        host::setMessageWaiter(waiter);
        host::setMessageWaiter(nullptr);
        EXPECT_EQ(waiter.use_count(), 1);  // let go by the queue
        EXPECT_FALSE(host::waitMessage(1ms));
    });
    EXPECT_EQ(waiter->waits, 0);
}

}  // namespace
