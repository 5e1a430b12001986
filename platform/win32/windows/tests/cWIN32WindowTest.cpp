#include "platform/win32/SingleInstance.h"
#include "platform/win32/installNativePeers.h"
#include "platform/win32/tests/HostWindowFixture.h"
#include "platform/win32/windows/WindowDpi.h"
#include "platform/win32/windows/cWIN32Window.h"

#include "host/gdi/gdi.h"

#include "ui/windows/cAboutWindow.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "ui/windows/cPopupWindow.h"
#include "ui/cUIApplication.h"
#include "ui/input/cMouseEvent.h"
#include "ui/layout/cLayoutManager.h"
#include "ui/testing/RecordingPeers.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/cursors.h"
#include "host/window/focus.h"
#include "host/window/icons.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::cTestComponent;
using zemUITest::cTestContainer;
using zemUITest::rectInParent;

std::string rectText(const host::RECT& r) {
    return "(" + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           " " + std::to_string(r.bottom - r.top) + ")";
}

std::string rectText(const Rectangle<int>& r) {
    return "(" + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height) + ")";
}

host::RECT windowRect(host::HWND window) {
    host::RECT rect;
    EXPECT_TRUE(host::getWindowRect(window, rect));
    return rect;
}

// The frame of an overlapped window at a DPI, in logical units, as the
// window system's metrics give it.
Inset<int> frameInsets(unsigned dpi) {
    host::RECT frame{0, 0, 0, 0};
    host::adjustWindowRectExForDpi(frame, host::WS_CLIPSIBLINGS | host::WS_OVERLAPPEDWINDOW, false, 0, dpi);
    const auto logical = [dpi](int pixels) { return host::mulDiv(pixels, 96, static_cast<int>(dpi)); };
    return {logical(-frame.left), logical(-frame.top), logical(frame.right), logical(frame.bottom)};
}

class cUITestApplication : public cUIApplication {};

// Every test runs the window system's peers on a headless display of its
// own; the monitor list is read again for it and left for the next test.
class cWIN32WindowTestBase {
protected:
    explicit cWIN32WindowTestBase(std::vector<host::sMonitorSetup> monitors) : display(std::move(monitors)) {
        installNativePeers();
        cMonitorDescriptor::refreshMonitors();
    }
    ~cWIN32WindowTestBase() {
        display.runUntilIdle();
        installNativePeerFactory(nullptr);
        cMonitorDescriptor::refreshMonitors();
    }

    host::cHeadlessDisplay display;
};

// A frame holding a panel (insets 2) that holds a leaf, on one monitor of
// the DPI under test.
class cWIN32FrameDpiTest : public cWIN32WindowTestBase, public testing::TestWithParam<unsigned> {
protected:
    cWIN32FrameDpiTest() : cWIN32WindowTestBase({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, GetParam()}}) {
        frame->setBounds({100, 80, 200, 150});
        panel->setInsets({2, 2, 2, 2});
        frame->insertComponent(panel, 0);
        panel->insertComponent(leaf, 0);
    }
    ~cWIN32FrameDpiTest() override { frame->setDisplayable(false); }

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
    EXPECT_EQ(rectText(windowRect(window)), rectText(host::RECT{px(100), px(80), px(100) + px(200), px(80) + px(150)}));

    // The frame is the window's native inset: the panel fills the client area.
    const Inset<int> insets = frameInsets(GetParam());
    EXPECT_EQ(frame->getEffectiveInsets(), insets);
    const Rectangle<int> content = frame->getContentBounds();
    EXPECT_EQ(rectText(content), rectText(Rectangle<int>{insets.left, insets.top, 200 - insets.left - insets.right,
                                                 150 - insets.top - insets.bottom}));
    EXPECT_EQ(panel->getBounds(), content);
    EXPECT_EQ(host::getParent(panel->getNativeHandle()), window);
    EXPECT_EQ(rectText(rectInParent(panel->getNativeHandle())),
              rectText(host::RECT{0, 0, px(content.width), px(content.height)}));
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
    EXPECT_EQ(rectText(frame->getBounds()), rectText(Rectangle<int>{width / 2 - 100, height / 2 - 75, 200, 150}));
    frame->setDisplayable(false);
    frame->place(2);
    EXPECT_EQ(rectText(frame->getBounds()), rectText(Rectangle<int>{width / 2 - 100, height / 2 - 75, 200, 150}));
    frame->setDisplayable(true);
    frame->place(2);
    EXPECT_EQ(rectText(frame->getBounds()), rectText(Rectangle<int>{width / 2 - 100, height / 3 - 75, 200, 150}));
}

