/*
 * Drives popup and about windows on the headless display and compares what the component reports
 * with what the window system holds. Bounds, anchor and flags go in through the component,
 * setDisplayable(true) yields the native window, and host calls then play the user's part by
 * activating or clicking. Reactions to a change of activation may come through the message loop,
 * so the tests run it until idle before they look. All windows here sit on the 96 DPI monitor,
 * where logical units and pixels are the same numbers.
 */
#include "platform/win32/windows/tests/cWIN32WindowFixture.h"

namespace cWIN32WindowTesting {
namespace {

TEST_F(cWIN32WindowTest, PopupSitsBesideItsAnchorAndClosesOnDeactivation) {
    auto owner = cFrame::create(cString("owner"));
    auto anchor = std::make_shared<cTestComponent>("anchor");
    owner->insertComponent(anchor, 0);
    owner->setBounds({200, 200, 300, 200});
    owner->setDisplayable(true);
    anchor->setBounds({owner->getContentBounds().x + 20, owner->getContentBounds().y + 30, 50, 20});

    auto popup = cPopupWindow::create(owner, true, false, true);
    popup->setOwner(owner);
    // Only the size counts here. The position 0, 0 gives way to the one worked out from the
    // anchor.
    popup->setBounds({0, 0, 100, 60});
    popup->setAnchor(anchor, {0, 0, 0, 0});
    popup->setVisible(true);
    popup->setDisplayable(true);
    const host::HWND popupWindow = popup->getNativeHandle();
    ASSERT_NE(popupWindow, nullptr);
    EXPECT_EQ(host::getParent(popupWindow), owner->getNativeHandle());  // owned, not a child
    const auto exStyle = static_cast<host::DWORD>(host::getWindowLongPtr(popupWindow, host::GWL_EXSTYLE));
    // Three style bits are masked and exactly one may remain: a tool window that is neither
    // topmost nor barred from activation.
    EXPECT_EQ(exStyle & (host::WS_EX_TOOLWINDOW | host::WS_EX_TOPMOST | host::WS_EX_NOACTIVATE),
              host::WS_EX_TOOLWINDOW);

    // Below the anchor's window, centred, 6 away.
    const host::RECT anchorRect = windowRect(anchor->getNativeHandle());
    // 25 is half the anchor's width of 50, and 50 is half the popup's width of 100, so the two
    // middles line up.
    EXPECT_EQ(rectText(popup->getBounds()),
              rectText(Rectangle<int>{anchorRect.left + 25 - 50, anchorRect.bottom + 6, 100, 60}));
    EXPECT_EQ(rectText(windowRect(popupWindow)), rectText(host::RECT{anchorRect.left + 25 - 50, anchorRect.bottom + 6,
                                                            anchorRect.left + 75, anchorRect.bottom + 66}));

    // Placed again on request, here above.
    popup->setPreferredSide(cPopupWindow::sideAbove);
    popup->repositionRequested.fire();
    // The popup's bottom edge lies 6 above the anchor, so its top is the anchor's top less the
    // height of 60 and the gap of 6.
    EXPECT_EQ(popup->getBounds().y, anchorRect.top - 60 - 6);

    // Switched off while shown, the popup's flag holds: it stays.
    popup->setCloseOnDeactivate(false);
    host::setActiveWindow(popupWindow);
    host::setActiveWindow(owner->getNativeHandle());
    // The loop runs before the check, so a close that was merely queued would show up here too.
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
    // The anchor's middle is at -40 + 5 = -35, so centring a popup 100 wide would give x = -85,
    // which is raised to 6. Vertically nothing is in the way: 100 + 10 + 6 = 116.
    EXPECT_EQ(rectText(popup->getBounds()), rectText(Rectangle<int>{6, 116, 100, 60}));
    const host::HWND popupWindow = popup->getNativeHandle();
    EXPECT_NE(static_cast<host::DWORD>(host::getWindowLongPtr(popupWindow, host::GWL_EXSTYLE)) & host::WS_EX_NOACTIVATE, 0u);

    const host::HWND active = host::getActiveWindow();
    // The point lies inside the popup, which covers x 6 to 106 and y 116 to 176.
    display.click(host::VK_LBUTTON, {30, 140});
    EXPECT_EQ(host::getActiveWindow(), active);
    EXPECT_FALSE(popup->isActive());
    popup->setDisplayable(false);
    owner->setDisplayable(false);
}

// The program's icon (101, the executable's 32-pixel picture) is the icon
// and small icon of the frame's and the about window's classes; a popup's
// class has none.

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
        // The position set above is replaced on showing: (1920 - 300) / 2 = 810 and (1080 - 200) /
        // 2 = 440.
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
    // Hidden before it becomes displayable, so the native window exists without having been shown
    // and present() has to do the showing.
    about->setVisible(false);
    about->setDisplayable(true);
    const host::HWND window = about->getNativeHandle();
    for (const bool inTaskbar : {false, true}) {
        SCOPED_TRACE(inTaskbar);
        // Each pass starts hidden with the other frame active, so visibility, order and activation
        // must all come from present().
        about->dismiss();
        host::setActiveWindow(other->getNativeHandle());
        ASSERT_FALSE(host::isWindowVisible(window));

        about->setShowInTaskbar(inTaskbar);
        about->present();
        display.runUntilIdle();
        EXPECT_TRUE(about->isVisible());
        EXPECT_TRUE(host::isWindowVisible(window));
        // The tool window style keeps a window off the taskbar, so it must be set in the first
        // pass and gone again in the second.
        EXPECT_EQ((static_cast<host::DWORD>(host::getWindowLongPtr(window, host::GWL_EXSTYLE)) & host::WS_EX_TOOLWINDOW) != 0,
                  !inTaskbar);
        // A topmost window would pass this check as well, which is why that style is ruled out
        // separately below.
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

}  // namespace
}  // namespace cWIN32WindowTesting
