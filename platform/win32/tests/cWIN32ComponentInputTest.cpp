#include "platform/win32/tests/cWIN32ComponentFixture.h"

namespace cWIN32ComponentTesting {
namespace {

TEST_F(cWIN32ComponentOnceTest, FocusReachesTheTopLevelThroughSetFocus) {
    leaf->requestFocus();
    EXPECT_EQ(host::getFocus(), leaf->getNativeHandle());
    EXPECT_EQ(root->focusOwner, leaf);

    // Focus given natively, not asked for by the component, is recorded too.
    host::setFocus(panel->getNativeHandle());
    EXPECT_EQ(root->focusOwner, panel);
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

    // A drag that leaves the window keeps the capture, which brings the
    // moves back and the release, and the release still ends the drag and
    // frees the capture: else every later click went to this window.
    recorder.log.clear();
    host::sendMessage(window, host::WM_LBUTTONDOWN, host::MK_LBUTTON, at(10, 10));
    host::sendMessage(window, host::WM_MOUSEMOVE, host::MK_LBUTTON, at(10, 20));
    host::sendMessage(window, host::WM_MOUSELEAVE, 0, 0);
    host::sendMessage(window, host::WM_MOUSEMOVE, host::MK_LBUTTON, at(10, 30));
    host::sendMessage(window, host::WM_LBUTTONUP, 0, at(10, 30));
    EXPECT_EQ(host::getCapture(), nullptr);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"7 b0 " + logicalAt(10, 10) + " m0",
                                                      "3 b0 " + logicalAt(10, 20) + " m0", "5 b3 0,0 m0",
                                                      "3 b0 " + logicalAt(10, 30) + " m0",
                                                      "9 b0 " + logicalAt(10, 30) + " m0"}));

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

}  // namespace
}  // namespace cWIN32ComponentTesting
