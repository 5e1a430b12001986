// The window a peer makes and what it answers: creation (non-client scaling,
// the desktop window manager's attributes, the style), erasing, cursors,
// fonts, redraw, measuring and the notifications it reflects.

#include "platform/win32/SystemTheme.h"
#include "platform/win32/WindowCursors.h"
#include "platform/win32/detail/DefaultFont.h"
#include "platform/win32/installNativePeers.h"
#include "platform/win32/cWIN32Component.h"
#include "platform/win32/cWIN32Container.h"
#include "platform/win32/windows/WindowDpi.h"

#include "ui/input/cMouseCursor.h"
#include "ui/input/cMouseCursorType.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/testing/ScopedDesktopRegistry.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include "host/gdi/controls/standardControls.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/window/cursors.h"
#include "host/window/dwm.h"
#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/procedures.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"
#include "HostWindowFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::cTestComponent;
using zemUITest::cTestContainer;

// The peer must exist, as it is dereferenced. If it is of another kind, the cast to a reference
// throws and the test fails there.
cWIN32Component& windowPeerOf(const cComponent& component) {
    return dynamic_cast<cWIN32Component&>(*component.getPeer());
}

// A peer of a window of its own on the screen, without a parent window.
class cTopLevelPeer : public cWIN32Component {
public:
    using cWIN32Component::cWIN32Component;
    bool isTopLevel() const override { return true; }

protected:
    sWindowClass getWindowClass() const override { return {u"cWIN32ComponentWindowTestTop"}; }
    // A popup stands on the desktop by itself, whereas a child style would need a parent window.
    unsigned getWindowStyle() const override { return host::WS_POPUP; }
};

class cTopLevelComponent : public cTestComponent {
public:
    cTopLevelComponent() : cTestComponent("top", true) {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cTopLevelPeer>(shared_from_this());
    }
};

// A standard edit control, which keeps the font it is given.
class cFontButtonPeer : public cWIN32Component {
public:
    using cWIN32Component::cWIN32Component;
    // The messages that the parent window handed back to this control, in the order they came.
    std::vector<host::UINT> reflected;

protected:
    sWindowClass getWindowClass() const override { return {host::WC_EDIT, true}; }
    // Returning true marks the message as handled, so the result of 0 set here becomes the answer
    // that the sender gets from the parent.
    bool handleNotification(host::UINT message, host::WPARAM, host::LPARAM, host::LRESULT& result) override {
        reflected.push_back(message);
        result = 0;
        return true;
    }
};

// Despite its name the window it makes is an edit control. The tests use it for the font it keeps
// and for the notifications its parent hands back.
class cFontButton : public cTestComponent {
public:
    cFontButton() : cTestComponent("button") {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cFontButtonPeer>(shared_from_this());
    }
};

// A container that makes no window of its own.
class cWindowlessPeer : public cWIN32Container {
public:
    using cWIN32Container::cWIN32Container;
    // With this answer the children's windows are put into the nearest window beneath, and their
    // positions include the offset of this container.
    bool isWindowless() const override { return true; }
};

class cWindowlessContainer : public cTestContainer {
public:
    cWindowlessContainer() : cTestContainer("windowless") {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cWindowlessPeer>(std::static_pointer_cast<cContainer>(shared_from_this()));
    }
};

// Root (0, 0, 40, 40) with a panel (0, 0, 40, 40) holding a leaf
// (10, 10, 20, 20) and an edit control (0, 30, 40, 10), under a plain host
// top-level on a monitor of the DPI under test.
class cWIN32ComponentWindowFixture : public testing::Test {
protected:
    explicit cWIN32ComponentWindowFixture(unsigned dpi) : mDpi(dpi) {}