INSTANTIATE_TEST_SUITE_P(Dpi, cWIN32FrameDpiTest, testing::Values(96u, 144u, 192u));

// A primary monitor at 96 DPI and one to its left at 144 DPI.
class cWIN32WindowTest : public cWIN32WindowTestBase, public testing::Test {
protected:
    cWIN32WindowTest()
        : cWIN32WindowTestBase({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96},
                                host::sMonitorSetup{host::RECT{-1920, 0, 0, 1080}, host::RECT{}, 144}}) {}
};

TEST_F(cWIN32WindowTest, MovingToAMonitorOfAnotherDpiKeepsTheLogicalSize) {
    auto frame = cFrame::create(cString("main"));
    auto panel = std::make_shared<cTestContainer>("panel");
    frame->insertComponent(panel, 0);
    frame->setBounds({100, 100, 200, 150});
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    std::vector<float> scales;
    frame->scaleFactorChanged.addListener(1, [&](float scale) { scales.push_back(scale); });
    std::vector<int> panelWidthsAnnounced;
    panel->boundsChanged.addListener(1, [&](const Rectangle<int>& now, const Rectangle<int>&) {
        panelWidthsAnnounced.push_back(now.width);
    });

    ASSERT_TRUE(host::setWindowPos(window, nullptr, -1500, 150, 0, 0,
                                   host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE));
    display.runUntilIdle();
    EXPECT_EQ(scales, std::vector<float>{1.5f});
    EXPECT_EQ(getWindowDpi(window), 144u);
    EXPECT_EQ(getWindowDpi(panel->getNativeHandle()), 144u);
    EXPECT_EQ(frame->getBounds().width, 200);
    EXPECT_EQ(frame->getBounds().height, 150);
    EXPECT_EQ(frame->getBounds().x, -1000);  // -1500 pixels at 144 DPI
    EXPECT_EQ(rectText(windowRect(window)), rectText(host::RECT{-1500, 150, -1500 + 300, 150 + 225}));
    // The panel was laid out again for the new DPI even though its logical
    // rectangle stayed, and its window follows in pixels of 144 DPI.
    ASSERT_FALSE(panelWidthsAnnounced.empty());
    const Rectangle<int> content = frame->getContentBounds();
    EXPECT_EQ(rectText(rectInParent(panel->getNativeHandle())),
              rectText(host::RECT{0, 0, host::mulDiv(content.width, 144, 96), host::mulDiv(content.height, 144, 96)}));

    ASSERT_TRUE(host::setWindowPos(window, nullptr, 400, 150, 0, 0,
                                   host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE));
    display.runUntilIdle();
    EXPECT_EQ(scales, (std::vector<float>{1.5f, 1.0f}));
    EXPECT_EQ(rectText(frame->getBounds()), rectText(Rectangle<int>{400, 150, 200, 150}));
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, AnotherWindowsDpiChangeNestedInOneLeavesTheOuterOneRunning) {
    auto outer = cFrame::create(cString("outer"));
    auto inner = cFrame::create(cString("inner"));
    outer->setBounds({100, 100, 200, 150});
    inner->setBounds({400, 100, 200, 150});
    outer->setDisplayable(true);
    inner->setDisplayable(true);
    const host::HWND window = outer->getNativeHandle();
    bool stillRunning = false;
    std::string placedByPeer;
    outer->scaleFactorChanged.addListener(1, [&](float) {
        host::RECT suggested = windowRect(inner->getNativeHandle());
        host::sendMessage(inner->getNativeHandle(), host::WM_DPICHANGED, (144u << 16) | 144u,
                          reinterpret_cast<host::LPARAM>(&suggested));
        stillRunning = dpiChangeInProgress();
        // The window being rescaled is placed by its own handler, not by its
        // bounds.
        const host::RECT before = windowRect(window);
        outer->setBounds({-1000, 120, 210, 160});
        placedByPeer = rectText(windowRect(window)) == rectText(before) ? "" : rectText(windowRect(window));
    });
    ASSERT_TRUE(host::setWindowPos(window, nullptr, -1500, 150, 0, 0,
                                   host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE));
    display.runUntilIdle();
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(placedByPeer, "");
    EXPECT_FALSE(dpiChangeInProgress());
    inner->setDisplayable(false);
    outer->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, AWindowOwnedByAWindowIsCentredOnThatWindowsMonitor) {
    struct cOwnedFrame : cFrame {
        using cFrame::cFrame;
        using cFrame::setWindowOwner;
    };
    auto owner = cFrame::create(cString("owner"));
    owner->setBounds({-1000, 100, 200, 150});  // on the left monitor, logical (-1280, 0, 1280, 720)
    owner->setDisplayable(true);
    ASSERT_EQ(getWindowDpi(owner->getNativeHandle()), 144u);
    auto dialog = std::make_shared<cOwnedFrame>(cString("dialog"));
    dialog->ensurePeer();
    dialog->setWindowOwner(owner);
    dialog->setBounds({0, 0, 300, 200});
    dialog->enableAutoPlacement();
    dialog->setDisplayable(true);
    EXPECT_EQ(host::getAncestor(dialog->getNativeHandle(), host::GA_ROOTOWNER), owner->getNativeHandle());
    EXPECT_EQ(rectText(dialog->getBounds()), rectText(Rectangle<int>{-1280 + 640 - 150, 360 - 100, 300, 200}));
    dialog->setDisplayable(false);
    owner->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, DisplayChangeRebuildsTheMonitorList) {
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({10, 10, 100, 80});
    frame->setDisplayable(true);
    ASSERT_EQ(cMonitorDescriptor::getMonitors().size(), 2u);
    host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1280, 720}, host::RECT{}, 96}});
    ASSERT_EQ(cMonitorDescriptor::getMonitors().size(), 1u);
    EXPECT_EQ(cMonitorDescriptor::getMonitors()[0].bounds.width, 1280);
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, CloseIsVetoedThenGoesAndTheFrameCanShowAgain) {
    cUITestApplication application;
    auto frame = cFrame::create(cString("main"));
    auto panel = std::make_shared<cTestContainer>("panel");
    frame->insertComponent(panel, 0);
    frame->setBounds({100, 100, 200, 150});
    application.setMainWindow(frame);
    int answer = 2;
    application.exitQuery.addListener(1, [&](int& proposed) { proposed = answer; });
    int exits = 0;
    application.exitRequested.addListener(1, [&] { ++exits; });
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    const host::HWND panelWindow = panel->getNativeHandle();

    // The user's close: the application refuses the exit, the window stays.
    host::sendMessage(window, host::WM_CLOSE, 0, 0);
    EXPECT_TRUE(host::isWindow(window));
    EXPECT_TRUE(frame->isDisplayable());
    EXPECT_FALSE(frame->isCloseRequested());

    // The program's close follows the same path once the exit is allowed.
    answer = 0;
    frame->requestClose();
    display.runUntilIdle();
    EXPECT_FALSE(host::isWindow(window));
    EXPECT_FALSE(host::isWindow(panelWindow));
    EXPECT_FALSE(frame->isDisplayable());
    EXPECT_FALSE(panel->isDisplayable());
    EXPECT_EQ(frame->getNativeHandle(), nullptr);
    EXPECT_EQ(exits, 1);

    // Shown again: a new window, and the close request is cleared.
    frame->setDisplayable(true);
    EXPECT_NE(frame->getNativeHandle(), nullptr);
    EXPECT_FALSE(frame->isCloseRequested());
    application.setMainWindow(nullptr);
    frame->closeRequestedWillChange.addListener(1, [](bool& close) { close = false; });
    host::sendMessage(frame->getNativeHandle(), host::WM_CLOSE, 0, 0);
    EXPECT_TRUE(frame->isDisplayable());
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, ANotClosableWindowGreysCloseAndIgnoresTheCloseButton) {
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({100, 100, 200, 150});
    frame->setClosable(false);
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    const auto closeGreyed = [window] {
        host::MENUITEMINFOW info;
        info.fMask = host::MIIM_STATE;
        EXPECT_TRUE(host::getMenuItemInfo(host::getSystemMenu(window, false), host::SC_CLOSE, false, info));
        return (info.fState & host::MFS_GRAYED) != 0;
    };
    EXPECT_TRUE(closeGreyed()) << "greyed";
    EXPECT_FALSE(display.requestClose(window));
    frame->setClosable(true);
    EXPECT_FALSE(closeGreyed());
    frame->closeRequestedWillChange.addListener(1, [](bool& close) { close = false; });
    EXPECT_TRUE(display.requestClose(window));
    display.runUntilIdle();
    EXPECT_TRUE(host::isWindow(window)) << "the window's own veto still holds";
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, AWindowCoveringItsMonitorCoversTheNextOneAfterADpiChange) {
    // Two monitors of one logical size, 1920 × 1080, at 96 and 144 DPI.
    ASSERT_TRUE(host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96},
                                   host::sMonitorSetup{host::RECT{-2880, 0, 0, 1620}, host::RECT{}, 144}}));
    cMonitorDescriptor::refreshMonitors();
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({0, 0, 1920, 1080});
    frame->setDisplayable(true);
    display.runUntilIdle();
    ASSERT_TRUE(host::setWindowPos(frame->getNativeHandle(), nullptr, -2880, 0, 0, 0,
                                   host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE));
    display.runUntilIdle();
    EXPECT_EQ(getWindowDpi(frame->getNativeHandle()), 144u);
    EXPECT_EQ(rectText(frame->getBounds()), rectText(Rectangle<int>{-1920, 0, 1920, 1080}))
        << "on the monitor it moved to, not back on the first";
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, OverItsOwnFrameAWindowShowsTheSystemsCursor) {
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({100, 100, 200, 150});
    frame->setMouseCursor(8);
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    host::setCursor(55);
    EXPECT_EQ(host::sendMessage(window, host::WM_SETCURSOR, reinterpret_cast<host::WPARAM>(window),
                                host::HTCLIENT | (host::LPARAM{host::WM_MOUSEMOVE} << 16)),
              1);
    EXPECT_EQ(host::getCursor(), host::IDC_ARROW) << "the class's cursor, not the component's text beam";
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, TheModalFramesMessagesEnableAndDisableTheWindowsComponent) {
    auto frame = cFrame::create(cString("main"));
    auto panel = std::make_shared<cTestContainer>("panel");
    frame->insertComponent(panel, 0);
    frame->setBounds({100, 100, 200, 150});
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    host::sendMessage(window, host::registerWindowMessage(u"ZEM_DisableWindow"), 0, 0);
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_FALSE(host::isWindowEnabled(window));
    EXPECT_FALSE(host::isWindowEnabled(panel->getNativeHandle())) << "the tree follows";
    host::sendMessage(window, host::registerWindowMessage(u"ZEM_EnableWindow"), 0, 0);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(host::isWindowEnabled(panel->getNativeHandle()));
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, ATopLevelWindowAnswersASecondStartsProbe) {
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({100, 100, 200, 150});
    frame->setDisplayable(true);
    const host::UINT probe = zemUI::instanceProbeMessage();
    EXPECT_EQ(host::sendMessage(frame->getNativeHandle(), probe, 0, 0), static_cast<host::LRESULT>(probe));
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, TheNormalStateUndoesOnlyAMaximisedWindow) {
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({100, 100, 200, 150});
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    host::showWindow(window, host::SW_MINIMIZE);
    ASSERT_EQ(frame->getWindowState(), windowStateMinimised);
    frame->setWindowState(windowStateNormal);
    EXPECT_TRUE(host::isIconic(window)) << "a minimised window stays where the user put it";
    frame->setWindowState(windowStateMaximised);
    ASSERT_TRUE(host::isZoomed(window));
    frame->setWindowState(windowStateNormal);
    EXPECT_FALSE(host::isZoomed(window));
    EXPECT_FALSE(host::isIconic(window));
    frame->setDisplayable(false);
}

