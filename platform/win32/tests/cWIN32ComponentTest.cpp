#include "platform/win32/installNativePeers.h"
#include "platform/win32/windows/WindowDpi.h"
#include "platform/win32/cWIN32Component.h"
#include "platform/win32/cWIN32Container.h"
#include "platform/win32/cNativeUIApplication.h"

#include "ui/input/VirtualKeyCode.h"
#include "ui/input/cMouseEvent.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/cFocusOwnerHolder.h"
#include "ui/input/cKeyType.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"

#include "core/cExceptionBase.h"

#include "testing/MainLoopTestSupport.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/cursors.h"
#include "host/window/focus.h"
#include "host/gdi/gdi.h"
#include "host/gdi/snapshots.h"
#include "host/gdi/windowDC.h"
#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"
#include "host/window/paint.h"
#include "host/window/touch.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"
#include "HostWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::cTestComponent;
using zemUITest::cTestContainer;
using zemUITest::rectInParent;
using zemUITest::screenPoint;

// The top of a component tree, keeping its focus owner as a window does.
class cTestRoot : public cTestContainer, public cFocusOwnerHolder {
public:
    cTestRoot() : cTestContainer("root", true) {}
    void setFocusOwner(std::shared_ptr<cComponent> component) override { focusOwner = component; }
    std::shared_ptr<cComponent> getFocusOwner() const override { return focusOwner; }
    std::shared_ptr<cComponent> focusOwner;
};

std::string text(const host::RECT& r) {
    return "(" + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           " " + std::to_string(r.bottom - r.top) + ")";
}

cWIN32Component& peerOf(const cComponent& component) {
    return dynamic_cast<cWIN32Component&>(*component.getPeer());
}

// A tree of root, panel and leaf under a plain host top-level of 64 × 64
// pixels on a monitor of the DPI under test. Logical layout by the base
// layout: root (0, 0, 30, 30) with insets (2, 3, 4, 5) gives the panel
// (2, 3, 24, 22); the panel's insets (1, 1, 1, 1) give the leaf (1, 1, 22, 20).
class cWIN32ComponentFixture : public testing::Test {
protected:
    explicit cWIN32ComponentFixture(unsigned dpi) : mDpi(dpi) {}

    void SetUp() override {
        installNativePeers();
        top = zemUITest::makeHostTopLevel(u"cWIN32ComponentTestHost", 0, 0, 64, 64);
        ASSERT_NE(top, nullptr);

        zemUITest::hostRoot(*root, top);
        root->setBounds({0, 0, 30, 30});
        root->setInsets({2, 3, 4, 5});
        panel->setInsets({1, 1, 1, 1});
        root->insertComponent(panel, 0);
        panel->insertComponent(leaf, 0);
        root->setDisplayable(true);
        display.runUntilIdle();
    }

    void TearDown() override { zemUITest::closeHostRoot(*root, top, display); }

    // MulDiv of a logical value to this DPI's pixels, as Windows rounds.
    int px(int logical) const { return host::mulDiv(logical, static_cast<int>(mDpi), 96); }

    host::COLORREF colourAtCentreOf(host::HWND window) {
        host::RECT rect;
        EXPECT_TRUE(host::getWindowRect(window, rect));
        const auto snapshot = host::takeSnapshot(top);
        EXPECT_TRUE(snapshot);
        if (!snapshot) return 0;
        return zemUITest::pixelAt(*snapshot, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    const unsigned mDpi;
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, mDpi}}};
    host::HWND top = nullptr;
    std::shared_ptr<cTestRoot> root = std::make_shared<cTestRoot>();
    std::shared_ptr<cTestContainer> panel = std::make_shared<cTestContainer>("panel");
    std::shared_ptr<cTestComponent> leaf = std::make_shared<cTestComponent>("leaf");
};

// What depends on the DPI runs at each of three.
class cWIN32ComponentTest : public cWIN32ComponentFixture, public testing::WithParamInterface<unsigned> {
protected:
    cWIN32ComponentTest() : cWIN32ComponentFixture(GetParam()) {}
};

// What does not, once.
class cWIN32ComponentOnceTest : public cWIN32ComponentFixture {
protected:
    cWIN32ComponentOnceTest() : cWIN32ComponentFixture(96) {}
};

TEST_P(cWIN32ComponentTest, WindowsFollowTheBoundsInPixelsOfTheirDpi) {
    const host::HWND panelWindow = panel->getNativeHandle();
    const host::HWND leafWindow = leaf->getNativeHandle();
    ASSERT_NE(panelWindow, nullptr);
    ASSERT_NE(leafWindow, nullptr);
    EXPECT_EQ(host::getParent(panelWindow), root->getNativeHandle());
    EXPECT_EQ(host::getParent(root->getNativeHandle()), top);
    EXPECT_EQ(getWindowDpi(leafWindow), GetParam());
    EXPECT_FLOAT_EQ(leaf->getScaleFactor(), static_cast<float>(GetParam()) / 96.0f);

    EXPECT_EQ(text(rectInParent(panelWindow)), text({px(2), px(3), px(2) + px(24), px(3) + px(22)}));
    EXPECT_EQ(text(rectInParent(leafWindow)), text({px(1), px(1), px(1) + px(22), px(1) + px(20)}));
    const Rectangle<int> pixels = leaf->getBoundsInPixels();
    EXPECT_EQ(pixels.width, px(22));

    // Moving the panel moves its window; the leaf follows its own layout.
    root->setInsets({5, 3, 1, 5});
    EXPECT_EQ(text(rectInParent(panelWindow)), text({px(5), px(3), px(5) + px(24), px(3) + px(22)}));

    // Hidden and disabled components hide and disable their windows.
    leaf->setVisible(false);
    EXPECT_FALSE(host::isWindowVisible(leafWindow));
    panel->setEnabled(false);
    EXPECT_FALSE(host::isWindowEnabled(leafWindow));
    leaf->setVisible(true);
    panel->setEnabled(true);
    EXPECT_TRUE(host::isWindowVisible(leafWindow));
    EXPECT_TRUE(host::isWindowEnabled(leafWindow));

    // No longer displayable: the windows go, children first.
    root->setDisplayable(false);
    EXPECT_FALSE(host::isWindow(leafWindow));
    EXPECT_FALSE(host::isWindow(panelWindow));
    EXPECT_EQ(leaf->getNativeHandle(), nullptr);
    EXPECT_THROW((void)peerOf(*leaf).getScaleFactor(), zemCore::cExceptionBase);
}