    // The host top-level has to exist before the root can be tied to it. Bounds are set before the
    // tree becomes displayable, so the windows are made from the final layout. The leaf ends at y
    // = 30, where the control begins, so the two do not overlap.
    void SetUp() override {
        installNativePeers();
        top = zemUITest::makeHostTopLevel(u"cWIN32ComponentWindowTestHost", 0, 0, 64, 64);
        ASSERT_NE(top, nullptr);
        zemUITest::hostRoot(*root, top);
        root->setBounds({0, 0, 40, 40});
        root->insertComponent(panel, 0);
        panel->insertComponent(leaf, 0);
        panel->insertComponent(control, 1);
        panel->setBounds({0, 0, 40, 40});
        leaf->setBounds({10, 10, 20, 20});
        control->setBounds({0, 30, 40, 10});
        root->setDisplayable(true);
        display.runUntilIdle();
    }

    void TearDown() override { zemUITest::closeHostRoot(*root, top, display); }

    // Rounds to the nearest pixel: at 144 DPI 20 units are 30 pixels, and 9 units, which would be
    // 13.5, are 14.
    int px(int logical) const { return host::mulDiv(logical, static_cast<int>(mDpi), 96); }

    // Takes pixels of the top-level, not logical units. If no snapshot can be made, the test is
    // marked as failed and 0 is returned, so the caller goes on without reading a missing picture.
    host::COLORREF pixelOfTop(int x, int y) {
        const auto snapshot = host::takeSnapshot(top);
        EXPECT_TRUE(snapshot);
        return snapshot ? zemUITest::pixelAt(*snapshot, x, y) : 0;
    }

    // Must stay declared before the display, whose initializer reads it: members are initialized
    // in the order of their declaration.
    const unsigned mDpi;
    // Declared before the components, so it is destroyed after them and is still there while they
    // go.
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, mDpi}}};
    host::HWND top = nullptr;
    std::shared_ptr<cTestContainer> root = std::make_shared<cTestContainer>("root", true);
    std::shared_ptr<cTestContainer> panel = std::make_shared<cTestContainer>("panel");
    std::shared_ptr<cTestComponent> leaf = std::make_shared<cTestComponent>("leaf");
    std::shared_ptr<cFontButton> control = std::make_shared<cFontButton>();
};

class cWIN32ComponentWindowTest : public cWIN32ComponentWindowFixture, public testing::WithParamInterface<unsigned> {
protected:
    cWIN32ComponentWindowTest() : cWIN32ComponentWindowFixture(GetParam()) {}
};

// For tests that need a single run. At 96 DPI a logical unit is one pixel, so their expected
// rectangles can be written as plain numbers.
class cWIN32ComponentWindowOnceTest : public cWIN32ComponentWindowFixture {
protected:
    cWIN32ComponentWindowOnceTest() : cWIN32ComponentWindowFixture(96) {}
};

std::uint32_t dwmAttribute(host::HWND window, host::DWORD attribute) {
    // Starts at a value that no test here expects, so a query that succeeds without writing
    // anything would still be noticed.
    std::uint32_t value = 99;
    EXPECT_EQ(host::dwmGetWindowAttribute(window, attribute, &value, sizeof value), 0);
    return value;
}

TEST_F(cWIN32ComponentWindowOnceTest, ATopLevelGetsNonClientScalingAndAChildNever) {
    auto topLevel = std::make_shared<cTopLevelComponent>();
    topLevel->setBounds({0, 0, 20, 20});
    topLevel->ensurePeerIfMissing();
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        // Has to be set before the window is made, because the scaling of the non-client area is
        // turned on during creation.
        host::setLookedUpProcsAvailable(available);
        topLevel->setDisplayable(true);
        const host::HWND window = topLevel->getNativeHandle();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(host::hasNonClientDpiScaling(window), available);
        // Taking the leaf down and up again gives it a new window, made under the same setting as
        // the top-level's.
        leaf->setDisplayable(false);
        leaf->setDisplayable(true);
        EXPECT_FALSE(host::hasNonClientDpiScaling(leaf->getNativeHandle()));
        // Without the looked-up GetDpiForWindow every window counts as 96.
        EXPECT_EQ(getWindowDpi(window), 96u);
        topLevel->setDisplayable(false);
    }
    // The setting is not tied to this test's windows, so it is put back for the tests that run
    // after it.
    host::setLookedUpProcsAvailable(true);
}

