/*
 * Checks the progress bar's native control by its style bits, by the position it reports and by
 * the pixels of snapshots, on a headless display. A value travels from a cProgress through its
 * event to the bar's peer and arrives in the control as a position from 0 to 1000; a running
 * progress switches the control to the marquee instead. The fixture sets up display, top-level
 * window and root, and the bar joins when a test calls show(). The marquee test builds the same
 * chain itself, because its bar fills a host of another size.
 */
#include "platform/win32/installNativePeers.h"
#include "platform/win32/widgets/cNativeProgressBar.h"
#include "platform/win32/cWIN32Component.h"

#include "ui/testing/RecordingPeers.h"
#include "ui/widgets/cProgressBar.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"
#include "platform/win32/tests/HostWindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace zemUI;
using zemCore::cProgress;
using zemMath::Dimension2;
using zemUITest::cTestContainer;

// A root under a plain host top-level of 64 × 64 pixels at 96 DPI, with a
// progress bar at (4, 20, 56, 12).
class cNativeProgressBarTest : public testing::Test {
protected:
    // The native peers are installed before anything is shown, since the control is made when the
    // root becomes displayable. If the window cannot be made, the assertion ends the setup and
    // gtest skips the test's body.
    void SetUp() override {
        installNativePeers();
        top = zemUITest::makeHostTopLevel(u"cNativeProgressBarTestHost", 0, 0, 64, 64);
        ASSERT_NE(top, nullptr);
        zemUITest::hostRoot(*root, top);
        root->setBounds({0, 0, 64, 64});
    }

    void TearDown() override { zemUITest::closeHostRoot(*root, top, display); }

    // Adds the bar and shows the tree.
    host::HWND show() {
        // The bar gets its place in the tree and its bounds first; making the root displayable
        // then creates the control. A progress set before this call therefore tests the starting
        // position, one set after it an update. The handle returned belongs to this one control
        // and is out of date once the bar is hidden and shown again.
        root->insertComponent(bar, 0);
        bar->setBounds({4, 20, 56, 12});
        root->setDisplayable(true);
        display.runUntilIdle();
        return bar->getNativeHandle();
    }

    // Asks the control and not the component, and fetches the handle anew each time, because
    // showing the bar again replaces the control.
    int position() const {
        return static_cast<int>(host::sendMessage(bar->getNativeHandle(), host::PBM_GETPOS, 0, 0));
    }

    // Declared before the window, root and bar. Members are built in order and destroyed in
    // reverse, so the display is there before the others and outlasts them.
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
    host::HWND top = nullptr;
    std::shared_ptr<cTestContainer> root = std::make_shared<cTestContainer>("root", true);
    std::shared_ptr<cProgressBar> bar = std::make_shared<cProgressBar>();
};

TEST(cNativeProgressBarStyleTest, OnlyOrientationOneIsHorizontal) {
    // Only 1 gives a style without PBS_VERTICAL; numbers outside the usual pair, such as 2 and -1,
    // count as vertical and are not refused.
    const std::pair<int, unsigned> cases[] = {
        {1, 0u}, {0, host::PBS_VERTICAL}, {2, host::PBS_VERTICAL}, {-1, host::PBS_VERTICAL}};
    for (const auto& [orientation, style] : cases) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        EXPECT_EQ(cNativeProgressBar::orientationStyle(orientation), style);
    }
}

TEST_F(cNativeProgressBarTest, IsAProgressControlOnARangeOfAThousand) {
    auto progress = std::make_shared<cProgress>();
    // Set before the control exists, so the position of 0.25 × 1000 = 250 below cannot come from a
    // change event.
    progress->setProgress(0.25f);
    bar->setProgress(progress);
    const host::HWND window = show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host::getClassName(window), host::PROGRESS_CLASS);
    EXPECT_EQ(static_cast<unsigned>(host::getWindowLongPtr(window, host::GWL_STYLE)) & host::PBS_VERTICAL, 0u);
    // Taken from the progress when the control was made.
    EXPECT_EQ(position(), 250);

    // The control's own range would hold every position at 100 or less; a
    // position is truncated, never rounded up to a step not yet reached.
    const std::pair<float, int> values[] = {{1.0f, 1000}, {0.5004f, 500}, {0.0005f, 0},
                                            {0.9999f, 999}, {0.0f, 0},     {0.731f, 731}};
    for (const auto& [value, expected] : values) {
        SCOPED_TRACE("value " + std::to_string(value));
        // The position is read straight after the call with no message loop in between, so the
        // value has to reach the control within setProgress. For 0.9999 the product is 999.9 and
        // the position 999; for 0.0005 it is 0.5 and the position 0.
        progress->setProgress(value);
        EXPECT_EQ(position(), expected);
    }
}

