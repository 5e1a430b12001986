/*
 * Tests the host's message queues, cross-thread sends, window lookup, timers and registered
 * messages. Helper threads own windows or send to them, and waits on them are bounded by a guard,
 * so that a deadlock shows up as a failed check. The fixture installs a manual clock, so timers
 * and send timeouts move only when a test advances it, and ticks are seen only once the queue is
 * pumped. Tests set up the state first, prove through futures or probes that the other thread has
 * reached the wanted point, and only then pump, destroy or advance.
 */
#include "host/window/messages.h"
#include "host/testing/MessagePump.h"

#include "host/window/tests/WindowTestSupport.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using host::HWND;
using host::LPARAM;
using host::LRESULT;
using host::MSG;
using host::ThreadId;
using host::UINT;
using host::UINT_PTR;
using host::WPARAM;
using windowTest::ascii;
using windowTest::kGuard;

namespace {

// A window of a class of its own, owned by the calling thread.
HWND makeWindow(host::WNDPROC proc, std::u16string_view windowName = u"") {
    // Atomic because helper threads create their windows through this function too. A fresh number
    // gives a class name that is not yet taken, which matters as registering a name twice is
    // refused.
    static std::atomic<int> classCount{0};
    const auto className = ascii("cMessagesTest" + std::to_string(++classCount));
    EXPECT_TRUE(host::registerClass(className, std::move(proc)));
    return host::createWindow(className, windowName, host::HWND_MESSAGE);
}

// For windows that need no behaviour of their own, and as the fallback for messages a test does
// not handle.
LRESULT ignore(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return host::defWindowProc(hwnd, message, wParam, lParam);
}

// Runs the calling thread's loop until `done` answers true; false when the
// guard passed first.
bool pumpUntil(const std::function<bool()>& done) {
    return hostTesting::pumpMessagesUntil(done, kGuard);
}

// Runs everything the queue holds now.
void pumpWaiting() {
    MSG msg;
    // Stops at the first empty look and does not wait, so a message that another thread posts
    // later may be missed. Use pumpUntil when something has still to arrive.
    while (host::peekMessage(msg, host::PM_REMOVE))
        host::dispatchMessage(msg);
}

// Runs `body` on a thread of its own. Every wait for it is bounded: a thread
// that does not end in time (a deadlock under test) is left behind, detached,
// so that the test fails instead of hanging.
template <typename T>
class cBoundedThread {
public:
    explicit cBoundedThread(std::function<T()> body) {
        std::packaged_task<T()> task(std::move(body));
        // The future must be taken before the task is moved into the thread. An exception thrown
        // by the body is stored there and comes out of get().
        mResult = task.get_future();
        mThread = std::thread(std::move(task));
    }
    ~cBoundedThread() {
        // A std::thread that is destroyed while joinable ends the program, so it is either joined
        // or detached here. This can block for as long as the guard.
        if (finished())
            mThread.join();
        else
            mThread.detach();
    }

    // A result already taken was finished.
    [[nodiscard]] bool finished() const {
        // get() leaves the future invalid, and waiting on an invalid future is undefined, so that
        // is tested first. Otherwise the call blocks until the body ends or the guard passes.
        return !mResult.valid() || mResult.wait_for(kGuard) == std::future_status::ready;
    }
    // Has no time limit of its own and works once. Check finished() first to keep the wait
    // bounded.
    T get() { return mResult.get(); }

private:
    std::future<T> mResult;
    std::thread mThread;
};

// A thread with a message loop and one window; the loop ends with the object.
class cLoopThread {
public:
    explicit cLoopThread(host::WNDPROC proc)
        : mLoop([this, proc = std::move(proc)] {
              // The window is made on the new thread, because the creating thread owns it and runs
              // its messages.
              const HWND made = makeWindow(proc);
              // Published after the window exists, so whoever reads the pair can send to the
              // window and post to the thread at once.
              mStarted.set_value({made, host::currentThreadId()});
              MSG msg;
              while (host::getMessage(msg))
                  host::dispatchMessage(msg);
              return 0;
          }) {
        auto started = mStarted.get_future();
        EXPECT_EQ(started.wait_for(kGuard), std::future_status::ready);
        std::tie(window, id) = started.get();
    }
    // Only asks the loop to end. The wait for the thread follows in the destructor of mLoop, which
    // runs before mStarted is destroyed.
    ~cLoopThread() { host::postThreadMessage(id, host::WM_QUIT, 0, 0); }

    HWND window = nullptr;
    ThreadId id = 0;

private:
    std::promise<std::pair<HWND, ThreadId>> mStarted;
    cBoundedThread<int> mLoop;  // last: ends before the members it uses
};

// A thread that sends one message, and a way to learn without timing that the
// send is waiting in the target's queue: a sender runs the messages sent to it
// while it waits, so a probe sent to its own window returns only then.
class cSenderThread {
public:
    cSenderThread(HWND target, UINT message, std::function<void()> beforeSend = {})
        : mSend([this, target, message, beforeSend = std::move(beforeSend)] {
              // The probe window is announced before beforeSend runs, but a probe sent that early
              // stays unanswered until this thread serves messages, which it does while waiting in
              // sendMessage.
              mProbe.set_value(makeWindow(ignore));
              if (beforeSend)
                  beforeSend();
              return host::sendMessage(target, message, 0, 0);
          }) {}