TEST_F(cWIN32ComponentWindowOnceTest, EveryNewWindowTakesTheAppModeForItsTitleBar) {
    struct sCase {
        const char* what;
        bool key;
        bool value;
        bool light;
        std::uint32_t dark;
    };
    // The last two cases differ: without the key the title bar is dark, but with a key that lacks
    // the value it is light.
    for (const sCase& c : {sCase{"dark apps", true, true, false, 1}, sCase{"light apps", true, true, true, 0},
                           sCase{"no key", false, false, false, 1}, sCase{"no value", true, false, false, 0}}) {
        SCOPED_TRACE(c.what);
        // Made anew in each round, so a value written for one case is gone before the next one
        // begins.
        zemUITest::cScopedDesktopRegistry registry(false);
        if (c.value)
            registry.setAppsUseLightTheme(c.light);
        else if (c.key)
            ASSERT_EQ(registry.registry().createKey(host::RegistryRoot::CurrentUser,
                                                    zemUITest::cScopedDesktopRegistry::personalizeKey),
                      host::RegistryResult::Success);
        // A window takes the mode when it is created, so the leaf needs a new one after the
        // registry has been set.
        leaf->setDisplayable(false);
        leaf->setDisplayable(true);
        const host::HWND window = leaf->getNativeHandle();
        EXPECT_EQ(dwmAttribute(window, host::DWMWA_USE_IMMERSIVE_DARK_MODE), c.dark);
        EXPECT_EQ(dwmAttribute(window, host::DWMWA_NCRENDERING_POLICY), host::DWMNCRP_ENABLED);
    }
}

TEST_F(cWIN32ComponentWindowOnceTest, AWindowMadeAgainStartsWithoutThePreviousOnesStyleChanges) {
    std::vector<host::HWND> created;
    // The leaf already has its first window, so the listener hears of the later ones alone. It
    // belongs to the peer and stays in place when the window is replaced.
    windowPeerOf(*leaf).windowCreated.addListener(1, [&](host::HWND window) { created.push_back(window); });
    const auto style = [this] {
        return static_cast<unsigned>(host::getWindowLongPtr(leaf->getNativeHandle(), host::GWL_STYLE));
    };
    const unsigned first = style();
    windowPeerOf(*leaf).removeStyle(host::WS_CLIPSIBLINGS);
    windowPeerOf(*leaf).setStyle(style() | host::WS_BORDER);
    // Both changes have to hold together: one bit is gone, one is added and the rest are as they
    // were.
    EXPECT_EQ(style(), (first & ~host::WS_CLIPSIBLINGS) | host::WS_BORDER);
    leaf->setDisplayable(false);
    leaf->setDisplayable(true);
    EXPECT_EQ(style(), first);
    // Exactly one entry shows that changing the style did not make a new window. The second window
    // alone was announced.
    EXPECT_EQ(created, std::vector<host::HWND>{leaf->getNativeHandle()});
}

