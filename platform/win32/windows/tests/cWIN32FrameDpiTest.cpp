/*
 * Runs a small tree of real native windows at 96, 144 and 192 DPI and checks that the two sides of
 * it agree: the components, which count in logical units, and the windows, which count in pixels.
 * Bounds and limits set on the frame are read back from the window through px(), and changes made
 * to the window directly are read back from the frame. The fixture links the tree before the frame
 * is displayable, so a test's first setDisplayable(true) brings up frame, panel and leaf together.
 */
#include "platform/win32/windows/tests/cWIN32WindowFixture.h"

namespace cWIN32WindowTesting {
namespace {

// A frame holding a panel (insets 2) that holds a leaf, on one monitor of
// the DPI under test.
class cWIN32FrameDpiTest : public cWIN32WindowTestBase, public testing::TestWithParam<unsigned> {
protected:
    // The window base is constructed before TestWithParam; GetParam() can be called this early
    // because it is static and gtest sets the parameter before it makes the fixture.
    cWIN32FrameDpiTest() : cWIN32WindowTestBase({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, GetParam()}}) {
        frame->setBounds({100, 80, 200, 150});
        panel->setInsets({2, 2, 2, 2});
        frame->insertComponent(panel, 0);
        panel->insertComponent(leaf, 0);
    }
    // The native windows go while the base class, which has the display, is still whole: a derived
    // destructor runs before its base's.
    ~cWIN32FrameDpiTest() override { frame->setDisplayable(false); }

    // Logical units to pixels: px(100) is 100, 150 or 200 at the three DPIs.
    int px(int logical) const { return host::mulDiv(logical, static_cast<int>(GetParam()), 96); }