TEST_P(cWIN32ComponentTest, ADpiChangeMovesEveryWindowToItsNewPixels) {
    // The window procedure of the top-level announces its bounds again while
    // the flag is set; the unchanged logical rectangles travel down the tree.
    const unsigned newDpi = GetParam() == 96 ? 144 : 96;
    ASSERT_TRUE(host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, newDpi}}));
    display.runUntilIdle();
    ASSERT_EQ(getWindowDpi(leaf->getNativeHandle()), newDpi);
    setDpiChangeInProgress(true);
    root->setBounds(root->getBounds());
    setDpiChangeInProgress(false);

    auto at = [newDpi](int logical) { return host::mulDiv(logical, static_cast<int>(newDpi), 96); };
    EXPECT_EQ(text(rectInParent(root->getNativeHandle())), text({0, 0, at(30), at(30)}));
    EXPECT_EQ(text(rectInParent(panel->getNativeHandle())), text({at(2), at(3), at(2) + at(24), at(3) + at(22)}));
    EXPECT_EQ(text(rectInParent(leaf->getNativeHandle())), text({at(1), at(1), at(1) + at(22), at(1) + at(20)}));
}

TEST_P(cWIN32ComponentTest, RepaintInvalidatesTheBoxScaledToTheDpi) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    host::RECT update;
    EXPECT_FALSE(host::getUpdateRect(leafWindow, &update, false));

    leaf->repaint({2, 1, 11, 5});  // inclusive: 10 × 5 logical units
    ASSERT_TRUE(host::getUpdateRect(leafWindow, &update, false));
    EXPECT_EQ(text(update), text({px(2), px(1), px(2) + px(10), px(1) + px(5)}));
    display.runUntilIdle();
    EXPECT_FALSE(host::getUpdateRect(leafWindow, &update, false));

    leaf->repaint();
    ASSERT_TRUE(host::getUpdateRect(leafWindow, &update, false));
    EXPECT_EQ(text(update), text({0, 0, px(22), px(20)}));
    leaf->repaintNow(false);
    EXPECT_FALSE(host::getUpdateRect(leafWindow, &update, false));
}

TEST_F(cWIN32ComponentOnceTest, FocusReachesTheTopLevelThroughSetFocus) {
    leaf->requestFocus();
    EXPECT_EQ(host::getFocus(), leaf->getNativeHandle());
    EXPECT_EQ(root->focusOwner, leaf);

    // Focus given natively, not asked for by the component, is recorded too.
    host::setFocus(panel->getNativeHandle());
    EXPECT_EQ(root->focusOwner, panel);
}

TEST_F(cWIN32ComponentOnceTest, BackgroundModesChooseTheEraseColour) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    // The stored colour counts only while no overlay theme is current.
    cOverlayControlTheme* const current = getCurrentTheme();
    setCurrentTheme(nullptr);
    cWIN32Component::setThemeBackgroundColor({0, 200, 0, 255});
    panel->setBackgroundColor(Color3<unsigned char>(0, 0, 255));
    panel->setBackgroundMode(2);
    leaf->setBackgroundColor(Color3<unsigned char>(255, 0, 0));
    struct sCase {
        int mode;
        host::COLORREF colour;
        const char* why;
    };
    const sCase cases[] = {
        {2, host::rgb(255, 0, 0), "its own colour"},
        {0, host::rgb(0, 0, 255), "the parent's colour"},
        {1, host::rgb(0, 200, 0), "the theme's colour"},
        // Not erased: what the last erase left stays.
        {3, host::rgb(0, 200, 0), "transparent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        leaf->setBackgroundMode(c.mode);
        leaf->repaint();
        EXPECT_EQ(colourAtCentreOf(leafWindow), c.colour);
    }
    cWIN32Component::setThemeBackgroundColor({240, 240, 240, 255});
    setCurrentTheme(current);
}

TEST_F(cWIN32ComponentOnceTest, TheThemeBackgroundIsTheOverlayThemesWhileOneIsCurrent) {
    cOverlayControlTheme* const before = getCurrentTheme();
    cOverlayControlTheme theme;
    theme.setColor(54, {0.2f, 0.4f, 0.6f, 0.5f});
    setCurrentTheme(&theme);
    cWIN32Component::setThemeBackgroundColor({0, 200, 0, 255});
    panel->setBackgroundMode(1);
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        leaf->setBackgroundMode(mode);
        leaf->repaint();
        EXPECT_EQ(colourAtCentreOf(leaf->getNativeHandle()), host::rgb(51, 102, 153)) << "opaque, whatever the alpha";
    }
    setCurrentTheme(nullptr);
    leaf->repaint();
    EXPECT_EQ(colourAtCentreOf(leaf->getNativeHandle()), host::rgb(0, 200, 0)) << "the stored colour without one";
    setCurrentTheme(before);
    cWIN32Component::setThemeBackgroundColor({240, 240, 240, 255});
}