// A transparent component over a coloured panel: its first erase lets the
// panel paint beneath it, so the panel's colour shows through it.
TEST_P(cWIN32ComponentWindowTest, ATransparentComponentShowsItsParentsColour) {
    panel->setBackgroundMode(2);
    panel->setBackgroundColor(Color3<unsigned char>(0, 0, 255));
    leaf->setBackgroundMode(2);
    leaf->setBackgroundColor(Color3<unsigned char>(255, 0, 0));
    display.runUntilIdle();
    // The root and the panel start at (0, 0) and the leaf covers 10 to 30 both ways, so 20 is its
    // middle. At 144 DPI that is pixel 30 of the top-level.
    const int centre = px(20);
    ASSERT_EQ(pixelOfTop(centre, centre), host::rgb(255, 0, 0));

    leaf->setBackgroundMode(3);
    leaf->setDisplayable(false);
    // Paints the panel while the leaf is away, so that the panel has nothing left to paint when
    // the leaf's new window appears.
    panel->repaintNow(false);
    leaf->setDisplayable(true);
    const host::HWND window = leaf->getNativeHandle();
    // The leaf's first paint comes before the panel's: the reveal makes the
    // panel paint again beneath it.
    host::RECT update;
    // This must hold before the leaf paints. Otherwise the update found below could be left over
    // from showing the leaf, not caused by its erase.
    EXPECT_FALSE(host::getUpdateRect(panel->getNativeHandle(), &update, false));
    // Paints the leaf at once and leaves other windows' painting in the queue, so the panel's new
    // update area can still be read afterwards.
    host::updateWindow(window);
    ASSERT_TRUE(host::getUpdateRect(panel->getNativeHandle(), &update, false));
    // The area is the leaf's rectangle in the panel's pixels: at 144 DPI (15, 15, 45, 45).
    EXPECT_EQ(update, (host::RECT{px(10), px(10), px(10) + px(20), px(10) + px(20)}));
    EXPECT_TRUE(host::isWindowVisible(window));
    display.runUntilIdle();
    EXPECT_EQ(pixelOfTop(centre, centre), host::rgb(0, 0, 255));
    // Later erases leave the panel's pixels alone and reveal nothing more.
    leaf->repaint();
    // The panel was painted when the queue ran, so an update area found now could come from this
    // second erase alone.
    host::updateWindow(window);
    EXPECT_FALSE(host::getUpdateRect(panel->getNativeHandle(), &update, false));
}

TEST_F(cWIN32ComponentWindowOnceTest, SetCursorAlwaysAnswersAndShowsTheComponentsCursorWhileEventsAreOn) {
    const host::HWND window = leaf->getNativeHandle();
    const auto setCursor = [window] {
        // A marker that is none of the expected cursors. If it is still there afterwards, the
        // message did not set a cursor.
        host::setCursor(55);
        const host::LRESULT answer =
            host::sendMessage(window, host::WM_SETCURSOR, reinterpret_cast<host::WPARAM>(window),
                              host::HTCLIENT | (host::LPARAM{host::WM_MOUSEMOVE} << 16));
        // An answer of 1 ends the handling of the message, so a parent window does not put its own
        // cursor in place of this one.
        EXPECT_EQ(answer, 1);
        return host::getCursor();
    };
    struct sCase {
        MouseCursor id;
        std::uintptr_t shown;
    };
    // The last two ids show 0, which is no cursor at all. Since the marker was set before, this
    // differs from leaving the cursor as it was.
    for (const sCase& c : {sCase{1, host::IDC_ARROW}, sCase{2, host::IDC_HAND}, sCase{5, host::IDC_SIZENS},
                           sCase{6, host::IDC_SIZEWE}, sCase{7, host::IDC_WAIT}, sCase{8, host::IDC_IBEAM},
                           sCase{9, host::IDC_CROSS}, sCase{10, 0}, sCase{4711, 0}}) {
        SCOPED_TRACE(c.id);
        leaf->setMouseCursor(c.id);
        EXPECT_EQ(setCursor(), c.shown);
    }
    leaf->setMouseCursor(2);
    leaf->disableEvents();
    EXPECT_EQ(setCursor(), 55u) << "unchanged while events are off";
    leaf->enableEvents();

    // The hands come from their pictures; a type defined as another cursor
    // shows that one.
    for (const MouseCursor hand : {3, 4}) {
        const std::uintptr_t cursor = windowCursorFor(hand);
        // These two must not fall back to a stock cursor. The next check finds the picture each
        // was made from.
        EXPECT_NE(cursor, host::IDC_SIZEALL);
        EXPECT_NE(host::findCustomCursor(cursor), nullptr);
    }
    auto alias = std::make_shared<cMouseCursorType>(nextMouseCursorTypeId(), cString("test hand alias"));
    // The new type brings no picture. It names id 2, so the window is expected to show what that
    // id shows.
    alias->aliasId = 2;
    mouseCursorTypes().emplace(alias->id, alias);
    leaf->setMouseCursor(alias->id);
    EXPECT_EQ(setCursor(), host::IDC_HAND);
    // The table of types is not owned by the test, so the entry is taken out again.
    mouseCursorTypes().erase(alias->id);
}