// Moves queued while a deferral is open reach the windows at the outermost
// end, the latest of each window only; a layout pass of a container down
// the tree opens one on its top-level window through its layout manager.
TEST_F(cWIN32WindowTest, DeferredMovesReachTheWindowsOnceAtTheOutermostEnd) {
    auto frame = cFrame::create(cString("main"));
    auto panel = std::make_shared<cTestContainer>("panel");
    auto leaf = std::make_shared<cTestComponent>("leaf");
    frame->setBounds({100, 100, 300, 200});
    frame->insertComponent(panel, 0);
    panel->insertComponent(leaf, 0);
    frame->setDisplayable(true);
    auto& peer = dynamic_cast<cWIN32Window&>(*frame->getPeer());
    const host::HWND child = leaf->getNativeHandle();
    const host::UINT flags = host::SWP_NOZORDER | host::SWP_NOACTIVATE;
    const auto at = [child] { return rectText(rectInParent(child)); };

    peer.setWindowPosDeferred(child, nullptr, 1, 2, 10, 10, flags);
    EXPECT_EQ(at(), rectText(host::RECT{1, 2, 11, 12})) << "no deferral: at once";
    peer.beginDeferral();
    peer.beginDeferral();
    peer.setWindowPosDeferred(child, nullptr, 5, 6, 10, 10, flags);
    peer.setWindowPosDeferred(child, nullptr, 7, 8, 20, 20, flags);
    peer.endDeferral();
    EXPECT_EQ(at(), rectText(host::RECT{1, 2, 11, 12})) << "the inner end applies nothing";
    peer.endDeferral();
    EXPECT_EQ(at(), rectText(host::RECT{7, 8, 27, 28}));
    peer.endDeferral();  // unbalanced: nothing happens

    auto first = std::make_shared<cLayoutManager>();
    auto second = std::make_shared<cLayoutManager>();
    panel->setLayoutManager(first);
    panel->setLayoutManager(second);
    first->layingOutChanged.fire(true);  // no longer the panel's
    peer.setWindowPosDeferred(child, nullptr, 3, 3, 5, 5, flags);
    EXPECT_EQ(at(), rectText(host::RECT{3, 3, 8, 8}));
    second->layingOutChanged.fire(true);
    peer.setWindowPosDeferred(child, nullptr, 4, 4, 5, 5, flags);
    EXPECT_EQ(at(), rectText(host::RECT{3, 3, 8, 8}));
    second->layingOutChanged.fire(false);
    EXPECT_EQ(at(), rectText(host::RECT{4, 4, 9, 9}));
    frame->setDisplayable(false);
}