TEST_F(cWIN32ComponentOnceTest, AMovedChildTakesItsWindowToTheNewParent) {
    auto other = std::make_shared<cTestContainer>("other");
    root->insertComponent(other, 1);
    const host::HWND leafWindow = leaf->getNativeHandle();
    panel->removeComponent(leaf);
    EXPECT_FALSE(host::isWindowVisible(leafWindow));
    other->insertComponent(leaf, 0);
    EXPECT_EQ(host::getParent(leafWindow), other->getNativeHandle());
    EXPECT_TRUE(host::isWindowVisible(leafWindow));
}

TEST_P(cWIN32ComponentTest, MouseMessagesBecomeEventsInLogicalUnits) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    std::vector<std::string> log;
    leaf->mouseEvent.addListener(1, [&log](const cMouseEvent& event) {
        log.push_back(std::to_string(static_cast<int>(event.action())) + " b" +
                      std::to_string(static_cast<int>(event.button())) + " " + std::to_string(event.point().x) +
                      "," + std::to_string(event.point().y));
    });
    std::vector<bool> inside;
    leaf->mouseInsideChanged.addListener(1, [&inside](bool now) { inside.push_back(now); });

    // Pixel 15 is 15, 10 or 7.5 logical units: truncated after adding 0.5.
    const int logical15 = static_cast<int>(15.0f * 96.0f / static_cast<float>(GetParam()) + 0.5f);
    const std::string at = std::to_string(logical15) + "," + std::to_string(logical15);
    display.mouseMove(screenPoint(leafWindow, 15, 15));
    display.runUntilIdle();
    display.click(host::VK_LBUTTON, screenPoint(leafWindow, 15, 15));
    display.runUntilIdle();
    display.click(host::VK_LBUTTON, screenPoint(leafWindow, 15, 15));
    display.runUntilIdle();
    leaf->setDoubleClickEnabled(false);
    display.advance(std::chrono::milliseconds(100));
    display.click(host::VK_LBUTTON, screenPoint(leafWindow, 15, 15));
    display.click(host::VK_LBUTTON, screenPoint(leafWindow, 15, 15));
    display.runUntilIdle();
    display.mouseMove(screenPoint(top, 63, 63));
    display.runUntilIdle();

    // Entered 4 then moved 6 first; the clicks (whose own moves are left
    // out here) give pressed 7, released 9 and clicked 1 (a release carries
    // its own button), double clicked 2 while enabled and pressed 7 while
    // not, each without a release of its own; leaving gives exited 5.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "4 b3 " + at);
    EXPECT_EQ(log[1], "6 b3 " + at);
    std::vector<std::string> clicks;
    for (std::size_t i = 2; i < log.size(); ++i)
        if (log[i].substr(0, 2) != "6 ") clicks.push_back(log[i].substr(0, 1) == "5" ? "5" : log[i]);
    const std::vector<std::string> expected = {
        "7 b0 " + at, "9 b0 " + at, "1 b0 " + at, "2 b0 " + at, "7 b0 " + at,
        "9 b0 " + at, "1 b0 " + at, "7 b0 " + at, "5",
    };
    EXPECT_EQ(clicks, expected);
    EXPECT_EQ(inside, (std::vector<bool>{true, false}));

    // Asked directly, the pointer is in logical units too (MulDiv).
    display.mouseMove(screenPoint(leafWindow, 15, 15));
    display.runUntilIdle();
    EXPECT_EQ(leaf->getMousePosition().x, host::mulDiv(15, 96, static_cast<int>(GetParam())));

    // Two notches down the wheel: a sequence begins and changes by -2 at the
    // pointer.
    std::vector<std::string> wheels;
    leaf->mouseWheelEvent.addListener(1, [&wheels](const cMouseEvent& event) {
        wheels.push_back(std::to_string(static_cast<int>(event.action())) + " " +
                         std::to_string(event.wheelDelta().y) + " " + std::to_string(event.point().x));
    });
    leaf->requestFocus();
    display.wheel(screenPoint(leafWindow, 15, 15), -240);
    display.runUntilIdle();
    const std::string notches = "10 " + std::to_string(-2.0f) + " " + std::to_string(logical15);
    EXPECT_EQ(wheels, (std::vector<std::string>{notches, notches}));
}

// Records what the leaf hears as "action button x,y modifiers" and wheel
// events as "phase delta".
class cMouseRecorder {
public:
    explicit cMouseRecorder(cComponent& component) {
        component.mouseEvent.addListener(7, [this](const cMouseEvent& event) {
            if (event.action() == MouseEventAction::Entered || event.action() == MouseEventAction::Moved) return;
            log.push_back(std::to_string(static_cast<int>(event.action())) + " b" +
                          std::to_string(static_cast<int>(event.button())) + " " + std::to_string(event.point().x) +
                          "," + std::to_string(event.point().y) + " m" + std::to_string(event.modifiers()));
        });
        component.mouseWheelEvent.addListener(7, [this](const cMouseEvent& event) {
            log.push_back("scroll " + std::to_string(static_cast<int>(event.scrollPhase())) + " " +
                          std::to_string(static_cast<int>(event.wheelDelta().y)));
        });
    }
    std::vector<std::string> log;
};