TEST_F(cNativeProgressBarTest, FollowsOnlyTheProgressItShows) {
    show();
    // A bar without a progress is valid and stands at 0.
    EXPECT_EQ(position(), 0);
    auto first = std::make_shared<cProgress>();
    auto second = std::make_shared<cProgress>();
    second->setProgress(0.8f);

    bar->setProgress(first);
    first->setProgress(0.3f);
    EXPECT_EQ(position(), 300);

    // The second progress already holds 0.8 and does not change now, so the bar has to read its
    // value when it is handed over instead of waiting for an event.
    bar->setProgress(second);
    EXPECT_EQ(position(), 800);
    first->setProgress(0.1f);
    EXPECT_EQ(position(), 800);
    // An unchanged position would also fit a bar that still listens and ignores what it hears;
    // this shows that it has let go of the first progress.
    EXPECT_FALSE(first->progressEvent.hasListeners());

    // Null is allowed: it detaches the bar and brings it back to 0, though the second progress
    // still holds 0.8.
    bar->setProgress(nullptr);
    EXPECT_EQ(position(), 0);
    EXPECT_FALSE(second->progressEvent.hasListeners());

    // A bar shown again gets a new control with the same range and position.
    bar->setProgress(second);
    root->setDisplayable(false);
    root->setDisplayable(true);
    display.runUntilIdle();
    EXPECT_EQ(position(), 800);
}

TEST_F(cNativeProgressBarTest, LeavesTheProgressWhenThePeerGoes) {
    auto progress = std::make_shared<cProgress>();
    bar->setProgress(progress);
    show();
    EXPECT_TRUE(progress->progressEvent.hasListeners());
    root->removeComponent(bar);
    // The fixture holds a reference of its own, which has to go too before the bar can end.
    // Nothing in TearDown uses the bar.
    bar.reset();
    EXPECT_FALSE(progress->progressEvent.hasListeners());
    // With a listener left behind, this change would call into a peer that is gone.
    progress->setProgress(0.5f);
}

TEST_F(cNativeProgressBarTest, AsksForItsThicknessAcrossAndAnyLength) {
    show();
    constexpr int unlimited = std::numeric_limits<int>::max();
    EXPECT_EQ(bar->getPreferredSize(), (Dimension2<int>{unlimited, 24}));
    // Turning the bar swaps the two numbers: the 24 stays across the bar and the unlimited side
    // follows its length.
    bar->setOrientation(0);
    EXPECT_EQ(bar->getPreferredSize(), (Dimension2<int>{24, unlimited}));
    // Fetched after the first turn and used again after the second, so the vertical bit has to
    // disappear from this same window.
    const host::HWND window = bar->getNativeHandle();
    EXPECT_NE(static_cast<unsigned>(host::getWindowLongPtr(window, host::GWL_STYLE)) & host::PBS_VERTICAL, 0u);
    bar->setOrientation(1);
    EXPECT_EQ(bar->getPreferredSize(), (Dimension2<int>{unlimited, 24}));
    EXPECT_EQ(static_cast<unsigned>(host::getWindowLongPtr(window, host::GWL_STYLE)) & host::PBS_VERTICAL, 0u);
    // The 24 is a wish only; the peer's limits leave both directions free.
    EXPECT_EQ(bar->getPeer()->getNativeMinimumSize(), (Dimension2<int>{0, 0}));
    EXPECT_EQ(bar->getPeer()->getNativeMaximumSize(), (Dimension2<int>{unlimited, unlimited}));
}

TEST_F(cNativeProgressBarTest, DrawsTheFilledPartFromTheLeft) {
    auto progress = std::make_shared<cProgress>();
    progress->setProgress(0.5f);
    bar->setProgress(progress);
    show();
    zemUITest::saveSnapshot(top, "progressBarHalf");
    const auto snapshot = host::takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    // The bar starts at x 4 and half its width is 28, so the fill ends at x 32. The points at 30
    // and 34 lie close on either side of that edge, and y 26 is the middle of a bar 12 high from y
    // 20.
    auto colourAt = [&](int x, int y) { return zemUITest::pixelAt(*snapshot, x, y); };
    // The bar spans x 4 to 59: half of its 56 pixels is filled.
    EXPECT_EQ(colourAt(10, 26), host::getSysColor(host::COLOR_HIGHLIGHT));
    EXPECT_EQ(colourAt(30, 26), host::getSysColor(host::COLOR_HIGHLIGHT));
    EXPECT_EQ(colourAt(34, 26), host::getSysColor(host::COLOR_BTNFACE));
    EXPECT_EQ(colourAt(54, 26), host::getSysColor(host::COLOR_BTNFACE));
}