    // Call from a thread that does not own the target: the target's owner
    // would run the send itself while waiting for the probe.
    [[nodiscard]] bool waitUntilSending() {
        // A promise gives out its future once, so this method can be called only once per object.
        auto probe = mProbe.get_future();
        if (probe.wait_for(kGuard) != std::future_status::ready)
            return false;
        // The probe is sent from another thread because sendMessage has no time limit; here only
        // the bounded wait in finished() remains. The answer to WM_NULL does not matter, only that
        // it came.
        cBoundedThread<LRESULT> prober([window = probe.get()] { return host::sendMessage(window, host::WM_NULL, 0, 0); });
        return prober.finished();
    }

    [[nodiscard]] bool finished() const { return mSend.finished(); }
    LRESULT result() { return mSend.get(); }

private:
    std::promise<HWND> mProbe;
    cBoundedThread<LRESULT> mSend;  // last: ends before the members it uses
};

class cMessagesTest : public testing::Test {
protected:
    // Time stands still from here on unless a test advances the clock, so no result depends on how
    // fast the machine is.
    void SetUp() override { host::setMessageClock(mClock); }

    void TearDown() override {
        // Tests of one process share the main thread's queue.
        MSG msg;
        // Leftovers are dropped without being dispatched, so no procedure runs after its test has
        // ended.
        while (host::peekMessage(msg, host::PM_REMOVE)) {
        }
        host::setMessageClock(nullptr);
    }