// A press, moves and a release straight to the leaf's window, in its client
// pixels. Inside the drag rectangle (4 pixels each way) the moves are
// silent and the release is a click; beyond it every move drags, with the
// mouse captured until the release, which is no click.
TEST_P(cWIN32ComponentTest, PressesBecomeClicksOrDragsByTheDragRectangle) {
    const host::HWND window = leaf->getNativeHandle();
    cMouseRecorder recorder(*leaf);
    const auto at = [](int x, int y) { return static_cast<host::LPARAM>((y << 16) | x); };
    const auto logicalAt = [this](int x, int y) {
        const float scale = static_cast<float>(mDpi) / 96.0f;
        return std::to_string(static_cast<int>(x * (1.0f / scale) + 0.5f)) + "," +
               std::to_string(static_cast<int>(y * (1.0f / scale) + 0.5f));
    };
    host::sendMessage(window, host::WM_LBUTTONDOWN, host::MK_LBUTTON, at(10, 10));
    host::sendMessage(window, host::WM_MOUSEMOVE, host::MK_LBUTTON, at(13, 10));
    host::sendMessage(window, host::WM_MOUSEMOVE, host::MK_LBUTTON, at(10, 14));
    host::sendMessage(window, host::WM_LBUTTONUP, 0, at(10, 14));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"7 b0 " + logicalAt(10, 10) + " m0",
                                                      "9 b0 " + logicalAt(10, 14) + " m0",
                                                      "1 b0 " + logicalAt(10, 14) + " m0"}));
    EXPECT_EQ(host::getCapture(), nullptr);

    recorder.log.clear();
    host::sendMessage(window, host::WM_RBUTTONDOWN, host::MK_RBUTTON, at(10, 10));
    host::sendMessage(window, host::WM_MOUSEMOVE, host::MK_RBUTTON, at(15, 10));
    EXPECT_EQ(host::getCapture(), window);
    host::sendMessage(window, host::WM_MOUSEMOVE, host::MK_RBUTTON, at(12, 10));
    host::sendMessage(window, host::WM_RBUTTONUP, 0, at(12, 10));
    EXPECT_EQ(host::getCapture(), nullptr);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"7 b2 " + logicalAt(10, 10) + " m0",
                                                      "3 b2 " + logicalAt(15, 10) + " m0",
                                                      "3 b2 " + logicalAt(12, 10) + " m0",
                                                      "9 b2 " + logicalAt(12, 10) + " m0"}));

    // At 150 % the pixel (301, 150) is the point (201, 100).
    if (mDpi == 144) {
        recorder.log.clear();
        host::sendMessage(window, host::WM_LBUTTONDBLCLK, host::MK_LBUTTON, at(301, 150));
        EXPECT_EQ(recorder.log, std::vector<std::string>{"2 b0 201,100 m0"});
    }
}

// Alt never reaches a mouse event; Control does.
TEST_F(cWIN32ComponentOnceTest, MouseEventsCarryControlAndShiftButNeverAlt) {
    const host::HWND window = leaf->getNativeHandle();
    cMouseRecorder recorder(*leaf);
    for (const int key : {host::VK_MENU, host::VK_CONTROL}) display.keyDown(key);
    display.runUntilIdle();
    host::sendMessage(window, host::WM_LBUTTONDOWN, host::MK_LBUTTON, 0);
    for (const int key : {host::VK_MENU, host::VK_CONTROL}) display.keyUp(key);
    display.runUntilIdle();
    EXPECT_EQ(recorder.log, std::vector<std::string>{"7 b0 0,0 m4"});
    host::sendMessage(window, host::WM_LBUTTONUP, 0, 0);
}

// Three notches, then the half second without one: Began, Changed three
// times, Ended with 0. Leaving during a sequence drops it without an end.
TEST_F(cWIN32ComponentOnceTest, AWheelSequenceEndsHalfASecondAfterItsLastNotch) {
    const host::HWND window = leaf->getNativeHandle();
    cMouseRecorder recorder(*leaf);
    for (int notch = 0; notch < 3; ++notch) {
        host::sendMessage(window, host::WM_MOUSEWHEEL, host::WPARAM{120} << 16, 0);
        display.advance(std::chrono::milliseconds(300));
    }
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"scroll 0 1", "scroll 1 1", "scroll 1 1", "scroll 1 1"}));
    display.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(recorder.log.back(), "scroll 2 0");
    EXPECT_EQ(recorder.log.size(), 5u);

    recorder.log.clear();
    host::sendMessage(window, host::WM_MOUSEWHEEL, host::WPARAM{120} << 16, 0);
    host::sendMessage(window, host::WM_MOUSELEAVE, 0, 0);
    host::sendMessage(window, host::WM_MOUSEWHEEL, host::WPARAM{120} << 16, 0);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"scroll 0 1", "scroll 1 1", "5 b3 0,0 m0", "scroll 0 1",
                                                      "scroll 1 1"}));
    display.advance(std::chrono::milliseconds(500));
}

// A handler's failure never unwinds through the window system: the message
// answers 0, the first failure is kept and the main loop ends with it.
TEST_F(cWIN32ComponentOnceTest, AHandlersFailureIsStoredForTheMainLoop) {
    const host::HWND window = leaf->getNativeHandle();
    int presses = 0;
    leaf->mouseEvent.addListener(9, [&presses](const cMouseEvent& event) {
        if (event.action() != MouseEventAction::Pressed) return;
        ++presses;
        throw zemCore::cExceptionBase(cString(presses == 1 ? "The first press failed." : "The second press failed."));
    });
    EXPECT_EQ(host::sendMessage(window, host::WM_LBUTTONDOWN, host::MK_LBUTTON, 0), 0);
    EXPECT_EQ(host::sendMessage(window, host::WM_LBUTTONDOWN, host::MK_LBUTTON, 0), 0);
    EXPECT_EQ(presses, 2);
    leaf->mouseEvent.removeListener(9);

    cNativeUIApplication application(std::vector<cString>{});
    lumivorTesting::cScopedEventLog log;
    EXPECT_EQ(application.run(), 2);
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "The first press failed.");
    // The second failure's notice is still queued; no later loop may see it.
    host::MSG message;
    int notices = 0;
    while (host::peekMessage(message, host::PM_REMOVE))
        if (message.hwnd == nullptr && message.message == zemCore::lastExceptionMessage) ++notices;
    EXPECT_EQ(notices, 1);
    forgetSystemThemes();
}