    std::shared_ptr<cFrame> frame = cFrame::create(cString("main"));
    std::shared_ptr<cTestContainer> panel = std::make_shared<cTestContainer>("panel");
    std::shared_ptr<cTestComponent> leaf = std::make_shared<cTestComponent>("leaf");
};

TEST_P(cWIN32FrameDpiTest, ShowsTheTreeInPixelsInsideTheFrame) {
    frame->setDisplayable(true);
    display.runUntilIdle();
    const host::HWND window = frame->getNativeHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(getWindowDpi(window), GetParam());
    EXPECT_EQ(host::getParent(window), nullptr);
    EXPECT_TRUE(host::isWindowVisible(window));
    EXPECT_EQ(host::getWindowText(window), u"main");
    // Position and size are scaled separately and then added, as the window's edges are expected
    // to be. At 144 DPI the rectangle is (150, 120) to (450, 345).
    EXPECT_EQ(rectText(windowRect(window)), rectText(host::RECT{px(100), px(80), px(100) + px(200), px(80) + px(150)}));

    // The frame is the window's native inset: the panel fills the client area.
    const Inset<int> insets = frameInsets(GetParam());
    EXPECT_EQ(frame->getEffectiveInsets(), insets);
    const Rectangle<int> content = frame->getContentBounds();
    EXPECT_EQ(rectText(content), rectText(Rectangle<int>{insets.left, insets.top, 200 - insets.left - insets.right,
                                                 150 - insets.top - insets.bottom}));
    EXPECT_EQ(panel->getBounds(), content);
    EXPECT_EQ(host::getParent(panel->getNativeHandle()), window);
    // The content bounds count from the frame's outer corner, but a child window's position counts
    // from the client area, so the same panel stands at 0, 0 here.
    EXPECT_EQ(rectText(rectInParent(panel->getNativeHandle())),
              rectText(host::RECT{0, 0, px(content.width), px(content.height)}));
    // The panel's insets of 2 take 4 off each dimension; at 144 DPI the leaf starts 3 pixels in.
    EXPECT_EQ(rectText(rectInParent(leaf->getNativeHandle())),
              rectText(host::RECT{px(2), px(2), px(2) + px(content.width - 4), px(2) + px(content.height - 4)}));
    EXPECT_FLOAT_EQ(leaf->getScaleFactor(), static_cast<float>(GetParam()) / 96.0f);

    // Full screen: no frame, so the panel starts at the window's corner and
    // covers the monitor.
    frame->setFullScreen(true);
    EXPECT_EQ(frame->getEffectiveInsets(), (Inset<int>{0, 0, 0, 0}));
    const int logicalWidth = host::mulDiv(1920, 96, static_cast<int>(GetParam()));
    const int logicalHeight = host::mulDiv(1080, 96, static_cast<int>(GetParam()));
    EXPECT_EQ(rectText(panel->getBounds()), rectText(Rectangle<int>{0, 0, logicalWidth, logicalHeight}));
}

TEST_P(cWIN32FrameDpiTest, UserResizeAndMoveReachTheBoundsInLogicalUnits) {
    frame->setDisplayable(true);
    display.runUntilIdle();
    const host::HWND window = frame->getNativeHandle();
    // The bounds are read with no message loop run in between, so the new rectangle must have
    // reached the frame when setWindowPos returns. The numbers scale to whole pixels at each DPI,
    // 300 to 450 at 144, so nothing is lost on the way back.
    ASSERT_TRUE(host::setWindowPos(window, nullptr, px(300), px(200), px(240), px(180),
                                   host::SWP_NOZORDER | host::SWP_NOACTIVATE));
    EXPECT_EQ(rectText(frame->getBounds()), rectText(Rectangle<int>{300, 200, 240, 180}));
    EXPECT_EQ(panel->getBounds().width, 240 - frame->getEffectiveInsets().left - frame->getEffectiveInsets().right);
    EXPECT_EQ(rectText(rectInParent(panel->getNativeHandle())),
              rectText(host::RECT{0, 0, px(panel->getBounds().width), px(panel->getBounds().height)}));

    // Minimised: only the state changes; restored: the state follows.
    std::vector<int> states;
    frame->windowStateChanged.addListener(1, [&](int state) { states.push_back(state); });
    host::showWindow(window, host::SW_MINIMIZE);
    EXPECT_EQ(rectText(frame->getBounds()), rectText(Rectangle<int>{300, 200, 240, 180}));
    host::showWindow(window, host::SW_RESTORE);
    frame->setWindowState(windowStateMaximised);
    EXPECT_TRUE(host::isZoomed(window));
    // One entry for each change, in order, whether it came from the window (minimise, restore) or
    // from setWindowState.
    EXPECT_EQ(states, (std::vector<int>{windowStateMinimised, windowStateNormal, windowStateMaximised}));
}

TEST_P(cWIN32FrameDpiTest, TrackingLimitsAreTheEffectiveLimitsInPixels) {
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    struct sCase {
        Dimension2<int> minimum, maximum;
        host::POINT minTrack, maxTrack;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    // A maximum of kMax means no limit and stays kMax instead of being scaled. In the last case
    // 1,500,000,000 × 1.5 is 2,250,000,000, past the 2,147,483,647 an int can hold; at 96 DPI it
    // fits and stays as it is.
    const sCase cases[] = {
        {{100, 60}, {kMax, kMax}, {px(100), px(60)}, {kMax, kMax}},
        {{100, 60}, {300, 200}, {px(100), px(60)}, {px(300), px(200)}},
        // Past the 32-bit range in pixels: the limit saturates rather than
        // falling back to the smaller logical value.
        {{100, 60}, {1'500'000'000, 1'500'000'000}, {px(100), px(60)},
         GetParam() > 96 ? host::POINT{kMax, kMax} : host::POINT{1'500'000'000, 1'500'000'000}},
    };
    for (const auto& c : cases) {
        frame->setMaximumSize(c.maximum);
        frame->setMinimumSize(c.minimum);
        host::MINMAXINFO info;
        host::sendMessage(window, host::WM_GETMINMAXINFO, 0, reinterpret_cast<host::LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize, c.minTrack);
        EXPECT_EQ(info.ptMaxTrackSize, c.maxTrack);
    }
}

TEST_P(cWIN32FrameDpiTest, AutomaticPlacementCentresOnTheMonitor) {
    // 1920 × 1080 pixels: logical 1920, 1280 or 960 wide.
    const int width = host::mulDiv(1920, 96, static_cast<int>(GetParam()));
    const int height = host::mulDiv(1080, 96, static_cast<int>(GetParam()));
    frame->enableAutoPlacement();
    frame->setDisplayable(true);
    // The frame's centre is put at the monitor's: at 144 DPI the screen is 1280 × 720, which gives
    // x 540 and y 285.
    EXPECT_EQ(rectText(frame->getBounds()), rectText(Rectangle<int>{width / 2 - 100, height / 2 - 75, 200, 150}));
    frame->setDisplayable(false);
    frame->place(2);
    EXPECT_EQ(rectText(frame->getBounds()), rectText(Rectangle<int>{width / 2 - 100, height / 2 - 75, 200, 150}));
    frame->setDisplayable(true);
    frame->place(2);
    // With the frame displayable the same call centres it at a third of the height, not half: y is
    // 165 at 144 DPI.
    EXPECT_EQ(rectText(frame->getBounds()), rectText(Rectangle<int>{width / 2 - 100, height / 3 - 75, 200, 150}));
}

INSTANTIATE_TEST_SUITE_P(Dpi, cWIN32FrameDpiTest, testing::Values(96u, 144u, 192u));

}  // namespace
}  // namespace cWIN32WindowTesting