    std::shared_ptr<host::cManualClock> mClock = std::make_shared<host::cManualClock>();
};

TEST_F(cMessagesTest, PostedMessagesKeepTheirOrder) {
    std::vector<UINT> seen;
    const HWND window = makeWindow([&](HWND, UINT message, WPARAM, LPARAM) {
        seen.push_back(message);
        return LRESULT{0};
    });
    // Taken here and not inside post, because the worker calls post too and its messages must go
    // to this thread.
    const ThreadId self = host::currentThreadId();
    std::vector<UINT> posted;
    auto post = [&](int i) {
        // Window and thread messages share one order.
        const UINT message = host::WM_USER + static_cast<UINT>(i);
        if (i % 3 == 0)
            EXPECT_TRUE(host::postThreadMessage(self, message, 0, 0));
        else
            EXPECT_TRUE(host::postMessage(window, message, 0, 0));
        posted.push_back(message);
    };
    for (int i = 0; i < 10; ++i)
        post(i);
    // Posts 10 to 199 from a second thread. The test waits for its end before reading on, so the
    // plain vector posted is not used by two threads at once.
    cBoundedThread<void> worker([&] {
        for (int i = 10; i < 200; ++i)
            post(i);
    });
    ASSERT_TRUE(worker.finished());
    MSG msg;
    while (host::peekMessage(msg, host::PM_REMOVE)) {
        // Thread messages have no window to record them, so they are noted here. Window messages
        // are noted by the procedure during dispatch, and both end up in one list in the order
        // taken.
        if (msg.hwnd == nullptr)
            seen.push_back(msg.message);
        host::dispatchMessage(msg);
    }
    EXPECT_EQ(seen, posted);
    host::destroyWindow(window);
}

TEST_F(cMessagesTest, PeekWithoutRemovingLeavesTheMessage) {
    // With a null window the message goes to the calling thread's own queue.
    ASSERT_TRUE(host::postMessage(nullptr, host::WM_APP, 1, 2));
    MSG msg;
    for (int look = 0; look < 2; ++look) {
        ASSERT_TRUE(host::peekMessage(msg, host::PM_NOREMOVE));
        EXPECT_EQ(msg.message, host::WM_APP);
    }
    ASSERT_TRUE(host::peekMessage(msg, host::PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(msg.lParam, 2);
    // The two looks added no copies: one removal empties the queue.
    EXPECT_FALSE(host::peekMessage(msg, host::PM_REMOVE));
}

TEST_F(cMessagesTest, QuitComesAfterThePostedMessagesAndOnlyOnce) {
    ASSERT_TRUE(host::postMessage(nullptr, host::WM_USER, 0, 0));
    // Posted between two messages yet delivered after both, since quitting waits until no posted
    // message is left. The 7 comes back as wParam, and the last look shows that the quit is not
    // given twice.
    host::postQuitMessage(7);
    ASSERT_TRUE(host::postMessage(nullptr, host::WM_USER + 1, 0, 0));
    MSG msg;
    ASSERT_TRUE(host::getMessage(msg));
    EXPECT_EQ(msg.message, host::WM_USER);
    ASSERT_TRUE(host::getMessage(msg));
    EXPECT_EQ(msg.message, host::WM_USER + 1);
    EXPECT_FALSE(host::getMessage(msg));
    EXPECT_EQ(msg.message, host::WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(host::peekMessage(msg, host::PM_REMOVE));
}

TEST_F(cMessagesTest, QuitPostedFromAnotherThreadEndsItsLoop) {
    std::promise<ThreadId> started;
    auto id = started.get_future();
    cBoundedThread<std::pair<int, WPARAM>> loop([&] {
        MSG msg;
        host::peekMessage(msg, host::PM_NOREMOVE);  // makes the queue
        // The id is given out only after the queue exists, as a thread without one refuses posted
        // messages.
        started.set_value(host::currentThreadId());
        int taken = 0;
        while (host::getMessage(msg))
            ++taken;
        // getMessage answers false for the quit, so only WM_APP is counted: 1 taken, with exit
        // code 3.
        return std::pair{taken, msg.wParam};
    });
    ASSERT_EQ(id.wait_for(kGuard), std::future_status::ready);
    const ThreadId loopThread = id.get();
    ASSERT_TRUE(host::postThreadMessage(loopThread, host::WM_APP, 0, 0));
    ASSERT_TRUE(host::postThreadMessage(loopThread, host::WM_QUIT, 3, 0));
    ASSERT_TRUE(loop.finished());
    EXPECT_EQ(loop.get(), (std::pair{1, WPARAM{3}}));
}

TEST_F(cMessagesTest, SendFromAnotherThreadRunsOnTheOwnerAndWaitsForIt) {
    std::atomic<ThreadId> ranOn{0};
    const HWND window = makeWindow([&](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
        // Other messages must not set ranOn, because a nonzero value is the sign that the sent
        // message ran.
        if (message != host::WM_USER)
            return LRESULT{0};
        ranOn = host::currentThreadId();
        return static_cast<LRESULT>(wParam) + lParam;
    });
    cBoundedThread<std::pair<LRESULT, ThreadId>> sender([&] {
        const LRESULT result = host::sendMessage(window, host::WM_USER, 40, 2);
        // Read on the sender straight after the send returns. The owner's id shows that the
        // handler ran on that thread and had already run by then.
        return std::pair{result, ranOn.load()};
    });
    // The owner has to pump here, for the sender stays blocked until this thread runs the handler,
    // which answers 40 + 2 = 42.
    ASSERT_TRUE(pumpUntil([&] { return ranOn != 0; }));
    ASSERT_TRUE(sender.finished());
    const auto [result, ranBeforeReturn] = sender.get();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(ranBeforeReturn, host::currentThreadId());
    host::destroyWindow(window);
}

TEST_F(cMessagesTest, ReceiverStillRunningWhenATimedSendGivesUpLeavesTheCallersMemoryAlone) {
    // These order the two threads: taken says that the handler has begun, gate holds it there, and
    // ran says that it has copied the text. They are declared before the receiver so that they
    // outlive its thread.
    std::promise<void> taken;
    std::promise<void> ran;
    std::promise<void> gate;
    const auto opened = gate.get_future().share();
    cLoopThread receiver([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != host::WM_GETTEXT)
            return ignore(hwnd, message, wParam, lParam);
        taken.set_value();
        (void)opened.wait_for(kGuard);
        const LRESULT copied = host::defWindowProc(hwnd, message, wParam, lParam);
        ran.set_value();
        return copied;
    });
    // Gives the late WM_GETTEXT something to copy; with an empty title a stray write would be
    // harder to notice.
    ASSERT_TRUE(host::setWindowText(receiver.window, u"answer"));

    std::u16string buffer(16, u'x');
    cBoundedThread<LRESULT> sender([&] {
        // Starts at 5 so that -1 can only mean that the send reported failure.
        LRESULT result = 5;
        const LRESULT sent = host::sendMessageTimeout(receiver.window, host::WM_GETTEXT, buffer.size(),
                                                      reinterpret_cast<LPARAM>(buffer.data()), host::SMTO_NORMAL,
                                                      100, &result);
        return sent != 0 ? result : LRESULT{-1};
    });
    ASSERT_EQ(taken.get_future().wait_for(kGuard), std::future_status::ready);
    // Advanced only after the handler has begun, so the 100 ms run out while the receiver holds
    // the message and not while it is still queued.
    mClock->advance(100ms);
    ASSERT_TRUE(sender.finished());
    EXPECT_EQ(sender.get(), -1);
    // The caller has gone on and uses its memory again while the receiver
    // finishes the message it took.
    buffer.assign(16, u'y');
    // The buffer is refilled before the gate opens, so a write by the late handler would land on
    // the new text and leave something other than sixteen y.
    gate.set_value();
    ASSERT_EQ(ran.get_future().wait_for(kGuard), std::future_status::ready);
    EXPECT_EQ(buffer, std::u16string(16, u'y'));
}

TEST_F(cMessagesTest, TimedSendAnsweredInTimeHandsOverWhatItsParametersPointTo) {
    // Written on the receiver's thread and read here, hence atomic.
    std::atomic<std::int32_t> dpiRight{0};
    cLoopThread receiver([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        switch (message) {
        case host::WM_GETMINMAXINFO:
            reinterpret_cast<host::MINMAXINFO*>(lParam)->ptMaxTrackSize = {640, 480};
            return 0;
        case host::WM_WINDOWPOSCHANGING:
            reinterpret_cast<host::WINDOWPOS*>(lParam)->cx += 1;
            return 0;
        case host::WM_STYLECHANGING:
            reinterpret_cast<host::STYLESTRUCT*>(lParam)->styleNew |= 0x20;
            return 0;
        case host::WM_NCCALCSIZE:
            // wParam decides what lParam points to: a single RECT when it is 0, otherwise the
            // larger parameter structure.
            if (wParam == 0) {
                reinterpret_cast<host::RECT*>(lParam)->right -= 1;
            } else {
                auto& params = *reinterpret_cast<host::NCCALCSIZE_PARAMS*>(lParam);
                // Reads through the pointer nested in the structure, so that one has to lead to a
                // usable WINDOWPOS on the receiving side as well.
                params.rgrc[0].right = params.lppos->cx;
            }
            return 0;
        case host::WM_DPICHANGED:
            dpiRight = reinterpret_cast<const host::RECT*>(lParam)->right;
            return 0;
        default:
            return ignore(hwnd, message, wParam, lParam);
        }
    });
    // The clock stands still: only the answers end these waits.
    const auto send = [&](UINT message, WPARAM wParam, const void* pointed) {
        // The checks on the pointed-to data that follow make sense only if the send succeeded, so
        // the lambda expects a nonzero answer and hands back the handler's result.
        LRESULT result = 0;
        EXPECT_NE(host::sendMessageTimeout(receiver.window, message, wParam, reinterpret_cast<LPARAM>(pointed),
                                           host::SMTO_NORMAL, 1, &result),
                  0);
        return result;
    };

    const std::u16string sentText = u"sent";
    EXPECT_EQ(send(host::WM_SETTEXT, 0, sentText.c_str()), 1);
    std::u16string text(8, u'x');
    // The answer is the number of characters without the terminator.
    EXPECT_EQ(send(host::WM_GETTEXT, text.size(), text.data()), 4);
    // Four letters and the terminator are written and the last three x stay as they were. The
    // length is passed explicitly because the literal contains a null character.
    EXPECT_EQ(text, std::u16string(u"sent\0xxx", 8));

    host::MINMAXINFO limits{};
    send(host::WM_GETMINMAXINFO, 0, &limits);
    EXPECT_EQ(limits.ptMaxTrackSize, (host::POINT{640, 480}));

    host::WINDOWPOS position{};
    // The handler adds 1, so the sender must see 100 in its own structure. The same object serves
    // again below through lppos.
    position.cx = 99;
    send(host::WM_WINDOWPOSCHANGING, 0, &position);
    EXPECT_EQ(position.cx, 100);

    // The new style 2 combined with 0x20 gives 0x22, so the old bits are kept.
    host::STYLESTRUCT style{1, 2};
    send(host::WM_STYLECHANGING, 0, &style);
    EXPECT_EQ(style.styleNew, 0x22u);

    host::RECT rect{0, 0, 50, 50};
    send(host::WM_NCCALCSIZE, 0, &rect);
    EXPECT_EQ(rect, (host::RECT{0, 0, 49, 50}));

    host::NCCALCSIZE_PARAMS params{};
    params.lppos = &position;
    send(host::WM_NCCALCSIZE, 1, &params);
    // The 100 is position.cx as the earlier send left it.
    EXPECT_EQ(params.rgrc[0].right, 100);
    // The nested pointer must come back as the caller's own and not as an address that was valid
    // only for the receiver.
    EXPECT_EQ(params.lppos, &position);

    const host::RECT suggested{0, 0, 300, 200};
    send(host::WM_DPICHANGED, 0, &suggested);
    EXPECT_EQ(dpiRight, 300);
}

TEST_F(cMessagesTest, SendToOwnWindowIsADirectCall) {
    int depth = 0;
    const HWND window = makeWindow([&](HWND, UINT message, WPARAM, LPARAM) {
        return message == host::WM_USER ? LRESULT{++depth} : LRESULT{0};
    });
    EXPECT_EQ(host::sendMessage(window, host::WM_USER, 0, 0), 1);
    MSG msg;
    // Had the call gone through the queue, something might still be waiting here.
    EXPECT_FALSE(host::peekMessage(msg, host::PM_NOREMOVE));
    host::destroyWindow(window);
}

TEST_F(cMessagesTest, HandlerThatThrowsReleasesTheSenderAndThrowsOnTheOwner) {
    const HWND window = makeWindow([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == host::WM_USER)
            throw std::runtime_error("handler failed");
        return 0;
    });
    // On the owner's own thread the send is a plain call, so the exception passes straight through
    // it.
    EXPECT_THROW(host::sendMessage(window, host::WM_USER, 0, 0), std::runtime_error);

    cBoundedThread<LRESULT> sender([&] { return host::sendMessage(window, host::WM_USER, 0, 0); });
    std::string caught;
    try {
        // The condition is never true, so only the exception or the guard ends this loop. The
        // handler's exception leaves through the owner's pump, while the sender on the other
        // thread is let go with 0.
        pumpUntil([] { return false; });
    } catch (const std::runtime_error& error) {
        caught = error.what();
    }
    EXPECT_EQ(caught, "handler failed");
    ASSERT_TRUE(sender.finished());
    EXPECT_EQ(sender.get(), 0);
    host::destroyWindow(window);
}

TEST_F(cMessagesTest, NestedLoopsRunSentMessages) {
    std::vector<std::string> steps;
    std::atomic<bool> sentRan{false};
    const HWND target = makeWindow([&](HWND, UINT message, WPARAM, LPARAM) {
        if (message == host::WM_USER) {
            steps.push_back("sent");
            sentRan = true;
        }
        return LRESULT{0};
    });
    // Lives outside the handler, so the thread can still be checked for its end after the handler
    // has returned.
    std::unique_ptr<cBoundedThread<LRESULT>> sender;
    const HWND outer = makeWindow([&](HWND, UINT message, WPARAM, LPARAM) {
        if (message == host::WM_APP) {
            steps.push_back("outer begins");
            sender = std::make_unique<cBoundedThread<LRESULT>>(
                [&] { return host::sendMessage(target, host::WM_USER, 0, 0); });
            // The target belongs to this thread, which is busy in the outer handler. The send can
            // finish only if this inner loop runs it, and so "sent" falls between the two outer
            // steps.
            EXPECT_TRUE(pumpUntil([&] { return sentRan.load(); }));
            steps.push_back("outer ends");
        }
        return LRESULT{0};
    });
    ASSERT_TRUE(host::postMessage(outer, host::WM_APP, 0, 0));
    pumpWaiting();
    EXPECT_EQ(steps, (std::vector<std::string>{"outer begins", "sent", "outer ends"}));
    ASSERT_TRUE(sender && sender->finished());
    host::destroyWindow(outer);
    host::destroyWindow(target);
}

TEST_F(cMessagesTest, ThreadsSendingToEachOtherServeEachOtherWhileWaiting) {
    // Set on one thread and read on the other. It is assigned before the send below, so the second
    // thread finds a valid window when it sends back.
    std::atomic<HWND> first{nullptr};
    cLoopThread second([&first](HWND, UINT message, WPARAM, LPARAM) {
        // Sends back to the thread that is waiting for this very message.
        return message == host::WM_USER ? host::sendMessage(first, host::WM_USER, 0, 0) + 1 : LRESULT{0};
    });
    cBoundedThread<LRESULT> firstThread([&] {
        first = makeWindow([](HWND, UINT message, WPARAM, LPARAM) {
            return message == host::WM_USER ? LRESULT{5} : LRESULT{0};
        });
        // While this waits, the thread must serve the message coming back, or both would wait for
        // each other. The inner answer is 5 and the second thread adds 1, giving 6.
        return host::sendMessage(second.window, host::WM_USER, 0, 0);
    });
    ASSERT_TRUE(firstThread.finished());
    EXPECT_EQ(firstThread.get(), 6);
}

TEST_F(cMessagesTest, SentMessagesRunBeforePostedOnes) {
    std::vector<UINT> seen;
    const HWND window = makeWindow([&](HWND, UINT message, WPARAM, LPARAM) {
        seen.push_back(message);
        return LRESULT{0};
    });
    // The posted message is queued first, the sent one after it.
    cSenderThread sender(window, host::WM_USER + 2, [window] { host::postMessage(window, host::WM_USER + 1, 0, 0); });
    // Makes sure both messages are in place before pumping; otherwise the posted one could run
    // alone and the order would prove nothing.
    ASSERT_TRUE(sender.waitUntilSending());
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<UINT>{host::WM_USER + 2, host::WM_USER + 1}));
    ASSERT_TRUE(sender.finished());
    host::destroyWindow(window);
}

