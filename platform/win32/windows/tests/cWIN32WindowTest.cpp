/*
 * Exercises top-level frames and the windows inside them on a headless display, from DPI changes
 * and closing to deferred moves, wheel routing, painting and activation. Most tests build a
 * component tree, show it with setDisplayable(true), act on the native window or the component,
 * and check that the other side followed. Sent messages are handled before the call returns, while
 * queued work needs display.runUntilIdle() and timers need display.advance(). Bounds of components
 * are logical units and window rectangles are pixels, so on the 144 DPI monitor the two differ by
 * a factor of 1.5. Native handles are copied early, because a frame that was closed or released
 * can no longer supply them.
 */
#include "platform/win32/windows/tests/cWIN32WindowFixture.h"

namespace cWIN32WindowTesting {
namespace {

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
    // The width itself is not checked later. The list only has to be non-empty, which proves that
    // the announcement came although the logical rectangle is unchanged.
    panel->boundsChanged.addListener(1, [&](const Rectangle<int>& now, const Rectangle<int>&) {
        panelWidthsAnnounced.push_back(now.width);
    });

    // The two zeros for the size are ignored because of SWP_NOSIZE. Any change of size therefore
    // comes from the window's reaction to the new DPI.
    ASSERT_TRUE(host::setWindowPos(window, nullptr, -1500, 150, 0, 0,
                                   host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE));
    display.runUntilIdle();
    // 144 / 96 = 1.5, announced exactly once for the move.
    EXPECT_EQ(scales, std::vector<float>{1.5f});
    EXPECT_EQ(getWindowDpi(window), 144u);
    EXPECT_EQ(getWindowDpi(panel->getNativeHandle()), 144u);
    // The logical size stays 200 by 150, so the window must grow to 300 by 225 pixels. The
    // position is converted too: -1500 * 96 / 144 = -1000.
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
    // The way back announces 1.0, and the window shrinks from 300 by 225 pixels to 200 by 150.
    // Repeated crossings must not let rounding or a scale applied twice change the size.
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
        // WM_DPICHANGED carries the DPI in both halves of wParam and a pointer to the suggested
        // rectangle in lParam. The local rectangle is enough because sendMessage returns only
        // after the message is handled.
        host::sendMessage(inner->getNativeHandle(), host::WM_DPICHANGED, (144u << 16) | 144u,
                          reinterpret_cast<host::LPARAM>(&suggested));
        // Read after the inner window's handler has returned but while the outer one is still at
        // work. A plain flag cleared by the inner handler would already read false here.
        stillRunning = dpiChangeInProgress();
        // The window being rescaled is placed by its own handler, not by its
        // bounds.
        const host::RECT before = windowRect(window);
        outer->setBounds({-1000, 120, 210, 160});
        // Stays empty when the native rectangle did not move, and otherwise holds the wrong
        // rectangle so that a failure shows it.
        placedByPeer = rectText(windowRect(window)) == rectText(before) ? "" : rectText(windowRect(window));
    });
    ASSERT_TRUE(host::setWindowPos(window, nullptr, -1500, 150, 0, 0,
                                   host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE));
    display.runUntilIdle();
    // This also proves that the listener ran. Without it, placedByPeer would be empty and the next
    // check would pass for no reason.
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(placedByPeer, "");
    EXPECT_FALSE(dpiChangeInProgress());
    inner->setDisplayable(false);
    outer->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, AWindowOwnedByAWindowIsCentredOnThatWindowsMonitor) {
    // The using declarations take over the base constructors and make setWindowOwner callable from
    // the test.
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
    // The owner is set before the dialog is shown, since both the native owner and the monitor to
    // centre on depend on it.
    dialog->setWindowOwner(owner);
    dialog->setBounds({0, 0, 300, 200});
    dialog->enableAutoPlacement();
    dialog->setDisplayable(true);
    EXPECT_EQ(host::getAncestor(dialog->getNativeHandle(), host::GA_ROOTOWNER), owner->getNativeHandle());
    // The middle of the left monitor is at -1280 + 640 = -640 and 360 in logical units. Less half
    // the dialog's size, that gives -790, 260. Centring on the primary monitor would give a
    // positive x.
    EXPECT_EQ(rectText(dialog->getBounds()), rectText(Rectangle<int>{-1280 + 640 - 150, 360 - 100, 300, 200}));
    dialog->setDisplayable(false);
    owner->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, DisplayChangeRebuildsTheMonitorList) {
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({10, 10, 100, 80});
    frame->setDisplayable(true);
    ASSERT_EQ(cMonitorDescriptor::getMonitors().size(), 2u);
    // Neither the loop nor refreshMonitors() runs between this call and the checks, so the list
    // has to be rebuilt before setMonitors returns.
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
    // The listener reads answer by reference, so changing the variable later changes the reply: 2
    // refuses the exit and 0 allows it.
    application.exitQuery.addListener(1, [&](int& proposed) { proposed = answer; });
    int exits = 0;
    application.exitRequested.addListener(1, [&] { ++exits; });
    frame->setDisplayable(true);
    // Both handles are kept for the checks after closing, when the frame's own handle is null.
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
    // One exit in total, so the refused close did not count as an exit request either.
    EXPECT_EQ(exits, 1);

    // Shown again: a new window, and the close request is cleared.
    frame->setDisplayable(true);
    EXPECT_NE(frame->getNativeHandle(), nullptr);
    EXPECT_FALSE(frame->isCloseRequested());
    // With the application no longer tied to the frame, only the frame's own veto, added next, can
    // stop the close.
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
    // Asks for the state of the system menu's Close item, looked up by command and not by
    // position. Passing false to getSystemMenu fetches the menu without resetting it, so the
    // greying is still there to be read.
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
    // True although the window survives: the result tells that the close button worked, not that
    // the window closed. The veto acts afterwards.
    EXPECT_TRUE(display.requestClose(window));
    display.runUntilIdle();
    EXPECT_TRUE(host::isWindow(window)) << "the window's own veto still holds";
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, AWindowCoveringItsMonitorCoversTheNextOneAfterADpiChange) {
    // Two monitors of one logical size, 1920 × 1080, at 96 and 144 DPI.
    ASSERT_TRUE(host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96},
                                   host::sMonitorSetup{host::RECT{-2880, 0, 0, 1620}, host::RECT{}, 144}}));
    // No frame has been created yet, so the test reads the monitor list again itself before any
    // bounds depend on it.
    cMonitorDescriptor::refreshMonitors();
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({0, 0, 1920, 1080});
    frame->setDisplayable(true);
    display.runUntilIdle();
    // The move keeps the size of 1920 by 1080 pixels, which covers only part of the second
    // monitor. Covering it takes 2880 by 1620 pixels, again 1920 by 1080 in logical units, and
    // -2880 pixels become x = -1920.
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
    // A cursor is set beforehand, so that the arrow found afterwards has to come from the handling
    // of the message.
    host::setCursor(55);
    // The low word of lParam is the hit test and the high word the mouse message that caused it.
    // The answer 1 means the cursor was dealt with and nobody else should set it.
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
    // Registering a name yields the same message number wherever it is done, so the name alone
    // ties the sender to the window. Both the component's flag and the native windows must follow,
    // down to the panel.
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
    // The reply is the probe's own number. Default processing answers 0 to a message it does not
    // know, so the reply cannot come from there.
    EXPECT_EQ(host::sendMessage(frame->getNativeHandle(), probe, 0, 0), static_cast<host::LRESULT>(probe));
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, TheNormalStateUndoesOnlyAMaximisedWindow) {
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({100, 100, 200, 150});
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    host::showWindow(window, host::SW_MINIMIZE);
    // The window was minimised natively, and the component's state must already reflect that
    // before the normal state is requested.
    ASSERT_EQ(frame->getWindowState(), windowStateMinimised);
    frame->setWindowState(windowStateNormal);
    EXPECT_TRUE(host::isIconic(window)) << "a minimised window stays where the user put it";
    // Maximising works straight from the minimised state. The normal state asked for afterwards
    // must then end in a restored window, not go back to the minimised one.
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

    // The deferral belongs to the frame's peer, while the window being moved is the leaf's,
    // further down the tree.
    peer.setWindowPosDeferred(child, nullptr, 1, 2, 10, 10, flags);
    EXPECT_EQ(at(), rectText(host::RECT{1, 2, 11, 12})) << "no deferral: at once";
    peer.beginDeferral();
    peer.beginDeferral();
    // Two moves for one window inside a nested deferral. The one to 5, 6 must never show, and the
    // later one gives left 7, top 8, right 27, bottom 28.
    peer.setWindowPosDeferred(child, nullptr, 5, 6, 10, 10, flags);
    peer.setWindowPosDeferred(child, nullptr, 7, 8, 20, 20, flags);
    peer.endDeferral();
    EXPECT_EQ(at(), rectText(host::RECT{1, 2, 11, 12})) << "the inner end applies nothing";
    peer.endDeferral();
    EXPECT_EQ(at(), rectText(host::RECT{7, 8, 27, 28}));
    // The extra end must not leave a debt. If it did, the deferral opened further down would be
    // cancelled out, and the move to 4, 4 would show at once.
    peer.endDeferral();  // unbalanced: nothing happens

    auto first = std::make_shared<cLayoutManager>();
    auto second = std::make_shared<cLayoutManager>();
    panel->setLayoutManager(first);
    // Replacing the manager must also drop the listening to the first one, or its event below
    // would open a deferral that nothing closes.
    panel->setLayoutManager(second);
    first->layingOutChanged.fire(true);  // no longer the panel's
    peer.setWindowPosDeferred(child, nullptr, 3, 3, 5, 5, flags);
    EXPECT_EQ(at(), rectText(host::RECT{3, 3, 8, 8}));
    // Fires the event directly in place of a real layout pass: true opens the deferral on the
    // frame's peer, and false ends it and applies the move.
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
        // One notch is 120 in the high word of wParam, with no keys held in the low word. Unlike
        // other mouse messages, the wheel carries screen coordinates, so the points come from
        // window rectangles.
        return host::sendMessage(window, host::WM_MOUSEWHEEL, host::WPARAM{120} << 16,
                                 host::makeLParam(screen.x, screen.y));
    };
    const auto middle = [](host::HWND hwnd) {
        const host::RECT rect = windowRect(hwnd);
        return host::POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    };

    EXPECT_EQ(wheelAt(middle(left->getNativeHandle())), 0);
    // 300 ms is less than the half second, so the left leaf's sequence is still open when the
    // wheel reaches the right one. The \"left 2\" in the log therefore comes from the change of
    // leaf and not from the timer.
    display.advance(std::chrono::milliseconds(300));
    wheelAt(middle(right->getNativeHandle()));
    // Began and Changed for a sequence's first message.
    EXPECT_EQ(log, (std::vector<std::string>{"left 0", "left 1", "left 2", "right 0", "right 1"}));
    // Checks the limit exactly: after 499 ms nothing has been added to the five entries, and the
    // 500th millisecond ends the right leaf's sequence.
    display.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(log.size(), 5u);
    display.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(log.back(), "right 2");

    log.clear();
    const host::RECT outer = windowRect(window);
    // The result is 0 whether or not the message was forwarded, as the first call above shows.
    // What tells the cases apart is the log, checked at the end.
    EXPECT_EQ(wheelAt({outer.left + 20, outer.top + 5}), 0);  // the caption
    EXPECT_EQ(wheelAt({1800, 1000}), 0);                      // no window of ours
    host::setCapture(left->getNativeHandle());
    EXPECT_EQ(wheelAt(middle(right->getNativeHandle())), 0);
    host::releaseCapture();
    // Waits past the half second, so that a sequence begun by mistake would also have logged its
    // end.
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
        // The base class cuts the window out first, so the clip box recorded next is what the
        // painter has left.
        cWIN32Component::excludeFromClip(dc, painter);
        host::RECT box{};
        host::getClipBox(dc, box);
        clipBoxes.push_back(rectText(box));
        painters.push_back(&painter);
    }
    // Both lists grow together, so entries of the same index belong to the same call. The painters
    // are only compared with other pointers, never followed.
    std::vector<const cWIN32Component*> painters;
    std::vector<std::string> clipBoxes;
};