TEST(mouseMessageNameTest, NamesTheMessagesOfTheTraces) {
    const char* const names[] = {"WM_MOUSEMOVE",   "WM_LBUTTONDOWN", "WM_LBUTTONUP",    "WM_LBUTTONDBLCLK",
                                 "WM_RBUTTONDOWN", "WM_RBUTTONUP",   "WM_RBUTTONDBLCLK"};
    for (host::UINT message = 0x200; message <= 0x206; ++message)
        EXPECT_EQ(mouseMessageName(message), zemCore::cString(names[message - 0x200]));
    EXPECT_TRUE(mouseMessageName(0x207).isEmpty());
    EXPECT_TRUE(mouseMessageName(0x1FF).isEmpty());
}

TEST_F(cWIN32ComponentOnceTest, KeysReachTheFocusedComponentAndBubble) {
    leaf->requestFocus();
    std::vector<std::string> log;
    leaf->keyEvent.addListener(1, [&log](const cKeyEvent& event, KeyEventAction&) {
        log.push_back(std::to_string(static_cast<int>(event.action())) + " " + std::to_string(event.rawCode()) +
                      " t" + std::to_string(event.keyType()));
    });
    int consumedByRoot = 0;
    root->keyEvent.addListener(1, [&consumedByRoot](const cKeyEvent& event, KeyEventAction& action) {
        if (event.rawCode() == 'Q') {
            action = KeyConsumed;
            ++consumedByRoot;
        }
    });

    display.keyDown(host::VK_SHIFT);
    display.keyDown(host::VK_SHIFT);  // held: repeated, dropped
    display.keyDown(19);              // Pause: no key type, not dispatched
    display.keyDown('Q');
    display.character(u'q');
    display.keyUp('Q');
    display.keyUp(host::VK_SHIFT);
    display.runUntilIdle();

    const std::string q = std::to_string(virtualKeyToKeyType('Q'));
    const std::vector<std::string> expected = {
        "0 16 t0", "0 81 t" + q, "2 113 t" + std::to_string(keyTypeFromCode('q')), "1 81 t" + q, "1 16 t0",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(consumedByRoot, 2);

    // A hook that answers ends the dispatch before the component.
    std::vector<std::int32_t> hooked;
    peerOf(*leaf).setKeyHook([&hooked](const cKeyEvent& event) {
        hooked.push_back(event.rawCode());
        return KeyConsumed;
    });
    log.clear();
    display.keyDown('Q');
    display.runUntilIdle();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(hooked, std::vector<std::int32_t>{'Q'});
    display.keyUp('Q');
    display.runUntilIdle();
}

// The tooltip windows of a window: owned, as on Windows, by its top-level.
std::vector<host::HWND> toolTipsOf(host::HWND window) {
    const host::HWND owner = host::getAncestor(window, host::GA_ROOT);
    std::vector<host::HWND> found;
    host::enumWindows([&found, owner](host::HWND window) {
        if (host::getClassName(window) == host::TOOLTIPS_CLASS && host::getWindow(window, host::GW_OWNER) == owner)
            found.push_back(window);
        return true;
    });
    return found;
}

TEST_F(cWIN32ComponentOnceTest, ToolTipTextBuildsOneToolTipThatShowsOnHover) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    EXPECT_TRUE(toolTipsOf(leafWindow).empty());
    leaf->setToolTipText(u"First");
    leaf->setToolTipText(u"Second");
    const auto tips = toolTipsOf(leafWindow);
    ASSERT_EQ(tips.size(), 1u);

    display.mouseMove(screenPoint(leafWindow, 5, 5));
    display.runUntilIdle();
    display.advance(std::chrono::milliseconds(600));
    EXPECT_TRUE(host::isWindowVisible(tips[0]));
    EXPECT_EQ(host::getWindowText(tips[0]), u"Second");

    leaf->setToolTipText(u"");
    EXPECT_TRUE(toolTipsOf(leafWindow).empty());

    // The tooltip goes with the window.
    leaf->setToolTipText(u"Third");
    root->setDisplayable(false);
    EXPECT_TRUE(toolTipsOf(top).empty());
}

TEST_F(cWIN32ComponentOnceTest, TheToolsOfATopLevelShareOneToolTipUntilTheLastGoes) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    const host::HWND panelWindow = panel->getNativeHandle();
    leaf->setToolTipText(u"Leaf");
    panel->setToolTipText(u"Panel");
    const auto tips = toolTipsOf(leafWindow);
    ASSERT_EQ(tips.size(), 1u);

    // Each tool shows its own text; the panel's own area is its 1-unit edge.
    const std::pair<host::HWND, std::u16string> hovers[] = {{panelWindow, u"Panel"}, {leafWindow, u"Leaf"}};
    for (const auto& [window, text] : hovers) {
        display.mouseMove(screenPoint(window, 0, 0));
        display.runUntilIdle();
        display.advance(std::chrono::milliseconds(600));
        EXPECT_TRUE(host::isWindowVisible(tips[0]));
        EXPECT_EQ(host::getWindowText(tips[0]), text);
    }

    // Removing one tool keeps the control for the other; the last takes it.
    leaf->setToolTipText(u"");
    EXPECT_EQ(toolTipsOf(leafWindow), tips);
    panel->setToolTipText(u"");
    EXPECT_TRUE(toolTipsOf(leafWindow).empty());
}