TEST_F(cMessagesTest, DestroyedWindowGetsNothingMore) {
    int calls = 0;
    const HWND window = makeWindow([&](HWND, UINT, WPARAM, LPARAM) {
        ++calls;
        return LRESULT{1};
    });
    ASSERT_TRUE(host::postMessage(window, host::WM_USER, 0, 0));
    // Left running on purpose, so that the destruction has a timer to clear as well as a posted
    // message.
    ASSERT_EQ(host::setTimer(window, 1, 10, nullptr), 1u);
    EXPECT_TRUE(host::destroyWindow(window));
    // Far past the 10 ms interval, so a surviving timer would be due now.
    mClock->advance(1s);
    pumpWaiting();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(host::isWindow(window));
    EXPECT_FALSE(host::postMessage(window, host::WM_USER, 0, 0));
    // The procedure would answer 1, so 0 shows that it was not called.
    EXPECT_EQ(host::sendMessage(window, host::WM_USER, 0, 0), 0);
    EXPECT_EQ(host::setTimer(window, 1, 10, nullptr), 0u);
    EXPECT_FALSE(host::killTimer(window, 1));
    EXPECT_FALSE(host::destroyWindow(window));
    EXPECT_EQ(calls, 0);
}

TEST_F(cMessagesTest, SendWaitingOnADestroyedWindowIsReleased) {
    int calls = 0;
    const HWND window = makeWindow([&](HWND, UINT, WPARAM, LPARAM) {
        ++calls;
        return LRESULT{1};
    });
    cSenderThread sender(window, host::WM_USER);
    // Without this the window might be gone before the send begins, and the test would only cover
    // sending to a dead handle.
    ASSERT_TRUE(sender.waitUntilSending());
    host::destroyWindow(window);
    ASSERT_TRUE(sender.finished());
    // The handler would have answered 1; 0 is what a released sender gets.
    EXPECT_EQ(sender.result(), 0);
    pumpWaiting();
    EXPECT_EQ(calls, 0);
}

