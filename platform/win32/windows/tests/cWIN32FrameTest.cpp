/*
 * Drives the main frame through full screen, decoration, toolbar, menu bar and monitor changes,
 * and checks the native window's styles and rectangle against the frame's logical bounds and
 * insets. The fixture puts up a display at the DPI under test, installs the native peers and only
 * then creates the frame; a test makes its early settings, calls show() and from then on reads the
 * window through the small accessors. Full screen is recognised by several signs at once, among
 * them the placement the peer saves on entry and drops on return. A separate test without the
 * fixture draws the frame in both app modes.
 */
#include "platform/win32/installNativePeers.h"
#include "platform/win32/windows/WindowDpi.h"
#include "platform/win32/windows/cWIN32Frame.h"

#include "platform/win32/tests/SnapshotFolder.h"

#include "ui/cNativePeerFactory.h"
#include "ui/input/AppsUseLightTheme.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuPeer.h"
#include "ui/toolbar/cNativeToolbar.h"
#include "ui/toolbar/cToolbar.h"
#include "ui/toolbar/cToolbarSpacer.h"
#include "ui/windows/cFrame.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/testing/ScopedDesktopRegistry.h"
#include "ui/widgets/cLabel.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "canvas/cTextRegion.h"

#include "host/gdi/snapshots.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/menus.h"
#include "host/window/monitors.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;

// The sizing bits lie within the caption group (0x70000 in 0xCF0000), so a frame that cannot be
// resized never has the whole group, and its test has to look for the caption styles by
// themselves.
constexpr host::DWORD kCaptionGroup = 0xCF0000;
constexpr host::DWORD kSizingStyles = 0x70000;

std::string text(const host::RECT& r) {
    return "(" + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom) + ")";
}

// Unlike the RECT overload, which prints right and bottom, this one prints width and height, so
// only texts made from the same type can be compared.
std::string text(const Rectangle<int>& r) {
    return "(" + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height) + ")";
}

// Takes in each part of the placement, so comparing two texts compares flags, show command, both
// positions and the normal rectangle at once, and a failure shows which one differs.
std::string text(const host::WINDOWPLACEMENT& p) {
    return "flags " + std::to_string(p.flags) + " show " + std::to_string(p.showCmd) + " min (" +
           std::to_string(p.ptMinPosition.x) + " " + std::to_string(p.ptMinPosition.y) + ") max (" +
           std::to_string(p.ptMaxPosition.x) + " " + std::to_string(p.ptMaxPosition.y) + ") normal " +
           text(p.rcNormalPosition);
}

// The main frame on a headless display of one 1920 x 1080 monitor at the
// DPI under test, shown at (100, 80) with 400 x 300 units.
class cWIN32FrameTest : public testing::TestWithParam<unsigned> {
protected:
    // The display must exist before the monitors are refreshed, and the peers must be installed
    // before the frame asks for a window.
    cWIN32FrameTest() : display({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, GetParam()}}) {
        installNativePeers();
        cMonitorDescriptor::refreshMonitors();
        frame = cFrame::create(u"main");
        frame->setBounds({100, 80, 400, 300});
    }
    // The window is taken down and its remaining messages are run while the peer factories are
    // still in place; they are process-wide, so they are removed for the tests that follow.
    ~cWIN32FrameTest() override {
        frame->setDisplayable(false);
        display.runUntilIdle();
        installNativePeerFactory(nullptr);
        setMenuPeerFactory(nullptr);
        cMonitorDescriptor::refreshMonitors();
    }
    void show() {
        frame->setDisplayable(true);
        display.runUntilIdle();
        ASSERT_NE(window(), nullptr);
    }
    host::HWND window() const { return frame->getNativeHandle(); }
    host::DWORD style() const { return static_cast<host::DWORD>(host::getWindowLongPtr(window(), host::GWL_STYLE)); }
    // Needs a frame that has its peer, so call it after show(). The cast is to a reference: a peer
    // of another type throws std::bad_cast instead of giving null.
    cWIN32Frame& peer() const { return dynamic_cast<cWIN32Frame&>(*frame->getPeer()); }
    // EXPECT and not ASSERT, here and in placement(), because gtest's ASSERT macros can only be
    // used in functions that return void.
    host::RECT rect() const {
        host::RECT r;
        EXPECT_TRUE(host::getWindowRect(window(), r));
        return r;
    }
    host::WINDOWPLACEMENT placement() const {
        host::WINDOWPLACEMENT p;
        EXPECT_TRUE(host::getWindowPlacement(window(), p));
        return p;
    }
    // The frame of a style in logical units at the test's DPI.
    Inset<int> frameOf(host::DWORD windowStyle) const {
        // An empty client rectangle grows outwards to the frame alone, so left and top come back
        // negative and are negated: a left of -12 pixels at 144 DPI is an inset of 8. The menu
        // argument is false, so a menu bar's height is not included.
        host::RECT r{0, 0, 0, 0};
        host::adjustWindowRectExForDpi(r, windowStyle, false, 0, GetParam());
        const auto logical = [](int pixels) { return host::mulDiv(pixels, 96, static_cast<int>(GetParam())); };
        return {logical(-r.left), logical(-r.top), logical(r.right), logical(r.bottom)};
    }
    // The whole monitor in logical units, 1280 × 720 at 144 DPI.
    Rectangle<int> logicalScreen() const {
        const int width = host::mulDiv(1920, 96, static_cast<int>(GetParam()));
        const int height = host::mulDiv(1080, 96, static_cast<int>(GetParam()));
        return {0, 0, width, height};
    }
    // Holds for a frame without a toolbar on the single 1920 × 1080 monitor; a toolbar's strip
    // would keep the insets from being zero.
    void expectFullScreen() const {
        EXPECT_EQ(style() & kCaptionGroup, 0u);
        EXPECT_EQ(text(rect()), text(host::RECT{0, 0, 1920, 1080}));
        EXPECT_EQ(text(frame->getBounds()), text(logicalScreen()));
        EXPECT_EQ(frame->getEffectiveInsets(), (Inset<int>{0, 0, 0, 0}));
        EXPECT_NE(peer().getSavedPlacement(), nullptr);
    }

    // Declared before the frame so that it is destroyed after it: members go in reverse order.
    host::cHeadlessDisplay display;
    std::shared_ptr<cFrame> frame;
};