// A wheel message at the window goes to the leaf under the pointer; a
// second leaf within the half second ends the first one's sequence, and the
// window's timer ends the last. Over the window itself, under a capture or
// over no window of the program it goes nowhere.
TEST_F(cWIN32WindowTest, TheWheelIsForwardedToTheLeafUnderThePointer) {
    auto frame = cFrame::create(cString("main"));
    auto panel = std::make_shared<cTestContainer>("panel");
    auto left = std::make_shared<cTestComponent>("left");
    auto right = std::make_shared<cTestComponent>("right");
    frame->setBounds({100, 100, 300, 200});
    frame->insertComponent(panel, 0);
    panel->insertComponent(left, 0);
    panel->insertComponent(right, 1);
    frame->setDisplayable(true);
    left->setBounds({0, 0, 100, 100});
    right->setBounds({100, 0, 100, 100});
    display.runUntilIdle();
    std::vector<std::string> log;
    for (const auto& entry : {std::pair{left, "left"}, std::pair{right, "right"}})
        entry.first->mouseWheelEvent.addListener(7, [&log, name = entry.second](const cMouseEvent& event) {
            log.push_back(std::string(name) + " " + std::to_string(static_cast<int>(event.scrollPhase())));
        });
    const host::HWND window = frame->getNativeHandle();
    const auto wheelAt = [&](host::POINT screen) {
        return host::sendMessage(window, host::WM_MOUSEWHEEL, host::WPARAM{120} << 16,
                                 host::makeLParam(screen.x, screen.y));
    };
    const auto middle = [](host::HWND hwnd) {
        const host::RECT rect = windowRect(hwnd);
        return host::POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    };

    EXPECT_EQ(wheelAt(middle(left->getNativeHandle())), 0);
    display.advance(std::chrono::milliseconds(300));
    wheelAt(middle(right->getNativeHandle()));
    // Began and Changed for a sequence's first message.
    EXPECT_EQ(log, (std::vector<std::string>{"left 0", "left 1", "left 2", "right 0", "right 1"}));
    display.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(log.size(), 5u);
    display.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(log.back(), "right 2");

    log.clear();
    const host::RECT outer = windowRect(window);
    EXPECT_EQ(wheelAt({outer.left + 20, outer.top + 5}), 0);  // the caption
    EXPECT_EQ(wheelAt({1800, 1000}), 0);                      // no window of ours
    host::setCapture(left->getNativeHandle());
    EXPECT_EQ(wheelAt(middle(right->getNativeHandle())), 0);
    host::releaseCapture();
    display.advance(std::chrono::milliseconds(600));
    EXPECT_TRUE(log.empty());
    frame->setDisplayable(false);
}