TEST_F(cMessagesTest, EndingThreadTakesItsWindowsAndQueueAndReleasesSenders) {
    std::promise<std::pair<HWND, ThreadId>> made;
    auto madeFuture = made.get_future();
    // Holds the owner alive until the send is known to be waiting.
    std::latch mayEnd(1);
    std::thread owner([&] {
        // Never looks at its queue: the send below can only end with the thread.
        made.set_value({makeWindow(ignore), host::currentThreadId()});
        mayEnd.wait();
    });
    ASSERT_EQ(madeFuture.wait_for(kGuard), std::future_status::ready);
    const auto [window, ownerId] = madeFuture.get();
    {
        cSenderThread sender(window, host::WM_USER);
        EXPECT_TRUE(sender.waitUntilSending());
        // Only now may the owner end, with the send still pending in its queue. The join comes
        // next, so the later checks see the thread fully gone.
        mayEnd.count_down();
        owner.join();
        ASSERT_TRUE(sender.finished());
        EXPECT_EQ(sender.result(), 0);
    }
    EXPECT_FALSE(host::isWindow(window));
    EXPECT_FALSE(host::postThreadMessage(ownerId, host::WM_USER, 0, 0));
}

TEST_F(cMessagesTest, ThreadWithoutQueueTakesNoThreadMessage) {
    std::promise<ThreadId> started;
    auto id = started.get_future();
    std::latch mayEnd(1);
    std::thread idle([&] {
        // Asking for its id does not give a thread a queue, and it calls no other message
        // function.
        started.set_value(host::currentThreadId());
        mayEnd.wait();
    });
    EXPECT_FALSE(host::postThreadMessage(windowTest::awaited(std::move(id)), host::WM_USER, 0, 0));
    mayEnd.count_down();
    idle.join();
}

