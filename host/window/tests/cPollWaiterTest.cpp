#include "host/window/cPollWaiter.h"

#include "host/window/messages.h"
#include "host/window/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace std::chrono_literals;
using windowTest::kGuard;

namespace {

class cPipe {
public:
    cPipe() { EXPECT_EQ(pipe(mEnds), 0); }
    ~cPipe() {
        close(mEnds[0]);
        close(mEnds[1]);
    }
    int readEnd() const { return mEnds[0]; }
    int writeEnd() const { return mEnds[1]; }

private:
    int mEnds[2] = {-1, -1};
};

TEST(cPollWaiterTest, PostsFromAnotherThreadAndDisplayEventsEndTheWait) {
    cPipe display;
    std::promise<host::ThreadId> started;
    auto loop = std::async(std::launch::async, [&] {
        const auto self = host::currentThreadId();
        // The display's events become messages of the loop's thread.
        host::setMessageWaiter(std::make_shared<host::cPollWaiter>(display.readEnd(), [&display, self] {
            char byte = 0;
            if (read(display.readEnd(), &byte, 1) == 1)
                host::postThreadMessage(self, host::WM_APP + static_cast<host::UINT>(byte), 0, 0);
        }));
        started.set_value(self);
        std::vector<host::UINT> seen;
        host::MSG msg;
        // Only the display's byte, seen by nothing but the wait, ends this.
        while (seen.empty() || seen.back() != host::WM_APP + 5) {
            if (!host::getMessage(msg))
                break;
            seen.push_back(msg.message);
        }
        return seen;
    });
    auto id = started.get_future();
    ASSERT_EQ(id.wait_for(kGuard), std::future_status::ready);
    ASSERT_TRUE(host::postThreadMessage(id.get(), host::WM_USER, 0, 0));
    const char event = 5;
    ASSERT_EQ(write(display.writeEnd(), &event, 1), 1);
    ASSERT_EQ(loop.wait_for(kGuard), std::future_status::ready);
    EXPECT_EQ(loop.get(), (std::vector<host::UINT>{host::WM_USER, host::WM_APP + 5}));
}

// A descriptor that hung up stays readable for poll: the display hears of it
// once, and later waits end only for their own reasons.
TEST(cPollWaiterTest, ADisplayThatHungUpIsHeardOnceAndNoLongerEndsWaits) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    close(ends[1]);
    int heard = 0;
    host::cPollWaiter waiter(ends[0], [&] { ++heard; });
    std::mutex lock;
    std::unique_lock held(lock);
    waiter.wait(held, std::chrono::steady_clock::now() + kGuard);
    EXPECT_EQ(heard, 1);
    waiter.wake();
    waiter.wait(held, std::chrono::steady_clock::now() + kGuard);
    EXPECT_EQ(heard, 1);
    close(ends[0]);
}

// Events that the display read off its descriptor while it drew (Xlib
// reads what comes while it waits for a reply) leave nothing for poll to
// see: the wait serves them at once instead of sleeping to its deadline.
TEST(cPollWaiterTest, EventsTheDisplayReadWhileItDrewAreServedWithoutSleeping) {
    cPipe display;
    bool queued = false;
    int heard = 0;
    host::cPollWaiter waiter(
        display.readEnd(),
        [&] {
            ++heard;
            queued = false;
        },
        [&] { queued = true; }, [&] { return queued; });
    std::mutex lock;
    std::unique_lock held(lock);
    waiter.wait(held, std::chrono::steady_clock::now() + kGuard);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(queued);
}

TEST(cPollWaiterTest, WaitEndsAtItsDeadline) {
    auto done = std::async(std::launch::async, [] {
        host::setMessageWaiter(std::make_shared<host::cPollWaiter>());
        return host::waitMessage(1ms);
    });
    ASSERT_EQ(done.wait_for(kGuard), std::future_status::ready);
    EXPECT_FALSE(done.get());
}

}  // namespace