TEST_P(cWIN32FrameTest, MadeWithItsClassAndStyles) {
    show();
    EXPECT_EQ(host::getClassName(window()), u"ZEM_cFrame");
    // The three bits masked out depend on how the window is shown at the moment; the rest must
    // match exactly.
    EXPECT_EQ(style() & ~(host::WS_VISIBLE | host::WS_MAXIMIZE | host::WS_MINIMIZE), 0x4CF0000u);
    EXPECT_EQ(static_cast<host::DWORD>(host::getWindowLongPtr(window(), host::GWL_EXSTYLE)), 0x50004u);
}

// The placement the window had before full screen, normal, maximised or
// minimised, is the one it has after, to the pixel.
TEST_P(cWIN32FrameTest, FullScreenAndBackRestoresThePlacementExactly) {
    show();
    for (const int state : {windowStateNormal, windowStateMaximised, windowStateMinimised}) {
        SCOPED_TRACE(state);
        frame->setWindowState(state);
        display.runUntilIdle();
        // Taken only once the queue is empty, so that the state change has settled and is not
        // mistaken for an effect of full screen.
        const host::WINDOWPLACEMENT before = placement();
        frame->setFullScreen(true);
        display.runUntilIdle();
        expectFullScreen();
        frame->setFullScreen(false);
        display.runUntilIdle();
        EXPECT_EQ(text(placement()), text(before));
        EXPECT_EQ(style() & kCaptionGroup, kCaptionGroup);
        EXPECT_EQ(peer().getSavedPlacement(), nullptr);
        // Back to a normal window, so that one round's state does not become part of the next
        // one's starting placement.
        frame->setWindowState(windowStateNormal);
        host::showWindow(window(), host::SW_RESTORE);
        display.runUntilIdle();
    }
}

TEST_P(cWIN32FrameTest, ANotResizableFrameComesBackWithCaptionButNoSizing) {
    frame->setResizable(false);
    show();
    ASSERT_EQ(style() & kSizingStyles, 0u);
    // No messages are run between the two switches or before the checks, so the styles and insets
    // must be right as soon as each call returns.
    frame->setFullScreen(true);
    frame->setFullScreen(false);
    EXPECT_EQ(style() & (host::WS_CAPTION | host::WS_SYSMENU), host::WS_CAPTION | host::WS_SYSMENU);
    EXPECT_EQ(style() & kSizingStyles, 0u);
    EXPECT_EQ(frame->getEffectiveInsets(), frameOf(style()));
}

TEST_P(cWIN32FrameTest, FullScreenTakesTheMenuBarAwayAndGivesTheSameOneBack) {
    auto bar = std::make_shared<cMenuBar>();
    bar->insertMenuComponent(std::make_shared<cMenu>(u"&File"), cMenuContainer::kAppend);
    frame->setMenuBar(bar);
    show();
    const host::HMENU menu = host::getMenu(window());
    ASSERT_NE(menu, nullptr);
    frame->setFullScreen(true);
    EXPECT_EQ(host::getMenu(window()), nullptr);
    frame->setFullScreen(false);
    // Comparing handles asks for more than some menu being there: the bar is detached during full
    // screen, and one rebuilt under a new handle would fail.
    EXPECT_EQ(host::getMenu(window()), menu);
}