TEST_F(cMessagesTest, OnlyTheOwnerDestroysOrDispatchesToAWindow) {
    std::atomic<int> calls{0};
    cLoopThread other([&](HWND, UINT, WPARAM, LPARAM) {
        ++calls;
        return LRESULT{0};
    });
    EXPECT_FALSE(host::destroyWindow(other.window));
    // The owner's loop is running, yet a dispatch from this thread is not passed on to it: the
    // answer is 0 and the procedure stays uncalled.
    EXPECT_EQ(host::dispatchMessage(MSG{other.window, host::WM_USER, 0, 0}), 0);
    EXPECT_EQ(host::setTimer(other.window, 1, 10, nullptr), 0u);
    EXPECT_TRUE(host::isWindow(other.window));
    EXPECT_EQ(calls, 0);
}

TEST_F(cMessagesTest, ClassesAndMessageOnlyWindows) {
    EXPECT_TRUE(host::registerClass(u"cMessagesTest.Finder", ignore));
    // Class names are compared without regard to case, so this counts as a duplicate.
    EXPECT_FALSE(host::registerClass(u"CMESSAGESTEST.FINDER", ignore));
    EXPECT_FALSE(host::registerClass(u"", ignore));
    EXPECT_FALSE(host::registerClass(u"cMessagesTest.NoProc", nullptr));
    EXPECT_EQ(host::createWindow(u"cMessagesTest.Unknown", u"", host::HWND_MESSAGE), nullptr);
    // The class exists, so it is the null parent that is refused here.
    EXPECT_EQ(host::createWindow(u"cMessagesTest.Finder", u"", nullptr), nullptr);

    const HWND first = host::createWindow(u"cMessagesTest.Finder", u"First", host::HWND_MESSAGE);
    const HWND second = host::createWindow(u"cmessagestest.finder", u"Second", host::HWND_MESSAGE);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    // An empty optional matches anything. When several windows fit, as in the first row, the one
    // created earlier is expected.
    struct sFindCase {
        HWND parent;
        std::optional<std::u16string_view> className, windowName;
        HWND expected;
    };
    const sFindCase cases[] = {
        {host::HWND_MESSAGE, u"CMESSAGESTEST.FINDER", std::nullopt, first},
        {host::HWND_MESSAGE, u"cMessagesTest.Finder", u"second", second},
        {host::HWND_MESSAGE, std::nullopt, u"SECOND", second},
        {host::HWND_MESSAGE, u"cMessagesTest.Finder", u"Third", nullptr},
        {host::HWND_MESSAGE, u"cMessagesTest.Other", std::nullopt, nullptr},
        // Message-only windows are not among the top-level windows.
        {nullptr, u"cMessagesTest.Finder", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className ? "class" : "any class") + " / " + (c.windowName ? "name" : "any name"));
        EXPECT_EQ(host::findWindow(c.parent, c.className, c.windowName), c.expected);
    }
    host::destroyWindow(first);
    // The same search now moves on to the second window, so the destroyed one no longer hides it.
    EXPECT_EQ(host::findWindow(host::HWND_MESSAGE, u"cMessagesTest.Finder", std::nullopt), second);
    host::destroyWindow(second);
    EXPECT_EQ(host::findWindow(host::HWND_MESSAGE, u"cMessagesTest.Finder", std::nullopt), nullptr);
}