class cOwnPaintPane : public cTestComponent {
public:
    cOwnPaintPane() : cTestComponent("pane") {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        // shared_from_this() needs a shared_ptr that already owns the pane, so the pane must be
        // made with make_shared and its peer cannot be created in the constructor.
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
    // Showing the frame has painted already, so those records are dropped and only the redraw
    // below is counted.
    peer.painters.clear();
    peer.clipBoxes.clear();
    const host::HWND window = frame->getNativeHandle();
    const host::RECT paneRect = rectInParent(pane->getNativeHandle());  // the panel fills the client area
    // Only a strip across the pane's right edge is to be painted: the pane's
    // part of it is cut out.
    host::RECT client;
    ASSERT_TRUE(host::getClientRect(window, client));
    // The clip box is merely the smallest rectangle around what is left, so a hole in the middle
    // would not show. The strip starts 10 inside the pane and is as tall as the pane. Cutting the
    // pane out moves the left edge from 90 to 100.
    const host::RECT strip{paneRect.right - 10, 0, client.right, paneRect.bottom};
    // RDW_UPDATENOW paints before the call returns, so no loop is needed, and RDW_NOCHILDREN keeps
    // the redraw to the frame's own window.
    host::redrawWindow(window, &strip, host::RDW_INVALIDATE | host::RDW_NOCHILDREN | host::RDW_UPDATENOW);
    ASSERT_EQ(peer.painters.size(), 1u);
    // The painter is the frame's peer although the pane sits in the panel: windows deeper in the
    // tree are left out as well, not just direct children.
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
    // Finishes the first paint, so that an update region found later stems from the calls below.
    display.runUntilIdle();
    const host::HWND window = frame->getNativeHandle();
    auto& peer = dynamic_cast<cWIN32Window&>(*frame->getPeer());
    peer.beginUpdates();
    host::invalidateRect(window, nullptr, true);
    EXPECT_FALSE(host::getUpdateRect(window, nullptr, false)) << "nothing collects while painting is off";
    peer.endUpdates();
    EXPECT_FALSE(host::getUpdateRect(window, nullptr, false)) << "painted already";
    // The counterpart of the checks above: with painting on, the same call does leave an update
    // region until the loop runs. The earlier empty results are therefore not just what the
    // display always reports.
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
    // Shrinks the native window to 100 by 100 pixels, so there is a difference for
    // applyComponentBounds() to settle. The expected rectangle is the logical one times 1.5: -1500
    // becomes -2250, 100 becomes 150, and the size 200 by 100 becomes 300 by 150.
    ASSERT_TRUE(host::setWindowPos(window, nullptr, -2250, 150, 100, 100, host::SWP_NOZORDER | host::SWP_NOACTIVATE));
    frame->setBounds({-1500, 100, 200, 100});
    peer.applyComponentBounds();
    EXPECT_EQ(rectText(windowRect(window)), rectText(host::RECT{-2250, 150, -1950, 300}));
    frame->setDisplayable(false);
    // The frame still exists and is merely not displayable, so the peer can be called without a
    // native window behind it.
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
    // The test gives up its reference without hiding the frame first, and the loop is not run
    // afterwards. The windows must go during the release itself, so nothing else may keep the
    // frame alive. The panel outlives it through the test's own pointer and can still be asked.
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
    // Showing a frame activates it, so the one shown last is active.
    EXPECT_TRUE(second->isActive());
    EXPECT_FALSE(first->isActive());
    first->setActive(true);
    EXPECT_EQ(host::getActiveWindow(), first->getNativeHandle());
    EXPECT_FALSE(second->isActive());

    // A click on a window whose activation is refused is eaten.
    second->activeWillChange.addListener(1, [](bool& active) { active = false; });
    // This answer tells the window system neither to activate the window nor to pass the click on
    // to it.
    EXPECT_EQ(host::sendMessage(second->getNativeHandle(), host::WM_MOUSEACTIVATE,
                                reinterpret_cast<host::WPARAM>(second->getNativeHandle()), 0),
              host::MA_NOACTIVATEANDEAT);
    EXPECT_FALSE(second->isActive());
    second->setDisplayable(false);
    first->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, TheMainWindowClassesCarryTheProgramsIcon) {
    const auto programIcon = reinterpret_cast<std::uintptr_t>(host::loadIcon(101));
    // Must not be zero: the popup's row expects 0 for no icon, so a missing program icon would
    // make the other two rows meaningless.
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
        // The icons are read from the window class and not from the window, so the popup can only
        // differ from the other two by having a class of its own.
        EXPECT_EQ(host::getClassLongPtr(row.window, host::GCLP_HICON), row.icon);
        EXPECT_EQ(host::getClassLongPtr(row.window, host::GCLP_HICONSM), row.icon);
    }
    popup->setDisplayable(false);
    about->setDisplayable(false);
    frame->setDisplayable(false);
}

TEST_F(cWIN32WindowTest, AModifiedWindowMarksItsTitle) {
    auto frame = cFrame::create(cString("main"));
    frame->setBounds({100, 80, 200, 150});
    // Marked before the native window exists, so the mark must also be applied when the window
    // gets its first title.
    frame->setModified(true);
    frame->setDisplayable(true);
    const host::HWND window = frame->getNativeHandle();
    EXPECT_EQ(host::getWindowText(window), u"main *");
    // A new title keeps the mark, and clearing the flag gives back the plain title, so the mark is
    // added to the window's text and does not become part of the title.
    frame->setTitle(cString("other"));
    EXPECT_EQ(host::getWindowText(window), u"other *");
    frame->setModified(false);
    EXPECT_EQ(host::getWindowText(window), u"other");
    frame->setModified(true);
    EXPECT_EQ(host::getWindowText(window), u"other *");
    frame->setDisplayable(false);
}

}  // namespace
}  // namespace cWIN32WindowTesting