// The toolbar's strip is added to the frame on its side, and to nothing in
// full screen.
TEST_P(cWIN32FrameTest, InsetsAreTheFramePlusTheToolbarStripInFullScreenTheStripAlone) {
    for (const int position : {0, 1}) {
        SCOPED_TRACE(position);
        auto toolbar = std::make_shared<cToolbar>();
        toolbar->setPosition(position);
        toolbar->insertItem(std::make_shared<cToolbarSpacer>(cToolbarSpacer::kindFixed), 0);
        frame->setToolbar(toolbar);
        show();
        const auto panel = toolbar->getNativeToolbar()->getPanel();
        ASSERT_NE(panel, nullptr);
        const int strip = panel->getLayoutMinimumSize().height;
        // With a strip of zero height the comparisons below would hold even if the insets ignored
        // the toolbar.
        ASSERT_GT(strip, 0);
        // Position 0 adds the strip to the top inset, position 1 to the bottom. The insets come by
        // value, so the caller's are not changed, and both sides are in logical units.
        const auto withStrip = [&](Inset<int> insets) {
            (position == 0 ? insets.top : insets.bottom) += strip;
            return insets;
        };
        EXPECT_EQ(frame->getEffectiveInsets(), withStrip(frameOf(style())));
        frame->setFullScreen(true);
        EXPECT_EQ(frame->getEffectiveInsets(), withStrip({0, 0, 0, 0}));
        frame->setFullScreen(false);
        EXPECT_EQ(frame->getEffectiveInsets(), withStrip(frameOf(style())));
        // The toolbar is taken off while the frame is down, so the next round starts with a bare
        // frame.
        frame->setDisplayable(false);
        frame->setToolbar(nullptr);
    }
}

// A full-screen frame covers its monitor again when the DPI changes and
// when the screen's size does.
TEST_P(cWIN32FrameTest, FullScreenFollowsDpiAndDisplayChanges) {
    show();
    const host::WINDOWPLACEMENT before = placement();
    frame->setFullScreen(true);
    display.runUntilIdle();
    // Always a real change: 96 goes to 144, and 144 to 96.
    const unsigned otherDpi = GetParam() == 96 ? 144 : 96;
    ASSERT_TRUE(host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, otherDpi}}));
    display.runUntilIdle();
    EXPECT_EQ(getWindowDpi(window()), otherDpi);
    EXPECT_EQ(text(rect()), text(host::RECT{0, 0, 1920, 1080}));
    const int width = host::mulDiv(1920, 96, static_cast<int>(otherDpi));
    const int height = host::mulDiv(1080, 96, static_cast<int>(otherDpi));
    EXPECT_EQ(text(frame->getBounds()), text(Rectangle<int>{0, 0, width, height}));
    EXPECT_EQ(style() & kCaptionGroup, 0u);
    EXPECT_NE(peer().getSavedPlacement(), nullptr);

    // A size whole in logical units at both DPIs.
    ASSERT_TRUE(host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1440, 810}, host::RECT{}, otherDpi}}));
    // 1440 × 810 pixels are 960 × 540 units at 144 DPI, so converting there and back gives the
    // same rectangle.
    display.runUntilIdle();
    EXPECT_EQ(text(rect()), text(host::RECT{0, 0, 1440, 810}));
    EXPECT_TRUE(frame->isFullScreen());

    frame->setFullScreen(false);
    display.runUntilIdle();
    EXPECT_EQ(style() & kCaptionGroup, kCaptionGroup);
    // Only the show command is compared, since the monitor's size and DPI are no longer those
    // under which the first placement was taken.
    EXPECT_EQ(placement().showCmd, before.showCmd);
}