TEST_F(cMessagesTest, RepeatingTimerTicksOncePerIntervalAndCoalescesLateTicks) {
    int ticks = 0;
    // Without a window the requested id 0 is no name to keep; the id returned is the one to use
    // for killing or replacing the timer.
    const UINT_PTR id = host::setTimer(nullptr, 0, 100, [&](HWND, UINT message, UINT_PTR, std::uint32_t) {
        EXPECT_EQ(message, host::WM_TIMER);
        ++ticks;
    });
    ASSERT_NE(id, 0u);
    struct sStep {
        std::chrono::milliseconds advance;
        // Counts from the start of the test, not per step.
        int ticksAfter;
    };
    const sStep steps[] = {
        {99ms, 0}, {1ms, 1}, {99ms, 1}, {1ms, 2},
        // Ten intervals late: one tick, and the next interval starts then.
        {1000ms, 3}, {99ms, 3}, {1ms, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.advance.count());
        mClock->advance(step.advance);
        // Advancing the clock only makes a timer due. The procedure runs when the message is taken
        // and dispatched here.
        pumpWaiting();
        EXPECT_EQ(ticks, step.ticksAfter);
    }
    EXPECT_TRUE(host::killTimer(nullptr, id));
    mClock->advance(1s);
    pumpWaiting();
    EXPECT_EQ(ticks, 4);
}