// A child whose window paints on its own, recording the painters that cut
// it out of their paint.
class cOwnPaintPeer : public cWIN32Component {
public:
    using cWIN32Component::cWIN32Component;
    bool excludesFromParentPaint() const override { return true; }
    void excludeFromClip(host::HDC dc, const cWIN32Component& painter) override {
        cWIN32Component::excludeFromClip(dc, painter);
        host::RECT box{};
        host::getClipBox(dc, box);
        clipBoxes.push_back(rectText(box));
        painters.push_back(&painter);
    }
    std::vector<const cWIN32Component*> painters;
    std::vector<std::string> clipBoxes;
};

class cOwnPaintPane : public cTestComponent {
public:
    cOwnPaintPane() : cTestComponent("pane") {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cOwnPaintPeer>(shared_from_this());
    }
};

// The window's background goes around a child that paints on its own.
TEST_F(cWIN32WindowTest, TheBackgroundPaintLeavesOutWindowsThatPaintThemselves) {
    auto frame = cFrame::create(cString("main"));
    auto pane = std::make_shared<cOwnPaintPane>();
    auto panel = std::make_shared<cTestContainer>("panel");
    frame->setBounds({100, 100, 300, 200});
    frame->insertComponent(panel, 0);
    panel->insertComponent(pane, 0);
    frame->setDisplayable(true);
    pane->setBounds({0, 0, 100, 100});
    display.runUntilIdle();
    auto& peer = dynamic_cast<cOwnPaintPeer&>(*pane->getPeer());
    peer.painters.clear();
    peer.clipBoxes.clear();
    const host::HWND window = frame->getNativeHandle();
    const host::RECT paneRect = rectInParent(pane->getNativeHandle());  // the panel fills the client area
    // Only a strip across the pane's right edge is to be painted: the pane's
    // part of it is cut out.
    host::RECT client;
    ASSERT_TRUE(host::getClientRect(window, client));
    const host::RECT strip{paneRect.right - 10, 0, client.right, paneRect.bottom};
    host::redrawWindow(window, &strip, host::RDW_INVALIDATE | host::RDW_NOCHILDREN | host::RDW_UPDATENOW);
    ASSERT_EQ(peer.painters.size(), 1u);
    EXPECT_EQ(peer.painters[0], frame->getPeer().get() ? dynamic_cast<cWIN32Component*>(frame->getPeer().get())
                                                         : nullptr);
    EXPECT_EQ(peer.clipBoxes[0], rectText(host::RECT{paneRect.right, 0, client.right, paneRect.bottom}));
    frame->setDisplayable(false);
}