TEST_F(cWIN32ComponentOnceTest, ATopLevelGoingBeforeItsToolsTakesTheirToolTipAlong) {
    leaf->setToolTipText(u"Leaf");
    panel->setToolTipText(u"Panel");
    ASSERT_EQ(toolTipsOf(top).size(), 1u);
    // The top-level destroys the control it owns, then the tools' windows.
    host::destroyWindow(top);
    display.runUntilIdle();
    EXPECT_EQ(leaf->getNativeHandle(), nullptr);

    // Nothing of the gone control is kept: a new top-level's first tool
    // makes a control of its own, and its last takes it away.
    top = zemUITest::makeHostTopLevel(u"cWIN32ComponentTestHost", 0, 0, 64, 64);
    ASSERT_NE(top, nullptr);
    root->setDisplayable(false);
    peerOf(*root).setHostWindow(top);
    root->setDisplayable(true);
    display.runUntilIdle();
    ASSERT_NE(leaf->getNativeHandle(), nullptr);
    EXPECT_EQ(toolTipsOf(top).size(), 1u);
    leaf->setToolTipText(u"");
    panel->setToolTipText(u"");
    EXPECT_TRUE(toolTipsOf(top).empty());
}

TEST_F(cWIN32ComponentOnceTest, NativeControlsTakeThePeersColour) {
    panel->setBackgroundColor(Color3<unsigned char>(10, 20, 30));
    panel->setBackgroundMode(2);
    leaf->setBackgroundMode(3);
    struct sCase {
        const cComponent* component;
        host::COLORREF colour;
    };
    for (const auto& c : {sCase{panel.get(), host::rgb(10, 20, 30)}, sCase{leaf.get(), host::rgb(10, 20, 30)}}) {
        const auto brush = reinterpret_cast<host::HBRUSH>(
            host::sendMessage(c.component->getNativeHandle(), host::WM_CTLCOLORSTATIC, 0, 0));
        host::LOGBRUSH logBrush;
        ASSERT_TRUE(host::getObject(brush, logBrush));
        EXPECT_EQ(logBrush.lbColor, c.colour);
    }
    // A new colour drops the kept brush.
    panel->setBackgroundColor(Color3<unsigned char>(40, 50, 60));
    const auto brush =
        reinterpret_cast<host::HBRUSH>(host::sendMessage(panel->getNativeHandle(), host::WM_CTLCOLORSTATIC, 0, 0));
    host::LOGBRUSH logBrush;
    ASSERT_TRUE(host::getObject(brush, logBrush));
    EXPECT_EQ(logBrush.lbColor, host::rgb(40, 50, 60));
}

TEST_F(cWIN32ComponentOnceTest, AKeptBrushFollowsColoursThatNoEventAnnounces) {
    panel->setBackgroundColor(Color3<unsigned char>(10, 20, 30));
    panel->setBackgroundMode(2);
    leaf->setBackgroundColor(Color3<unsigned char>(70, 80, 90));
    leaf->setBackgroundMode(3);
    const auto leafBrushColour = [&] {
        const auto brush =
            reinterpret_cast<host::HBRUSH>(host::sendMessage(leaf->getNativeHandle(), host::WM_CTLCOLORSTATIC, 0, 0));
        host::LOGBRUSH logBrush;
        EXPECT_TRUE(host::getObject(brush, logBrush));
        return logBrush.lbColor;
    };
    EXPECT_EQ(leafBrushColour(), host::rgb(10, 20, 30));
    // The parent's new colour reaches only the parent's peer.
    panel->setBackgroundColor(Color3<unsigned char>(40, 50, 60));
    EXPECT_EQ(leafBrushColour(), host::rgb(40, 50, 60));
    // A new background mode only repaints.
    leaf->setBackgroundMode(2);
    EXPECT_EQ(leafBrushColour(), host::rgb(70, 80, 90));
    leaf->repaint();
    EXPECT_EQ(colourAtCentreOf(leaf->getNativeHandle()), host::rgb(70, 80, 90));
}

TEST_P(cWIN32ComponentTest, TouchHidesTheCursorUntilAMouseButtonWhenTheComponentAsks) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    ASSERT_TRUE(host::registerTouchWindow(leafWindow, 0));
    // The leaf's own cursor, the arrow, shows over it but during touch.
    constexpr std::uintptr_t shownBefore = 55;
    const auto cursorOverLeaf = [&] {
        host::setCursor(shownBefore);
        host::sendMessage(leafWindow, host::WM_SETCURSOR, reinterpret_cast<host::WPARAM>(leafWindow),
                          host::HTCLIENT | (host::LPARAM{host::WM_MOUSEMOVE} << 16));
        return host::getCursor();
    };
    const host::POINT inLeaf = screenPoint(leafWindow, px(5), px(5));
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        leaf->setHideCursorOnTouch(hide);
        host::setCursor(shownBefore);
        display.touchFrame({{1, inLeaf, host::cHeadlessDisplay::TouchPhase::Down}});
        display.touchFrame({{1, inLeaf, host::cHeadlessDisplay::TouchPhase::Up}});
        display.runUntilIdle();
        EXPECT_EQ(host::getCursor(), hide ? 0u : shownBefore);
        EXPECT_EQ(cursorOverLeaf(), hide ? 0u : host::IDC_ARROW);
        // A mouse button makes the mouse the latest input again.
        display.click(host::VK_LBUTTON, inLeaf);
        display.runUntilIdle();
        EXPECT_EQ(cursorOverLeaf(), host::IDC_ARROW);
    }
    host::unregisterTouchWindow(leafWindow);
}

// A peer whose window is a standard check box: the parent's notifications
// of it come back to this peer, and what it leaves goes to the button.
class cButtonControlPeer : public cWIN32Component {
public:
    using cWIN32Component::cWIN32Component;
    std::vector<std::string> log;

protected:
    sWindowClass getWindowClass() const override { return {host::WC_BUTTON, true}; }
    unsigned getWindowStyle() const override { return host::WS_CHILD | host::BS_AUTOCHECKBOX; }
    bool handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM, host::LRESULT& result) override {
        if (message == host::WM_COMMAND && host::hiWord(wParam) == host::BN_CLICKED) {
            log.push_back("clicked");
            result = 0;
            return true;
        }
        if (message == host::WM_CTLCOLORSTATIC) log.push_back("colour");
        return false;
    }
};