TEST_F(cMessagesTest, OneShotKilledInItsProcedureTicksOnce) {
    int ticks = 0;
    const UINT_PTR id = host::setTimer(nullptr, 0, 50, [&](HWND, UINT, UINT_PTR timer, std::uint32_t) {
        ++ticks;
        EXPECT_TRUE(host::killTimer(nullptr, timer));
    });
    // Three intervals pass, so a timer that went on after the kill would reach 3.
    for (int i = 0; i < 3; ++i) {
        mClock->advance(50ms);
        pumpWaiting();
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(host::killTimer(nullptr, id));
}

TEST_F(cMessagesTest, TimerMessagesComeAfterPostedOnes) {
    std::vector<UINT> seen;
    const UINT_PTR id =
        host::setTimer(nullptr, 0, 10, [&](HWND, UINT message, UINT_PTR, std::uint32_t) { seen.push_back(message); });
    // The timer is due before WM_APP is posted, so the order seen comes from the rank of timer
    // messages and not from their age.
    mClock->advance(10ms);
    ASSERT_TRUE(host::postMessage(nullptr, host::WM_APP, 0, 0));
    MSG msg;
    while (host::peekMessage(msg, host::PM_REMOVE)) {
        // The timer's procedure records WM_TIMER itself during dispatch, so noting it here too
        // would list it twice.
        if (msg.message != host::WM_TIMER)
            seen.push_back(msg.message);
        host::dispatchMessage(msg);
    }
    EXPECT_EQ(seen, (std::vector<UINT>{host::WM_APP, host::WM_TIMER}));
    host::killTimer(nullptr, id);
}

TEST_F(cMessagesTest, WindowTimerWithoutProcedureReachesTheWindow) {
    std::vector<WPARAM> timerIds;
    const HWND window = makeWindow([&](HWND, UINT message, WPARAM wParam, LPARAM) {
        if (message == host::WM_TIMER)
            timerIds.push_back(wParam);
        return LRESULT{0};
    });
    // For a window timer the answer is just 1 for success and not the id given, here 7.
    EXPECT_EQ(host::setTimer(window, 7, 20, nullptr), 1u);
    EXPECT_EQ(host::setTimer(window, 8, 30, nullptr), 1u);
    // Both timers are due by now, at 20 and 30 ms, and neither interval has passed twice, so one
    // message for each is expected.
    mClock->advance(30ms);
    pumpWaiting();
    EXPECT_EQ(timerIds, (std::vector<WPARAM>{7, 8}));
    host::destroyWindow(window);
}

TEST_F(cMessagesTest, ShortIntervalsAreRaisedToTheMinimum) {
    for (const UINT elapse : {0u, 1u, host::USER_TIMER_MINIMUM - 1}) {
        SCOPED_TRACE(elapse);
        int ticks = 0;
        const UINT_PTR id = host::setTimer(nullptr, 0, elapse, [&](HWND, UINT, UINT_PTR, std::uint32_t) { ++ticks; });
        // One millisecond short of the minimum. An interval taken literally, even the longest one
        // tried, would be due already.
        mClock->advance(std::chrono::milliseconds(host::USER_TIMER_MINIMUM - 1));
        pumpWaiting();
        EXPECT_EQ(ticks, 0);
        mClock->advance(1ms);
        pumpWaiting();
        EXPECT_EQ(ticks, 1);
        // The procedure refers to the ticks of this pass, so the timer must be gone before the
        // next pass.
        host::killTimer(nullptr, id);
    }
}

TEST_F(cMessagesTest, SettingAThreadTimerAgainReplacesIt) {
    std::vector<int> ticks;
    const UINT_PTR id = host::setTimer(nullptr, 0, 100, [&](HWND, UINT, UINT_PTR, std::uint32_t) { ticks.push_back(1); });
    mClock->advance(60ms);
    // Passing the existing id replaces the procedure and starts the interval anew at 60 ms, so the
    // timer is due at 160. At 120 the old one would have ticked; at 160 only the new one does.
    EXPECT_EQ(host::setTimer(nullptr, id, 100, [&](HWND, UINT, UINT_PTR, std::uint32_t) { ticks.push_back(2); }), id);
    mClock->advance(60ms);
    pumpWaiting();
    EXPECT_TRUE(ticks.empty());
    mClock->advance(40ms);
    pumpWaiting();
    EXPECT_EQ(ticks, (std::vector<int>{2}));
    host::killTimer(nullptr, id);
}

TEST_F(cMessagesTest, TimerKilledAfterItsMessageWasTakenDoesNotRun) {
    int ticks = 0;
    const UINT_PTR id = host::setTimer(nullptr, 0, 10, [&](HWND, UINT, UINT_PTR, std::uint32_t) { ++ticks; });
    mClock->advance(10ms);
    MSG msg;
    ASSERT_TRUE(host::peekMessage(msg, host::PM_REMOVE));
    ASSERT_EQ(msg.message, host::WM_TIMER);
    // The message is already out of the queue, so the kill cannot take it back; dispatching must
    // notice that the timer is gone.
    EXPECT_TRUE(host::killTimer(nullptr, id));
    host::dispatchMessage(msg);
    EXPECT_EQ(ticks, 0);
}

TEST_F(cMessagesTest, WaitingLoopWakesWhenTheClockIsAdvanced) {
    std::promise<void> armed;
    auto armedFuture = armed.get_future();
    cBoundedThread<int> loop([&] {
        int ticks = 0;
        // Far longer than the guard: only the clock's move can end the wait in time.
        host::setTimer(nullptr, 0, 3'600'000, [&](HWND, UINT, UINT_PTR, std::uint32_t) {
            ++ticks;
            host::postQuitMessage(0);
        });
        // Signalled after the timer is set. If the clock moved first, the hour would be counted
        // from the later time and the loop would not wake.
        armed.set_value();
        MSG msg;
        while (host::getMessage(msg))
            host::dispatchMessage(msg);
        return ticks;
    });
    ASSERT_EQ(armedFuture.wait_for(kGuard), std::future_status::ready);
    mClock->advance(1h);
    ASSERT_TRUE(loop.finished());
    EXPECT_EQ(loop.get(), 1);
}

TEST_F(cMessagesTest, ReplacingTheClockRestartsRunningIntervals) {
    int ticks = 0;
    const UINT_PTR id = host::setTimer(nullptr, 0, 100, [&](HWND, UINT, UINT_PTR, std::uint32_t) { ++ticks; });
    mClock->advance(60ms);
    // Starts an hour ahead, so a due time carried over from the old clock would have passed at
    // once. Instead the full 100 ms run again and the 60 already waited are lost: no tick at 99,
    // one at 100.
    auto later = std::make_shared<host::cManualClock>(mClock->now() + 1h);
    host::setMessageClock(later);
    EXPECT_EQ(host::messageClock(), later);
    later->advance(99ms);
    pumpWaiting();
    EXPECT_EQ(ticks, 0);
    later->advance(1ms);
    pumpWaiting();
    EXPECT_EQ(ticks, 1);
    host::killTimer(nullptr, id);
}

TEST(cRegisteredMessageTest, SameNameSameIdWithoutRegardToCase) {
    const UINT id = host::registerWindowMessage(u"cMessagesTest.Registered");
    // Windows keeps 0xC000 to 0xFFFF for registered messages, so these ids cannot collide with
    // those counted from WM_USER or WM_APP.
    EXPECT_GE(id, 0xC000u);
    EXPECT_LE(id, 0xFFFFu);
    EXPECT_EQ(host::registerWindowMessage(u"CMESSAGESTEST.registered"), id);
    EXPECT_EQ(host::registerWindowMessage(u"cMessagesTest.Registered"), id);
    EXPECT_NE(host::registerWindowMessage(u"cMessagesTest.Registered2"), id);
}

TEST(cRegisteredMessageTest, EmptyAndOverlongNamesAreRefused) {
    // Refusal is 0, which lies outside the registered range and so cannot be taken for an id.
    EXPECT_EQ(host::registerWindowMessage(u""), 0u);
    EXPECT_EQ(host::registerWindowMessage(std::u16string(256, u'x')), 0u);
}

}  // namespace