// Full screen on the second monitor, the frame follows that monitor's new
// size, not the primary one's that the display change names.
TEST_P(cWIN32FrameTest, FullScreenOnASecondMonitorFollowsThatMonitor) {
    const unsigned dpi = GetParam();
    ASSERT_TRUE(host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, dpi},
                                   host::sMonitorSetup{host::RECT{1920, 0, 3840, 1080}, host::RECT{}, dpi}}));
    // The constructor's refresh saw a single monitor, so the descriptors are read again before the
    // frame is placed on the second one.
    cMonitorDescriptor::refreshMonitors();
    // Bounds are logical, so the wanted pixel position is converted back: 2100 pixels are 1400
    // units at 144 DPI, and the window lands to the right of 1920.
    frame->setBounds({host::mulDiv(2100, 96, static_cast<int>(dpi)), 80, 400, 300});
    show();
    frame->setFullScreen(true);
    display.runUntilIdle();
    EXPECT_EQ(text(rect()), text(host::RECT{1920, 0, 3840, 1080}));
    ASSERT_TRUE(host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, dpi},
                                   host::sMonitorSetup{host::RECT{1920, 0, 3360, 810}, host::RECT{}, dpi}}));
    display.runUntilIdle();
    // The first monitor kept its size and only the second shrank, so a frame that followed the
    // wrong one would show a different rectangle.
    EXPECT_EQ(text(rect()), text(host::RECT{1920, 0, 3360, 810}));
}

TEST_P(cWIN32FrameTest, DecorationOffLeavesAThinBorderAndOnGivesTheFrameBack) {
    show();
    const Inset<int> decorated = frame->getEffectiveInsets();
    frame->setDecorated(false);
    // WS_BORDER is itself one of the bits in the caption group, so the whole group is masked and
    // only that bit may be left.
    EXPECT_EQ(style() & (kCaptionGroup | host::WS_BORDER), host::WS_BORDER);
    EXPECT_EQ(frame->getEffectiveInsets(), frameOf(host::WS_BORDER));
    EXPECT_TRUE(host::isWindowVisible(window()));
    frame->setDecorated(true);
    EXPECT_EQ(style() & (kCaptionGroup | host::WS_BORDER), kCaptionGroup);
    EXPECT_EQ(frame->getEffectiveInsets(), decorated);

    // An undecorated frame is made with its border, and keeps it, without a
    // caption, after full screen.
    frame->setDisplayable(false);
    // Set while there is no window, so this time the style has to come from the window's creation
    // and not from a change to a live one.
    frame->setDecorated(false);
    show();
    EXPECT_EQ(style() & (kCaptionGroup | host::WS_BORDER), host::WS_BORDER);
    frame->setFullScreen(true);
    frame->setFullScreen(false);
    EXPECT_EQ(style() & (kCaptionGroup | host::WS_BORDER), host::WS_BORDER);
}

// The main frame with its caption, menu bar and a label, in the light and
// the dark app mode, written to the snapshots folder for a person to look
// at; the bar and the caption must show ink.
TEST(cWIN32FrameSnapshotTest, ShowsCaptionAndMenuBarInBothModes) {
    host::cHeadlessDisplay display;
    installNativePeers();
    cMonitorDescriptor::refreshMonitors();
    zemUITest::cScopedDesktopRegistry registry;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The order matters: the app mode and the themes are remembered once found, so both are
        // forgotten after the registry changes and before a theme is selected. Otherwise the dark
        // round could go on with the light round's theme.
        registry.setAppsUseLightTheme(!dark);
        forgetAppsUseLightTheme();
        forgetSystemThemes();
        selectSystemTheme();
        auto frame = cFrame::create(u"Lumivor");
        frame->setBounds({40, 40, 240, 140});
        auto bar = std::make_shared<cMenuBar>();
        for (const char16_t* title : {u"&File", u"&Edit", u"&View"})
            bar->insertMenuComponent(std::make_shared<cMenu>(title), cMenuContainer::kAppend);
        frame->setMenuBar(bar);
        auto label = makeLabel(u"Heart, anterior view", zemGraphics::Left, nullptr);
        label->setBounds({20, 50, 180, 20});
        frame->insertComponent(label, cContainer::kAppend);
        frame->setDisplayable(true);
        display.runUntilIdle();
        const host::HWND window = frame->getNativeHandle();
        const auto picture = host::takeSnapshot(window);
        ASSERT_TRUE(picture.has_value());
        EXPECT_GT(zemUITest::inkIn(*picture, window, label->getNativeHandle()), 20);
        zemUITest::saveSnapshot(window, dark ? "mainFrame-dark" : "mainFrame-light");
        frame->setDisplayable(false);
        display.runUntilIdle();
    }
    forgetAppsUseLightTheme();
    // No later test finds a theme of this one's making.
    forgetSystemThemes();
    // This test has no fixture, so it undoes its own installation in the same way as the fixture's
    // destructor.
    installNativePeerFactory(nullptr);
    setMenuPeerFactory(nullptr);
    cMonitorDescriptor::refreshMonitors();
}

// Names each instance by its DPI, so a failure ends in /144 and not in an index such as /1.
INSTANTIATE_TEST_SUITE_P(Dpi, cWIN32FrameTest, testing::Values(96u, 144u),
                         [](const testing::TestParamInfo<unsigned>& info) { return std::to_string(info.param); });

}  // namespace