TEST_P(cWIN32ComponentWindowTest, ACustomCursorFollowsThePrimaryMonitorsDpi) {
    struct sCase {
        MouseCursor id;
        float spacing;
        int size;
    };
    // Ids no other test uses; the registry keeps cursors for the process.
    const MouseCursor base = 9000 + static_cast<MouseCursor>(GetParam());
    // The size is the 32 pixels of the picture times its spacing, scaled to the DPI. At 144 DPI
    // the spacing of 1 gives 48 and that of 0.5 gives 24. Each run uses its own pair of ids, such
    // as 9144 and 9145.
    for (const sCase& c : {sCase{base, 1.0f, px(32)}, sCase{base + 1, 0.5f, px(16)}}) {
        SCOPED_TRACE(c.spacing);
        auto picture = std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                            zemMath::Dimension2<unsigned>{32, 32},
                                                            zemImaging::PixelFormat::BGRA, zemImaging::componentType8Bit);
        picture->setPixelSpacing({c.spacing, c.spacing});
        registerCustomCursor(c.id, picture, {3, 4});
        const auto cursor = host::findCustomCursor(windowCursorFor(c.id));
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->width, c.size);
        EXPECT_EQ(cursor->height, c.size);
        EXPECT_EQ(cursor->hotX, 3) << "the hot point is not scaled";
        EXPECT_EQ(cursor->hotY, 4);
        // A second picture for the id is ignored.
        registerCustomCursor(c.id, std::make_shared<zemImaging::cImage>(*picture), {0, 0});
        // The same cursor object must come back, so neither the size nor the hot point of the
        // first registration changes.
        EXPECT_EQ(host::findCustomCursor(windowCursorFor(c.id)), cursor);
    }
}

TEST_P(cWIN32ComponentWindowTest, WindowsGetTheDefaultFontOfTheirDpiOncePerDpi) {
    cWIN32Component& peer = windowPeerOf(*control);
    const host::HFONT font = peer.getDefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(windowPeerOf(*leaf).getDefaultFont(), font) << "one font per DPI";
    // Fonts are kept for the process: DPIs no other test asks for show how
    // a new one is scaled from the system's DPI, the primary monitor's (96
    // without GetDpiForSystem).
    host::LOGFONTW stock;
    ASSERT_TRUE(host::getObject(static_cast<host::HFONT>(host::getStockObject(host::DEFAULT_GUI_FONT)), stock));
    const auto dpi = static_cast<int>(GetParam());
    // Reads the height back from the font itself, so the check covers what was really made for
    // that DPI.
    const auto heightAt = [](unsigned fontDpi) {
        host::LOGFONTW scaled;
        EXPECT_TRUE(host::getObject(detail::defaultFont(fontDpi), scaled));
        return scaled.lfHeight;
    };
    // The stock font counts as made for the system's DPI, here the one under test, so three times
    // that DPI gives three times the height.
    EXPECT_EQ(heightAt(3 * GetParam()), host::mulDiv(3 * dpi, stock.lfHeight, dpi));
    host::setLookedUpProcsAvailable(false);
    // Five times the DPI, because the font for three times is already kept and would not be scaled
    // again. With the system's DPI now taken as 96, a run at 144 asks for 720 and gets 7.5 times
    // the stock height.
    EXPECT_EQ(heightAt(5 * GetParam()), host::mulDiv(5 * dpi, stock.lfHeight, 96));
    host::setLookedUpProcsAvailable(true);
    // A component without a font of its own shows the default one.
    EXPECT_EQ(reinterpret_cast<host::HFONT>(host::sendMessage(control->getNativeHandle(), host::WM_GETFONT, 0, 0)),
              font);
    const Dimension2<int> extent = peer.measureText(u"Wide text");
    EXPECT_GT(extent.width, 0);
    EXPECT_GT(extent.height, 0);
    EXPECT_EQ(windowPeerOf(*root).measureText(u"No font"), (Dimension2<int>{0, 0}));
    // The edit control's style brings no border, so its client area fills the whole window.
    EXPECT_EQ(peer.getFrameInsets(), (Inset<int>{0, 0, 0, 0}));
}

