/*
 * Drives the paint scheduler's static functions with two logging peers and a hand-moved clock, to
 * pin down which view may paint when several wait. A test records requests or window messages,
 * asks mayPaintNow in place of a real paint, and then reads which peer was reminded to repaint. A
 * refusal passes the turn to the other view, and a granted paint may remind one still waiting. The
 * scheduler's table outlives each test, so the peers are registered before and unregistered after
 * it.
 */
#include "platform/win32/views/cWIN32PaintScheduler.h"

#include "host/time/clock.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using namespace std::chrono_literals;

// A peer with a visible window of its own that logs the repaints the
// scheduler asks of it.
class cSchedulerTestPeer final : public cNativeComponent {
public:
    cSchedulerTestPeer(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {
        // Visible from the start, because a request from a hidden window is not recorded. The
        // class must already be registered, which SetUpTestSuite does.
        mWindow = host::createWindowEx(0, u"cWIN32PaintSchedulerTest", u"", host::WS_POPUP | host::WS_VISIBLE, 0, 0,
                                       10, 10, nullptr, 0, nullptr);
    }
    ~cSchedulerTestPeer() override { host::destroyWindow(mWindow); }

    // Logs the edges in the order left, top, right, bottom and paints nothing; the test itself
    // decides when the reminded peer asks for its turn.
    void repaintRect(const sRepaintBox& box) override {
        mLog.push_back(mName + " box " + std::to_string(box.left) + "," + std::to_string(box.top) + "," +
                       std::to_string(box.right) + "," + std::to_string(box.bottom));
    }
    void repaint() override { mLog.push_back(mName + " whole"); }
    void repaintNow() override {}
    void requestFocus() override {}
    float getScaleFactor() const override { return 1.0f; }
    host::HWND getNativeWindow() const override { return mWindow; }
    unsigned getWindowDpi() const override { return 96; }
    void showPopupMenu(std::shared_ptr<cMenu>, const Point2<int>&) override {}

private:
    std::string mName;
    std::vector<std::string>& mLog;
    host::HWND mWindow = nullptr;
};

class cWIN32PaintSchedulerTest : public testing::Test {
protected:
    // Runs before the first fixture object is built, whose members a and b already create windows
    // of this class.
    static void SetUpTestSuite() {
        host::WNDCLASSEXW windowClass;
        windowClass.lpszClassName = u"cWIN32PaintSchedulerTest";
        windowClass.lpfnWndProc = &host::defWindowProc;
        (void)host::registerClassEx(windowClass);
    }
    void SetUp() override {
        host::setMessageClock(clock);
        clock->advance(10s);
        for (auto* peer : {&a, &b}) cWIN32PaintScheduler::registerPeer(*peer);
    }
    // Runs while a and b are still alive, so the table never keeps a peer whose destructor has
    // run.
    void TearDown() override {
        for (auto* peer : {&a, &b}) cWIN32PaintScheduler::unregisterPeer(*peer);
        host::setMessageClock(nullptr);
    }

    // Empties the log as it reads it, so each check sees only the repaints asked for since the
    // previous one.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    // Member order matters: the display exists before the peers create their windows and outlasts
    // them, and the log is built before the peers that keep a reference to it.
    host::cHeadlessDisplay display;
    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
    std::vector<std::string> log;
    cSchedulerTestPeer a{"a", log};
    cSchedulerTestPeer b{"b", log};
};

using tRepaints = std::vector<std::string>;

TEST_F(cWIN32PaintSchedulerTest, ViewsInvalidatedTogetherPaintLeastRecentlyPaintedFirst) {
    // Views of other tests may still be registered before these two.
    const std::size_t at = cWIN32PaintScheduler::indexOf(a);
    EXPECT_EQ(cWIN32PaintScheduler::indexOf(b), at + 1);
    cWIN32PaintScheduler::registerPeer(a);
    EXPECT_EQ(cWIN32PaintScheduler::indexOf(b), at + 1) << "registered once";

    // Alone, a view always paints.
    cWIN32PaintScheduler::requestRepaint(a, nullptr);
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(a));
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(a));
    EXPECT_EQ(take(), tRepaints{});

    clock->advance(100ms);
    cWIN32PaintScheduler::requestRepaint(b, nullptr);
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(b));  // b never painted: its turn
    clock->advance(100ms);
    // Both ask; a painted longer ago, so b's paint gives a the turn.
    cWIN32PaintScheduler::requestRepaint(a, nullptr);
    cWIN32PaintScheduler::requestRepaint(b, nullptr);
    // With the start as 0, a painted at 0 ms and b at 100 ms. Both ask at 200 ms, so b is refused
    // and a is reminded.
    EXPECT_FALSE(cWIN32PaintScheduler::mayPaintNow(b));
    EXPECT_EQ(take(), tRepaints{"a whole"});
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(a));
    EXPECT_EQ(take(), tRepaints{"b whole"}) << "a hands the turn on";
    // Nobody else is waiting by now, so b paints without reminding anyone.
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(b));
    EXPECT_EQ(take(), tRepaints{});
}