class cButtonControl : public cTestComponent {
public:
    cButtonControl() : cTestComponent("button") {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cButtonControlPeer>(shared_from_this());
    }
};

TEST_F(cWIN32ComponentOnceTest, AStandardControlPeerGetsItsNotificationsAndLeavesTheRestToTheControl) {
    auto button = std::make_shared<cButtonControl>();
    std::vector<int> mouseActions;
    button->mouseEvent.addListener(1, [&mouseActions](const cMouseEvent& event) {
        if (event.action() != MouseEventAction::Moved) mouseActions.push_back(static_cast<int>(event.action()));
    });
    leaf->setVisible(false);
    panel->insertComponent(button, 1);
    button->setBounds({1, 1, 20, 18});
    display.runUntilIdle();
    // A tool tip subclasses the control after its peer did.
    button->setToolTipText(cString("Tip"));
    const host::HWND window = button->getNativeHandle();
    ASSERT_NE(window, nullptr);
    auto& peer = dynamic_cast<cButtonControlPeer&>(*button->getPeer());

    // A click reaches the component's listeners and still checks the box,
    // whose notification comes back to its own peer, not the panel's.
    display.click(host::VK_LBUTTON, screenPoint(window, 5, 5));
    display.runUntilIdle();
    EXPECT_EQ(std::count(peer.log.begin(), peer.log.end(), "clicked"), 1);
    EXPECT_EQ(host::sendMessage(window, host::BM_GETCHECK, 0, 0), static_cast<host::LRESULT>(host::BST_CHECKED));
    EXPECT_NE(std::find(mouseActions.begin(), mouseActions.end(), 7), mouseActions.end());
    // The control paints itself: asked for its colour, not erased by the peer.
    EXPECT_NE(std::find(peer.log.begin(), peer.log.end(), "colour"), peer.log.end());

    // Going away destroys the control through its own procedure.
    button->setDisplayable(false);
    display.runUntilIdle();
    EXPECT_FALSE(host::isWindow(window));
}

// A peer that records the placement flags its window is given.
class cPlacementPeer : public cWIN32Component {
public:
    using cWIN32Component::cWIN32Component;
    using cWIN32Component::enterDpiChange;
    using cWIN32Component::leaveDpiChange;
    std::vector<host::UINT> placements;

protected:
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override {
        if (message == host::WM_WINDOWPOSCHANGING)
            placements.push_back(reinterpret_cast<const host::WINDOWPOS*>(lParam)->flags &
                                 (host::SWP_NOSIZE | host::SWP_NOMOVE));
        return cWIN32Component::handleMessage(message, wParam, lParam, result);
    }
};

class cPlacedComponent : public cTestComponent {
public:
    cPlacedComponent() : cTestComponent("placed") {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cPlacementPeer>(shared_from_this());
    }
};

TEST_P(cWIN32ComponentTest, AWindowIsMovedOrSizedOnlyAsItsBoundsChanged) {
    auto placed = std::make_shared<cPlacedComponent>();
    leaf->setVisible(false);
    panel->insertComponent(placed, 1);
    placed->setBounds({1, 1, 10, 8});
    display.runUntilIdle();
    const host::HWND window = placed->getNativeHandle();
    ASSERT_NE(window, nullptr);
    auto& peer = dynamic_cast<cPlacementPeer&>(*placed->getPeer());

    struct sStep {
        Rectangle<int> bounds;
        host::UINT flags;
    };
    const sStep steps[] = {
        {{4, 3, 10, 8}, host::SWP_NOSIZE},
        {{4, 3, 12, 9}, host::SWP_NOMOVE},
        {{2, 5, 6, 7}, 0},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.flags);
        peer.placements.clear();
        placed->setBounds(step.bounds);
        EXPECT_EQ(peer.placements, std::vector<host::UINT>{step.flags});
        const Rectangle<int>& b = step.bounds;
        EXPECT_EQ(text(rectInParent(window)), text({px(b.x), px(b.y), px(b.x) + px(b.width), px(b.y) + px(b.height)}));
    }
    // Unchanged logical bounds place nothing, but during a DPI change every
    // window gets its full rectangle, except one being rescaled: also after
    // another window's change nested in its own has ended.
    peer.placements.clear();
    placed->setBounds({2, 5, 6, 7});
    EXPECT_TRUE(peer.placements.empty());
    setDpiChangeInProgress(true);
    placed->setBounds({2, 5, 6, 7});
    EXPECT_EQ(peer.placements, std::vector<host::UINT>{0});
    setDpiChangeInProgress(false);
    EXPECT_TRUE(cPlacementPeer::enterDpiChange(window));
    EXPECT_FALSE(cPlacementPeer::enterDpiChange(window));
    EXPECT_TRUE(cPlacementPeer::enterDpiChange(top));
    cPlacementPeer::leaveDpiChange(top);
    EXPECT_TRUE(dpiChangeInProgress());
    placed->setBounds({2, 5, 6, 7});
    EXPECT_EQ(peer.placements.size(), 1u);
    cPlacementPeer::leaveDpiChange(window);
    EXPECT_FALSE(dpiChangeInProgress());
}

// A pane whose window its ancestors' background painting must leave alone.
class cExcludedPeer : public cWIN32Component {
public:
    using cWIN32Component::cWIN32Component;
    bool excludesFromParentPaint() const override { return true; }
};