TEST_F(cWIN32ComponentWindowOnceTest, UpdatesPauseTheWindowsPaintingAndEndWithOneRepaint) {
    const host::HWND window = leaf->getNativeHandle();
    host::RECT update;
    windowPeerOf(*leaf).beginUpdates();
    leaf->repaint();
    // A repaint during the pause leaves no update area behind. The one found after the end covers
    // the whole leaf.
    EXPECT_FALSE(host::getUpdateRect(window, &update, false));
    windowPeerOf(*leaf).endUpdates();
    ASSERT_TRUE(host::getUpdateRect(window, &update, false));
    EXPECT_EQ(update, (host::RECT{0, 0, 20, 20}));
}

TEST_F(cWIN32ComponentWindowOnceTest, NotificationsAreReflectedToTheirControlOrAnsweredHere) {
    const host::HWND panelWindow = panel->getNativeHandle();
    const host::HWND controlWindow = control->getNativeHandle();
    auto& controlPeer = dynamic_cast<cFontButtonPeer&>(windowPeerOf(*control));
    // Holds the sending window, its id and the code. The first field decides whether a
    // notification is the panel's own or came from a control. Both structures can live on the
    // stack, since the message is handled before sendMessage returns.
    host::NMHDR own{panelWindow, 0, 0};
    host::NMHDR fromControl{controlWindow, 0, 0};
    struct sCase {
        const char* what;
        host::UINT message;
        host::LPARAM lParam;
        host::LRESULT answer;
        bool reachesControl;
    };
    // Scroll messages name their control in lParam. Zero means the window's own scroll bar, which
    // is answered here with 0, while the panel's own handle gives -1. In neither case may the edit
    // control hear of it.
    const sCase cases[] = {
        {"own notification", host::WM_NOTIFY, reinterpret_cast<host::LPARAM>(&own), 0, false},
        {"the control's notification", host::WM_NOTIFY, reinterpret_cast<host::LPARAM>(&fromControl), 0, true},
        {"own window's scroll", host::WM_VSCROLL, reinterpret_cast<host::LPARAM>(panelWindow), -1, false},
        {"own scroll bar", host::WM_HSCROLL, 0, 0, false},
        {"the control's scroll", host::WM_HSCROLL, reinterpret_cast<host::LPARAM>(controlWindow), 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        controlPeer.reflected.clear();
        // The messages go to the panel because a control sends its notifications to its parent
        // window, not to itself.
        EXPECT_EQ(host::sendMessage(panelWindow, c.message, 0, c.lParam), c.answer);
        EXPECT_EQ(controlPeer.reflected, c.reachesControl ? std::vector<host::UINT>{c.message}
                                                         : std::vector<host::UINT>{});
    }
}

TEST_F(cWIN32ComponentWindowOnceTest, AComponentWithoutAParentWindowWaitsHiddenOnTheDesktop) {
    const host::HWND window = leaf->getNativeHandle();
    panel->removeComponent(leaf);
    // Removing the leaf from its container must not destroy the window. The same handle is found
    // again after the insertion below.
    ASSERT_TRUE(host::isWindow(window));
    EXPECT_FALSE(host::isWindowVisible(window));
    EXPECT_EQ(host::getParent(window), nullptr);
    root->insertComponent(leaf, 1);
    EXPECT_EQ(leaf->getNativeHandle(), window);
    EXPECT_EQ(host::getParent(window), root->getNativeHandle());
    EXPECT_TRUE(host::isWindowVisible(window));
}

TEST_P(cWIN32ComponentWindowTest, AWindowlessContainersChildrenLieInTheWindowBeneathItAndFollowIt) {
    auto group = std::make_shared<cWindowlessContainer>();
    auto inner = std::make_shared<cTestComponent>("inner");
    group->insertComponent(inner, 0);
    panel->insertComponent(group, 2);
    group->setBounds({5, 6, 30, 20});
    inner->setBounds({2, 3, 10, 8});
    display.runUntilIdle();
    const host::HWND window = inner->getNativeHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(group->getNativeHandle(), nullptr);
    EXPECT_EQ(host::getParent(window), panel->getNativeHandle());
    // The offsets add up before scaling: 5 + 2 across and 6 + 3 down give (7, 9). At 144 DPI the
    // window lies at (11, 14, 26, 26).
    EXPECT_EQ(zemUITest::rectInParent(window), (host::RECT{px(7), px(9), px(7) + px(10), px(9) + px(8)}));
    // The group has no window to ask for a DPI, yet it must answer with the scale of the one it
    // lies in.
    EXPECT_FLOAT_EQ(group->getScaleFactor(), static_cast<float>(GetParam()) / 96.0f);

    // The bounds of the inner component stay the same. Its window has to move all the same, by the
    // 3 units its container moved each way.
    group->setBounds({8, 9, 30, 20});
    EXPECT_EQ(zemUITest::rectInParent(window), (host::RECT{px(10), px(12), px(10) + px(10), px(12) + px(8)}));

    group->requestFocus();
    EXPECT_EQ(host::getFocus(), panel->getNativeHandle()) << "the window it lies in takes the focus";

    // Moved into another container, its children's windows go along.
    panel->removeComponent(group);
    // The group has no handle that could be given a new parent, so the window of each child must
    // be moved, and it has to be the same window as before.
    root->insertComponent(group, 1);
    EXPECT_EQ(inner->getNativeHandle(), window);
    EXPECT_EQ(host::getParent(window), root->getNativeHandle());
    EXPECT_TRUE(host::isWindowVisible(window));
}

TEST_F(cWIN32ComponentWindowOnceTest, FontsFollowTheDpiDownTheTree) {
    ASSERT_TRUE(host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 144}}));
    display.runUntilIdle();
    // Called on the root alone. The control lies two levels below it, so its new font shows that
    // the update goes down through the panel.
    windowPeerOf(*root).updateFonts();
    // Comparing handles is enough, since there is one font per DPI and asking for 144 again gives
    // the same one.
    EXPECT_EQ(reinterpret_cast<host::HFONT>(host::sendMessage(control->getNativeHandle(), host::WM_GETFONT, 0, 0)),
              detail::defaultFont(144));
}

TEST(currentOverlayThemeTest, IsOneCopyOfTheAppModesWindowsTheme) {
    const auto theme = currentOverlayTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(currentOverlayTheme(), theme) << "made once";
    const auto fresh = copySystemTheme();
    const cOverlayControlTheme& made = *theme;
    const cOverlayControlTheme& chosen = *fresh;
    // Through these references typeid gives the type of the object itself and not of the declared
    // base, so the copy must be of the same theme class.
    EXPECT_EQ(typeid(made), typeid(chosen));
    EXPECT_NE(theme.get(), getCurrentTheme()) << "a copy, not the current theme";
}

// The scales are 1, 1.5 and 2. At 1.5 odd numbers of units do not come out even, so that run
// covers the rounding.
INSTANTIATE_TEST_SUITE_P(Dpi, cWIN32ComponentWindowTest, testing::Values(96u, 144u, 192u));

}  // namespace