// Painting off while many changes are made; on again, the window paints
// at once, without waiting for the loop.
TEST_F(cWIN32WindowTest, EndingUpdatesPaintsTheWindowAtOnce) {
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({100, 100, 200, 150});
    frame->setDisplayable(true);
    display.runUntilIdle();
    const host::HWND window = frame->getNativeHandle();
    auto& peer = dynamic_cast<cWIN32Window&>(*frame->getPeer());
    peer.beginUpdates();
    host::invalidateRect(window, nullptr, true);
    EXPECT_FALSE(host::getUpdateRect(window, nullptr, false)) << "nothing collects while painting is off";
    peer.endUpdates();
    EXPECT_FALSE(host::getUpdateRect(window, nullptr, false)) << "painted already";
    host::invalidateRect(window, nullptr, true);
    EXPECT_TRUE(host::getUpdateRect(window, nullptr, false));
    frame->setDisplayable(false);
}

// The component's bounds in pixels of the window's DPI, or nothing when the
// client rectangle is there already.
TEST_F(cWIN32WindowTest, ComponentBoundsAreAppliedInPixels) {
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({-1500, 100, 200, 100});  // on the 144 DPI monitor
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    auto& peer = dynamic_cast<cWIN32Window&>(*frame->getPeer());
    ASSERT_TRUE(host::setWindowPos(window, nullptr, -2250, 150, 100, 100, host::SWP_NOZORDER | host::SWP_NOACTIVATE));
    frame->setBounds({-1500, 100, 200, 100});
    peer.applyComponentBounds();
    EXPECT_EQ(rectText(windowRect(window)), rectText(host::RECT{-2250, 150, -1950, 300}));
    frame->setDisplayable(false);
    peer.applyComponentBounds();  // no window: nothing
}

TEST_F(cWIN32WindowTest, ReleasingAShownFrameTakesItsWindowsWithIt) {
    auto frame = cFrame::create(cString("main"));
    auto panel = std::make_shared<cTestContainer>("panel");
    frame->insertComponent(panel, 0);
    frame->setBounds({100, 100, 200, 150});
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    const host::HWND panelWindow = panel->getNativeHandle();
    frame.reset();
    EXPECT_FALSE(host::isWindow(window));
    EXPECT_FALSE(host::isWindow(panelWindow));
    EXPECT_FALSE(panel->isDisplayable());
}