TEST_F(cWIN32PaintSchedulerTest, ARequestOlderThanASecondHoldsNobodyBack) {
    cWIN32PaintScheduler::requestRepaint(a, nullptr);
    clock->advance(1001ms);
    cWIN32PaintScheduler::requestRepaint(b, nullptr);
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(b));
    EXPECT_EQ(take(), tRepaints{"a whole"}) << "the stale one is reminded";

    cWIN32PaintScheduler::requestRepaint(a, nullptr);
    // The wait counts from a's renewed request at 1001 ms, not from its first at 0; otherwise b,
    // asking at 2001 ms, would not be held back.
    clock->advance(1000ms);
    cWIN32PaintScheduler::requestRepaint(b, nullptr);
    EXPECT_FALSE(cWIN32PaintScheduler::mayPaintNow(b)) << "a second exactly still counts";
}

TEST_F(cWIN32PaintSchedulerTest, HiddenOrNotRedrawingWindowsWaitForNothing) {
    // Hidden only while it asks: a is visible again before b wants to paint, so it is the state at
    // the request that counts.
    host::showWindow(a.getNativeWindow(), host::SW_HIDE);
    cWIN32PaintScheduler::requestRepaint(a, nullptr);
    host::showWindow(a.getNativeWindow(), host::SW_SHOWNOACTIVATE);
    cWIN32PaintScheduler::requestRepaint(b, nullptr);
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(b)) << "a hidden window's request is not recorded";
    EXPECT_EQ(take(), tRepaints{});

    cWIN32PaintScheduler::requestRepaint(a, nullptr);
    // Takes back a request already recorded, unlike the hidden case above, where none was.
    cWIN32PaintScheduler::handleMessage(a, a.getNativeWindow(), host::WM_SETREDRAW, 0);
    cWIN32PaintScheduler::requestRepaint(b, nullptr);
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(b)) << "redrawing off: not waiting";
    cWIN32PaintScheduler::handleMessage(a, b.getNativeWindow(), host::WM_SETREDRAW, 1);
    cWIN32PaintScheduler::requestRepaint(b, nullptr);
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(b)) << "another window's message is not a's";
    // Makes a wait again without a new requestRepaint. It has not painted yet while b has, so a
    // goes first.
    cWIN32PaintScheduler::handleMessage(a, a.getNativeWindow(), host::WM_SETREDRAW, 1);
    cWIN32PaintScheduler::requestRepaint(b, nullptr);
    EXPECT_FALSE(cWIN32PaintScheduler::mayPaintNow(b)) << "redrawing on again: a waits for the whole view";
    EXPECT_EQ(take(), tRepaints{"a whole"});
}

TEST_F(cWIN32PaintSchedulerTest, AnUncoveredViewThatHandsTheTurnOnGetsItNext) {
    cWIN32PaintScheduler::requestRepaint(a, nullptr);
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(a));
    clock->advance(100ms);
    cWIN32PaintScheduler::requestRepaint(b, nullptr);
    // The screen lost a's picture: its paint comes unasked while b waits.
    cWIN32PaintScheduler::handleMessage(a, a.getNativeWindow(), host::WM_PAINT, 0);
    // a painted 100 ms ago and b never has, so even the paint that came unasked has to give way.
    EXPECT_FALSE(cWIN32PaintScheduler::mayPaintNow(a));
    EXPECT_EQ(take(), tRepaints{"b whole"});
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(b));
    EXPECT_EQ(take(), tRepaints{"a whole"}) << "b hands the turn back to the uncovered view";
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(a));
}

TEST_F(cWIN32PaintSchedulerTest, TheTurnRepaintsWhatWasAskedForAndAnUnregisteredViewAlwaysPaints) {
    const sRepaintBox first{2, 3, 10, 12};
    const sRepaintBox second{5, 1, 20, 8};
    cWIN32PaintScheduler::requestRepaint(a, &first);
    cWIN32PaintScheduler::requestRepaint(a, &second);
    // Neither view has painted in this test; a, registered and asking first, gets the turn.
    cWIN32PaintScheduler::handleMessage(b, b.getNativeWindow(), host::WM_SIZE, 0);
    EXPECT_FALSE(cWIN32PaintScheduler::mayPaintNow(b));
    // The two boxes are joined into the one enclosing both: smallest left 2 and top 1, largest
    // right 20 and bottom 12.
    EXPECT_EQ(take(), tRepaints{"a box 2,1,20,12"});

    // A log of its own keeps the stranger's entries out of what take returns for a and b.
    std::vector<std::string> otherLog;
    cSchedulerTestPeer stranger("stranger", otherLog);
    cWIN32PaintScheduler::requestRepaint(stranger, nullptr);
    // a has been reminded but has not painted, so it still waits; the stranger paints regardless,
    // and the empty log below shows that a is not reminded again.
    EXPECT_TRUE(cWIN32PaintScheduler::mayPaintNow(stranger));
    EXPECT_EQ(cWIN32PaintScheduler::indexOf(stranger), cWIN32PaintScheduler::indexOf(b) + 1) << "the table's length";
    EXPECT_EQ(take(), tRepaints{});
}

}  // namespace