class cExcludedPane : public cTestComponent {
public:
    cExcludedPane() : cTestComponent("pane") {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cExcludedPeer>(shared_from_this());
    }
};

TEST_P(cWIN32ComponentTest, AnExcludedPaneIsCutOutOfItsAncestorsClipInThePaintersPixels) {
    auto pane = std::make_shared<cExcludedPane>();
    panel->removeComponent(leaf);
    panel->insertComponent(pane, 0);
    display.runUntilIdle();
    const host::HWND rootWindow = root->getNativeHandle();
    // The pane lies at the panel's (1, 1, 22, 20), each window placed in
    // its parent's pixels, and the panel at the root's (2, 3).
    const host::RECT paneRect{px(2) + px(1), px(3) + px(1), px(2) + px(1 + 22), px(3) + px(1 + 20)};
    // The root paints; where its clip is the pane and one more column, the
    // panel on the way leaves only that column.
    const auto clipAfterExcluding = [&] {
        const host::HDC dc = host::getDC(rootWindow);
        const host::HRGN clip =
            host::createRectRgn(paneRect.left, paneRect.top, paneRect.right + 1, paneRect.bottom);
        host::selectClipRgn(dc, clip);
        host::deleteObject(clip);
        peerOf(*panel).excludeFromClip(dc, peerOf(*root));
        host::RECT box{};
        const int kind = host::getClipBox(dc, box);
        host::releaseDC(rootWindow, dc);
        return std::pair{kind, text(box)};
    };
    EXPECT_EQ(clipAfterExcluding(),
              std::pair(host::SIMPLEREGION, text({paneRect.right, paneRect.top, paneRect.right + 1, paneRect.bottom})));

    pane->setVisible(false);
    display.runUntilIdle();
    EXPECT_EQ(clipAfterExcluding().second, text({paneRect.left, paneRect.top, paneRect.right + 1, paneRect.bottom}))
        << "a hidden pane is left in";
}

// Peers that write the WM_SHOWWINDOW messages of their windows to one log.
template <class tPeer>
class cShowRecordingPeer : public tPeer {
public:
    cShowRecordingPeer(auto component, std::vector<std::string>& log) : tPeer(component), mLog(log) {}

protected:
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override {
        if (message == host::WM_SHOWWINDOW) {
            auto* named = dynamic_cast<zemUITest::cTestNamed*>(this->getComponent().get());
            mLog.push_back(named->testName + (wParam ? " shown" : " hidden"));
        }
        return tPeer::handleMessage(message, wParam, lParam, result);
    }

private:
    std::vector<std::string>& mLog;
};

class cShownBox : public cTestContainer {
public:
    cShownBox(std::vector<std::string>& log) : cTestContainer("box"), mLog(log) {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cShowRecordingPeer<cWIN32Container>>(
            std::static_pointer_cast<cContainer>(shared_from_this()), mLog);
    }

private:
    std::vector<std::string>& mLog;
};

class cShownItem : public cTestComponent {
public:
    cShownItem(std::vector<std::string>& log) : cTestComponent("item"), mLog(log) {}
    std::shared_ptr<cNativeComponent> createPeer() override {
        return std::make_shared<cShowRecordingPeer<cWIN32Component>>(shared_from_this(), mLog);
    }

private:
    std::vector<std::string>& mLog;
};

TEST_F(cWIN32ComponentOnceTest, AContainerShowsItsChildrenFirstAndHidesItselfFirst) {
    std::vector<std::string> log;
    auto box = std::make_shared<cShownBox>(log);
    auto item = std::make_shared<cShownItem>(log);
    leaf->setVisible(false);
    box->insertComponent(item, 0);
    panel->insertComponent(box, 1);
    box->setBounds({1, 1, 20, 18});
    item->setBounds({1, 1, 10, 10});
    display.runUntilIdle();
    ASSERT_NE(item->getNativeHandle(), nullptr);

    log.clear();
    box->setVisible(false);
    EXPECT_EQ(log, (std::vector<std::string>{"box hidden", "item hidden"}));
    // A visible child of a hidden container is not showing.
    EXPECT_FALSE(peerOf(*item).isShowing());
    log.clear();
    box->setVisible(true);
    EXPECT_EQ(log, (std::vector<std::string>{"item shown", "box shown"}));
    EXPECT_TRUE(host::isWindowVisible(item->getNativeHandle()));

    // The child's own flag still rules it.
    log.clear();
    item->setVisible(false);
    box->setVisible(false);
    box->setVisible(true);
    EXPECT_EQ(log, (std::vector<std::string>{"item hidden", "box hidden", "box shown"}));
    EXPECT_FALSE(host::isWindowVisible(item->getNativeHandle()));
}

TEST_F(cWIN32ComponentOnceTest, ANewControlGoesOverItsSiblingsAndANewContainerBelowThem) {
    // Made in the children's order: the leaf, then the box, then the item.
    std::vector<std::string> log;
    auto box = std::make_shared<cShownBox>(log);
    auto item = std::make_shared<cShownItem>(log);
    root->setDisplayable(false);
    panel->insertComponent(box, 1);
    panel->insertComponent(item, 2);
    root->setDisplayable(true);
    display.runUntilIdle();

    std::vector<host::HWND> order;
    for (host::HWND at = host::getWindow(panel->getNativeHandle(), host::GW_CHILD); at;
         at = host::getWindow(at, host::GW_HWNDNEXT))
        order.push_back(at);
    EXPECT_EQ(order, (std::vector<host::HWND>{item->getNativeHandle(), leaf->getNativeHandle(), box->getNativeHandle()}));
}

INSTANTIATE_TEST_SUITE_P(Dpi, cWIN32ComponentTest, testing::Values(96u, 144u, 192u));

}  // namespace