TEST_F(cWIN32WindowTest, ActivationAndItsVeto) {
    auto first = cFrame::create(cString("first"));
    auto second = cFrame::create(cString("second"));
    first->setBounds({100, 100, 200, 150});
    second->setBounds({400, 100, 200, 150});
    first->setDisplayable(true);
    second->setDisplayable(true);
    EXPECT_TRUE(second->isActive());
    EXPECT_FALSE(first->isActive());
    first->setActive(true);
    EXPECT_EQ(host::getActiveWindow(), first->getNativeHandle());
    EXPECT_FALSE(second->isActive());

    // A click on a window whose activation is refused is eaten.
    second->activeWillChange.addListener(1, [](bool& active) { active = false; });
    EXPECT_EQ(host::sendMessage(second->getNativeHandle(), host::WM_MOUSEACTIVATE,
                                reinterpret_cast<host::WPARAM>(second->getNativeHandle()), 0),
              host::MA_NOACTIVATEANDEAT);
    EXPECT_FALSE(second->isActive());
    second->setDisplayable(false);
    first->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, PopupSitsBesideItsAnchorAndClosesOnDeactivation) {
    auto owner = cFrame::create(cString("owner"));
    auto anchor = std::make_shared<cTestComponent>("anchor");
    owner->insertComponent(anchor, 0);
    owner->setBounds({200, 200, 300, 200});
    owner->setDisplayable(true);
    anchor->setBounds({owner->getContentBounds().x + 20, owner->getContentBounds().y + 30, 50, 20});

    auto popup = cPopupWindow::create(owner, true, false, true);
    popup->setOwner(owner);
    popup->setBounds({0, 0, 100, 60});
    popup->setAnchor(anchor, {0, 0, 0, 0});
    popup->setVisible(true);
    popup->setDisplayable(true);
    const host::HWND popupWindow = popup->getNativeHandle();
    ASSERT_NE(popupWindow, nullptr);
    EXPECT_EQ(host::getParent(popupWindow), owner->getNativeHandle());  // owned, not a child
    const auto exStyle = static_cast<host::DWORD>(host::getWindowLongPtr(popupWindow, host::GWL_EXSTYLE));
    EXPECT_EQ(exStyle & (host::WS_EX_TOOLWINDOW | host::WS_EX_TOPMOST | host::WS_EX_NOACTIVATE),
              host::WS_EX_TOOLWINDOW);

    // Below the anchor's window, centred, 6 away.
    const host::RECT anchorRect = windowRect(anchor->getNativeHandle());
    EXPECT_EQ(rectText(popup->getBounds()),
              rectText(Rectangle<int>{anchorRect.left + 25 - 50, anchorRect.bottom + 6, 100, 60}));
    EXPECT_EQ(rectText(windowRect(popupWindow)), rectText(host::RECT{anchorRect.left + 25 - 50, anchorRect.bottom + 6,
                                                            anchorRect.left + 75, anchorRect.bottom + 66}));

    // Placed again on request, here above.
    popup->setPreferredSide(cPopupWindow::sideAbove);
    popup->repositionRequested.fire();
    EXPECT_EQ(popup->getBounds().y, anchorRect.top - 60 - 6);

    // Switched off while shown, the popup's flag holds: it stays.
    popup->setCloseOnDeactivate(false);
    host::setActiveWindow(popupWindow);
    host::setActiveWindow(owner->getNativeHandle());
    display.runUntilIdle();
    EXPECT_TRUE(host::isWindow(popupWindow));
    popup->setCloseOnDeactivate(true);

    // Activating the popup keeps it; activating the owner closes it.
    host::setActiveWindow(popupWindow);
    host::setActiveWindow(owner->getNativeHandle());
    display.runUntilIdle();
    EXPECT_FALSE(host::isWindow(popupWindow));
    EXPECT_FALSE(popup->isDisplayable());
    owner->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, PopupKeptInsideTheMonitorAndNotActivatedWhenNotActivatable) {
    auto owner = cFrame::create(cString("owner"));
    owner->setBounds({0, 0, 300, 200});
    owner->setDisplayable(true);
    auto popup = cPopupWindow::create(owner, false, true, false);
    popup->setBounds({0, 0, 100, 60});
    // An anchor at the monitor's left edge: moved right to stay 6 inside.
    popup->setAnchor(owner, {-40, 100, 10, 10});
    popup->setVisible(true);
    popup->setDisplayable(true);
    EXPECT_EQ(rectText(popup->getBounds()), rectText(Rectangle<int>{6, 116, 100, 60}));
    const host::HWND popupWindow = popup->getNativeHandle();
    EXPECT_NE(static_cast<host::DWORD>(host::getWindowLongPtr(popupWindow, host::GWL_EXSTYLE)) & host::WS_EX_NOACTIVATE, 0u);

    const host::HWND active = host::getActiveWindow();
    display.click(host::VK_LBUTTON, {30, 140});
    EXPECT_EQ(host::getActiveWindow(), active);
    EXPECT_FALSE(popup->isActive());
    popup->setDisplayable(false);
    owner->setDisplayable(false);
}