// A bar of 64 × 16 pixels filling its host: the marquee block runs along it
// while the progress runs, and the value comes back when it stops.
TEST(cNativeProgressBarMarqueeTest, RunningShowsTheMovingMarqueeInsteadOfTheValue) {
    // A local declared first and so destroyed last, after the bar and the root that use it.
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
    installNativePeers();
    const host::HWND top = zemUITest::makeHostTopLevel(u"cNativeProgressBarMarqueeHost", 0, 0, 64, 16);
    ASSERT_NE(top, nullptr);
    auto root = std::make_shared<cTestContainer>("root", true);
    zemUITest::hostRoot(*root, top);
    root->setBounds({0, 0, 64, 16});
    auto bar = std::make_shared<cProgressBar>();
    auto progress = std::make_shared<cProgress>();
    progress->setProgress(0.75f);
    bar->setProgress(progress);
    root->insertComponent(bar, 0);
    bar->setBounds({0, 0, 64, 16});
    root->setDisplayable(true);
    display.runUntilIdle();
    const host::HWND window = bar->getNativeHandle();
    ASSERT_NE(window, nullptr);

    const auto highlight = host::getSysColor(host::COLOR_HIGHLIGHT);
    const auto face = host::getSysColor(host::COLOR_BTNFACE);
    // Takes a new snapshot on each call, so it shows the bar as it is at that moment. A failed
    // snapshot is reported and gives a default colour, because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    auto colourAt = [&](int x) {
        const auto snapshot = host::takeSnapshot(top);
        EXPECT_TRUE(snapshot);
        return snapshot ? zemUITest::pixelAt(*snapshot, x, 8) : host::COLORREF{};
    };
    // Reads the first control's window, so it serves only until the bar is hidden and shown again
    // near the end.
    auto isMarquee = [&] {
        return (static_cast<unsigned>(host::getWindowLongPtr(window, host::GWL_STYLE)) & host::PBS_MARQUEE) != 0;
    };
    EXPECT_EQ(colourAt(40), highlight) << "three quarters filled";
    zemUITest::saveSnapshot(top, "progressBarValue");

    progress->setRunning(true);
    EXPECT_TRUE(isMarquee());
    zemUITest::saveSnapshot(top, "progressBarMarquee");
    // The block, a quarter of the bar, starts at the left whatever the value.
    EXPECT_EQ(colourAt(8), highlight);
    // The block covers 16 of the 64 pixels, x 0 to 15. At x 40 the value 0.75 would be filled, so
    // the plain face there shows that the value is not drawn.
    EXPECT_EQ(colourAt(40), face);
    // It moves a step every 25 ms of the message clock, not before.
    display.advance(std::chrono::milliseconds(24));
    // x 16 is the first pixel to the right of the block, where a single step is enough to show.
    EXPECT_EQ(colourAt(16), face);
    display.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(colourAt(16), highlight);
    // These 7 steps make 8 with the one before. A block 16 wide that covers x 40 has its left edge
    // somewhere from 25 to 40, so x 2 must be free again.
    for (int step = 0; step < 7; ++step) display.advance(std::chrono::milliseconds(25));
    EXPECT_EQ(colourAt(2), face);
    EXPECT_EQ(colourAt(40), highlight);
    zemUITest::saveSnapshot(top, "progressBarMarqueeMoved");

    progress->setRunning(false);
    EXPECT_FALSE(isMarquee());
    // The value is back without being set again: 0.75 × 64 = 48, so x 2 and 40 are filled and x 60
    // is not.
    EXPECT_EQ(colourAt(2), highlight);
    EXPECT_EQ(colourAt(40), highlight);
    EXPECT_EQ(colourAt(60), face);
    // Stopped, time no longer moves anything.
    display.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(colourAt(2), highlight);

    // A running progress handed over shows the marquee at once; taken away,
    // the bar stops and is empty.
    auto running = std::make_shared<cProgress>();
    // Running before the bar knows it, so the bar has to look at the state on being handed the
    // progress; no change event will tell it.
    running->setRunning(true);
    bar->setProgress(running);
    EXPECT_TRUE(isMarquee());
    bar->setProgress(nullptr);
    EXPECT_FALSE(isMarquee());
    EXPECT_EQ(colourAt(2), face);
    bar->setProgress(progress);

    // A bar shown again while its progress runs comes back with the marquee.
    progress->setRunning(true);
    root->setDisplayable(false);
    root->setDisplayable(true);
    // The earlier handle belongs to the control that went when the root was hidden, so the style
    // below is read through a newly fetched one.
    display.runUntilIdle();
    EXPECT_NE(static_cast<unsigned>(host::getWindowLongPtr(bar->getNativeHandle(), host::GWL_STYLE)) &
                  host::PBS_MARQUEE,
              0u);
    // The 0.75 would fill this point, so its plain face shows the block starting over at the left.
    EXPECT_EQ(colourAt(40), face);

    root->removeComponent(bar);
    // The tree and its window are closed while the local display still exists.
    zemUITest::closeHostRoot(*root, top, display);
}

}  // namespace