// The program's icon (101, the executable's 32-pixel picture) is the icon
// and small icon of the frame's and the about window's classes; a popup's
// class has none.
TEST_F(cWIN32WindowTest, TheMainWindowClassesCarryTheProgramsIcon) {
    const auto programIcon = reinterpret_cast<std::uintptr_t>(host::loadIcon(101));
    ASSERT_NE(programIcon, 0u);
    const auto picture = host::getIconPicture(reinterpret_cast<host::HICON>(programIcon));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 32);
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({100, 100, 200, 150});
    frame->setDisplayable(true);
    auto about = std::make_shared<cAboutWindow>();
    about->ensurePeer();
    about->setBounds({0, 0, 100, 80});
    about->setDisplayable(true);
    auto popup = cPopupWindow::create(frame, false, false, false);
    popup->setBounds({0, 0, 100, 60});
    popup->setDisplayable(true);
    struct sRow {
        const char* kind;
        host::HWND window;
        std::uintptr_t icon;
    };
    for (const sRow& row : {sRow{"frame", frame->getNativeHandle(), programIcon},
                            sRow{"about", about->getNativeHandle(), programIcon},
                            sRow{"popup", popup->getNativeHandle(), 0}}) {
        SCOPED_TRACE(row.kind);
        ASSERT_NE(row.window, nullptr);
        EXPECT_EQ(host::getClassLongPtr(row.window, host::GCLP_HICON), row.icon);
        EXPECT_EQ(host::getClassLongPtr(row.window, host::GCLP_HICONSM), row.icon);
    }
    popup->setDisplayable(false);
    about->setDisplayable(false);
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, AboutWindowHidesOnDeactivationWhenAsked) {
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide);
        auto other = cFrame::create(cString("other"));
        other->setBounds({600, 100, 200, 150});
        other->setDisplayable(true);
        auto about = std::make_shared<cAboutWindow>();
        about->ensurePeer();
        about->setBounds({0, 0, 300, 200});
        about->setHideOnDeactivate(hide);
        about->setDisplayable(true);
        // Centred on its monitor, not resizable.
        EXPECT_EQ(rectText(about->getBounds()), rectText(Rectangle<int>{810, 440, 300, 200}));
        const host::HWND window = about->getNativeHandle();
        host::setActiveWindow(window);
        EXPECT_TRUE(about->isActive());

        about->setShowInTaskbar(false);
        about->applyTaskbarPresence();
        EXPECT_NE(static_cast<host::DWORD>(host::getWindowLongPtr(window, host::GWL_EXSTYLE)) & host::WS_EX_TOOLWINDOW,
                  0u);

        host::setActiveWindow(other->getNativeHandle());
        display.runUntilIdle();
        EXPECT_EQ(about->isVisible(), !hide);
        EXPECT_EQ(host::isWindowVisible(window), !hide);
        EXPECT_TRUE(about->isDisplayable());  // hidden, not destroyed
        about->setDisplayable(false);
        other->setDisplayable(false);
    }
}

TEST_F(cWIN32WindowTest, PresentingTheAboutWindowShowsItInFrontWithItsTaskbarPresence) {
    auto other = cFrame::create(cString("other"));
    other->setBounds({600, 100, 200, 150});
    other->setDisplayable(true);
    auto about = std::make_shared<cAboutWindow>();
    about->ensurePeer();
    about->setBounds({0, 0, 300, 200});
    about->setHideOnDeactivate(false);
    about->setVisible(false);
    about->setDisplayable(true);
    const host::HWND window = about->getNativeHandle();
    for (const bool inTaskbar : {false, true}) {
        SCOPED_TRACE(inTaskbar);
        about->dismiss();
        host::setActiveWindow(other->getNativeHandle());
        ASSERT_FALSE(host::isWindowVisible(window));

        about->setShowInTaskbar(inTaskbar);
        about->present();
        display.runUntilIdle();
        EXPECT_TRUE(about->isVisible());
        EXPECT_TRUE(host::isWindowVisible(window));
        EXPECT_EQ((static_cast<host::DWORD>(host::getWindowLongPtr(window, host::GWL_EXSTYLE)) & host::WS_EX_TOOLWINDOW) != 0,
                  !inTaskbar);
        EXPECT_EQ(host::getWindow(window, host::GW_HWNDFIRST), window);  // above the other frame
        EXPECT_EQ(host::getForegroundWindow(), window);
        EXPECT_EQ(host::getActiveWindow(), window);
        EXPECT_EQ(host::getFocus(), window);
        EXPECT_TRUE(about->isActive());
        // Not left topmost.
        EXPECT_EQ(static_cast<host::DWORD>(host::getWindowLongPtr(window, host::GWL_EXSTYLE)) & host::WS_EX_TOPMOST, 0u);
    }
    about->setDisplayable(false);
    other->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, AModifiedWindowMarksItsTitle) {
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({100, 80, 200, 150});
    frame->setModified(true);
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    EXPECT_EQ(host::getWindowText(window), u"main *");
    frame->setTitle(cString("other"));
    EXPECT_EQ(host::getWindowText(window), u"other *");
    frame->setModified(false);
    EXPECT_EQ(host::getWindowText(window), u"other");
    frame->setModified(true);
    EXPECT_EQ(host::getWindowText(window), u"other *");
    frame->setDisplayable(false);
}

}  // namespace
