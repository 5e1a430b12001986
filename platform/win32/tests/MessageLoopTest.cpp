/*
 * Checks how the windowed application handles messages: accelerators, the first look that
 * registered windows get at keys, nested and top-level loops, failures that end a loop, and a quit
 * that waits for open browsers. The fixture's two windows append key and command messages to one
 * shared record, so a test feeds input and then compares what arrived where. Some tests hand a
 * message straight to the application, others queue input or a quit and let a loop take it out.
 * Tests that change process-wide state, such as the process flags, the installed runtime or the
 * message clock, put it back themselves, because the fixture does not.
 */
#include "platform/win32/cNativeUIApplication.h"

#include "platform/win32/OpenBrowsers.h"
#include "platform/win32/ProcessState.h"
#include "platform/win32/cBrowserRuntime.h"
#include "platform/win32/input/cConcreteWIN32WindowHandleAccessor.h"
#include "platform/win32/menus/cWIN32AcceleratorTable.h"
#include "platform/win32/menus/cWIN32COMRegistry.h"

#include "ui/cNativeHandleAccessor.h"
#include "ui/input/VirtualKeyCode.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/cOverlayControlWindowsTheme.h"

#include "system/cTimer.h"

#include "testing/MainLoopTestSupport.h"

#include "host/time/clock.h"
#include "host/window/accelerators.h"
#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include "HostWindowFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using namespace std::chrono_literals;
using zemCore::cString;

constexpr std::uint16_t kPrintCommand = 42;
// The id behind the plain 'a' entry. No expected list holds it, so a character that was turned
// into a command would fail the comparison.
constexpr std::uint16_t kCharacterCommand = 43;

// One message as a window procedure received it. The lParam is left out, so comparisons cover the
// window, the message and the wParam only.
struct sSeen {
    host::HWND window;
    host::UINT message;
    host::WPARAM wParam;
    friend bool operator==(const sSeen&, const sSeen&) = default;
};

// A top-level with a child on the headless display, each recording what
// reaches its procedure; the windowed application handles the messages as
// its loop would.
class cMessageLoopTest : public testing::Test {
protected:
    void SetUp() override {
        // The top-level comes first because making it registers the class that the child is then
        // made of.
        top = zemUITest::makeHostTopLevel(u"cMessageLoopTest", 0, 0, 200, 100);
        child = host::createWindowEx(0, u"cMessageLoopTest", u"", host::WS_CHILD | host::WS_VISIBLE, 10, 10, 50, 20,
                                     top, 0, nullptr);
        ASSERT_NE(child, nullptr);
        // Both procedures write to the same record, which keeps the order of arrival across the
        // two windows.
        for (const host::HWND window : {top, child})
            host::setWindowProc(window, [this](host::HWND hwnd, host::UINT message, host::WPARAM wParam,
                                               host::LPARAM lParam) {
                // The range runs from WM_KEYDOWN up to 0x0109 and so takes in key-ups and
                // characters (WM_CHAR is 0x0102). Mouse, paint and other traffic stays out of the
                // record and cannot disturb the exact comparisons.
                if (message == host::WM_COMMAND || (message >= host::WM_KEYDOWN && message <= 0x0109))
                    seen.push_back({hwnd, message, wParam});
                return host::defWindowProc(hwnd, message, wParam, lParam);
            });
    }
    // Runs before the fixture's members are destroyed, so the display and the application are
    // still there when the window goes.
    void TearDown() override {
        host::destroyWindow(top);
        forgetSystemThemes();
    }

    // Skips the message queue, so a test can feed a single message and look at the record right
    // after.
    void handle(const host::MSG& message) { application.handleMessage(message); }
    // Accelerators with FCONTROL depend on the state of the Ctrl key, which a key message does not
    // carry, so the key is really pressed on the display. Its own messages are run off and the
    // record emptied, so the caller starts from nothing.
    void holdControl(bool down) {
        down ? display.keyDown(host::VK_CONTROL) : display.keyUp(host::VK_CONTROL);
        display.runUntilIdle();
        seen.clear();
    }

    // Declared ahead of the application, so it is made before it and destroyed after it.
    host::cHeadlessDisplay display;
    cNativeUIApplication application{std::vector<cString>{}};
    host::HWND top = nullptr;
    host::HWND child = nullptr;
    std::vector<sSeen> seen;
};

// The root owner's menu keeps the table; a child's key is its command, and
// characters never reach a table.
TEST_F(cMessageLoopTest, KeysOfAChildBecomeCommandsOfTheTableInTheRootsMenu) {
    // The first entry matches a virtual key with Ctrl down, the second a character code. The
    // second is there as bait: the WM_CHAR 'a' below would match it if characters were offered to
    // the table.
    const host::ACCEL entries[] = {{host::FCONTROL | host::FVIRTKEY, 'P', kPrintCommand}, {0, 'a', kCharacterCommand}};
    const host::HACCEL table = host::createAcceleratorTable(entries);
    const host::HMENU menu = host::createMenu();
    host::MENUINFO info;
    // The application finds the table through the menu's data field, so the handle is stored there
    // as an integer. The mask limits the call to that field.
    info.fMask = host::MIM_MENUDATA;
    info.dwMenuData = reinterpret_cast<std::uintptr_t>(table);
    ASSERT_TRUE(host::setMenuInfo(menu, info));
    ASSERT_TRUE(host::setMenu(top, menu));
    holdControl(true);

    handle({child, host::WM_KEYDOWN, 'P', 0});
    handle({child, host::WM_CHAR, 'a', 0});
    handle({child, host::WM_KEYDOWN, 'Q', 0});
    // The high word 1 marks a command that came from an accelerator, so Ctrl+P is expected as
    // 0x10000 + 42 = 0x1002A. It goes to the top-level although the key was the child's; 'Q' has
    // no entry and stays with the child.
    EXPECT_EQ(seen, (std::vector<sSeen>{{top, host::WM_COMMAND, (host::WPARAM{1} << 16) | kPrintCommand},
                                        {child, host::WM_CHAR, 'a'},
                                        {child, host::WM_KEYDOWN, 'Q'}}));

    // A menu without a table translates nothing, not even with the
    // application's table.
    auto& applicationTable = cWIN32AcceleratorTable::instance();
    // This table is a shared instance, so the entry uses an id the table hands out and is removed
    // again at the end.
    const std::uint16_t id = applicationTable.nextCommandId();
    constexpr KeyType kKey = 133;
    applicationTable.addAccelerator(nullptr, id, kKey, false);
    // The table is given the toolkit's key code, while a key message carries a virtual key, hence
    // the conversion.
    const auto key = static_cast<host::WPARAM>(getVirtualKeyCode(kKey));
    // The top-level keeps its menu, but the menu now names no table. This separates "menu without
    // a table" from "no menu" further down, where the same key does become a command.
    info.dwMenuData = 0;
    ASSERT_TRUE(host::setMenuInfo(menu, info));
    seen.clear();
    handle({child, host::WM_KEYDOWN, key, 0});
    EXPECT_EQ(seen, (std::vector<sSeen>{{child, host::WM_KEYDOWN, key}}));

    // Without a menu the application's table serves.
    ASSERT_TRUE(host::setMenu(top, nullptr));
    seen.clear();
    handle({child, host::WM_KEYDOWN, key, 0});
    EXPECT_EQ(seen, (std::vector<sSeen>{{top, host::WM_COMMAND, (host::WPARAM{1} << 16) | id}}));

    applicationTable.removeAccelerator(id);
    holdControl(false);
    host::destroyMenu(menu);
    host::destroyAcceleratorTable(table);
}

// A modal window's keys stay its own: while its owner is disabled the
// owner's table does not take them (Ctrl+A selects in the file chooser's
// field instead of becoming the owner's Select All).
TEST_F(cMessageLoopTest, KeysOfAWindowWhoseOwnerIsDisabledAreNotTheOwnersCommands) {
    const host::ACCEL entries[] = {{host::FCONTROL | host::FVIRTKEY, 'A', kPrintCommand}};
    const host::HACCEL table = host::createAcceleratorTable(entries);
    const host::HMENU menu = host::createMenu();
    host::MENUINFO info;
    info.fMask = host::MIM_MENUDATA;
    info.dwMenuData = reinterpret_cast<std::uintptr_t>(table);
    ASSERT_TRUE(host::setMenuInfo(menu, info));
    ASSERT_TRUE(host::setMenu(top, menu));
    // Without WS_CHILD the window passed as parent becomes the owner, so this popup is not a child
    // of the top-level but is still tied to it.
    const host::HWND owned = host::createWindowEx(0, u"cMessageLoopTest", u"", host::WS_POPUP | host::WS_VISIBLE, 20, 20,
                                                  80, 40, top, 0, nullptr);
    ASSERT_NE(owned, nullptr);
    // The fixture gave procedures to its own two windows only, so the popup needs one that writes
    // to the same record.
    host::setWindowProc(owned, [this](host::HWND hwnd, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
        if (message == host::WM_COMMAND || (message >= host::WM_KEYDOWN && message <= 0x0109))
            seen.push_back({hwnd, message, wParam});
        return host::defWindowProc(hwnd, message, wParam, lParam);
    });
    holdControl(true);

    handle({owned, host::WM_KEYDOWN, 'A', 0});
    EXPECT_EQ(seen, (std::vector<sSeen>{{top, host::WM_COMMAND, (host::WPARAM{1} << 16) | kPrintCommand}}))
        << "an owned popup of an enabled owner shares its table";
    seen.clear();
    // Disabling the owner is what a modal dialog does to it. Nothing else changes between the two
    // key-downs, so the different outcome rests on this state alone.
    host::enableWindow(top, false);
    handle({owned, host::WM_KEYDOWN, 'A', 0});
    EXPECT_EQ(seen, (std::vector<sSeen>{{owned, host::WM_KEYDOWN, 'A'}})) << "the modal window keeps its key";

    host::enableWindow(top, true);
    holdControl(false);
    host::destroyWindow(owned);
    host::destroyMenu(menu);
    host::destroyAcceleratorTable(table);
}

// Pressed on the display and run through the loop: a key an accelerator
// takes types nothing (Ctrl+P's 16 never reaches the window), another key
// types its characters.
TEST_F(cMessageLoopTest, AKeyTheAcceleratorTookTypesNoCharacters) {
    const host::ACCEL entries[] = {{host::FCONTROL | host::FVIRTKEY, 'P', kPrintCommand}};
    const host::HACCEL table = host::createAcceleratorTable(entries);
    const host::HMENU menu = host::createMenu();
    host::MENUINFO info;
    info.fMask = host::MIM_MENUDATA;
    info.dwMenuData = reinterpret_cast<std::uintptr_t>(table);
    ASSERT_TRUE(host::setMenuInfo(menu, info));
    ASSERT_TRUE(host::setMenu(top, menu));
    // Keys pressed on the display arrive at the window with the focus, so this has to come before
    // the first key.
    host::setFocus(child);
    // Empties the queue through the application. Messages posted while one is being handled are
    // picked up in the same run.
    const auto pump = [this] {
        host::MSG message;
        while (host::peekMessage(message, host::PM_REMOVE)) handle(message);
    };
    display.keyDown(host::VK_CONTROL);
    pump();
    // Drops what pressing Ctrl left behind, so the record starts with the P key.
    seen.clear();
    // The second argument is the text the key would type: with Ctrl held, P, the 16th letter,
    // gives the control character 0x10.
    display.keyDown('P', u"\x10");
    pump();
    // The accelerator takes the key-down only. The releases of P and of Ctrl still reach the child
    // and are part of the expected record.
    display.keyUp('P');
    display.keyUp(host::VK_CONTROL);
    pump();
    // Ctrl is up by now and Q has no entry, so both the key-down and its character arrive, in that
    // order.
    display.keyDown('Q', u"q");
    pump();
    EXPECT_EQ(seen, (std::vector<sSeen>{{top, host::WM_COMMAND, (host::WPARAM{1} << 16) | kPrintCommand},
                                        {child, host::WM_KEYUP, 'P'},
                                        {child, host::WM_KEYUP, host::VK_CONTROL},
                                        {child, host::WM_KEYDOWN, 'Q'},
                                        {child, host::WM_CHAR, 'q'}}));
    host::destroyMenu(menu);
    host::destroyAcceleratorTable(table);
}


// A registered window sees the key messages of its descendants first, and
// one that answers non-zero takes them; an expired registration is skipped.
TEST_F(cMessageLoopTest, RegisteredWindowsGetTheFirstRefusalOfKeyMessages) {
    auto expired = std::make_shared<cConcreteWIN32WindowHandleAccessor>(child);
    const auto registered = std::make_shared<cConcreteWIN32WindowHandleAccessor>(top);
    const auto registry = cWIN32COMRegistry::instance();
    registry->registerWindow(expired);
    registry->registerWindow(registered);
    // The registration stays while the accessor behind it goes, which leaves the registry an entry
    // it has to pass over.
    expired.reset();
    bool takes = true;
    // Replaces the fixture's procedure on the top-level and records without a filter, so that a
    // mouse message offered to it would show up too.
    host::setWindowProc(top, [&](host::HWND hwnd, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
        seen.push_back({hwnd, message, wParam});
        return host::LRESULT{takes ? 1 : 0};
    });

    handle({child, host::WM_KEYDOWN, 'K', 0});
    // The child does not record mouse moves, but the top-level now would. The record staying at
    // one entry shows that the move was not offered to the registered window.
    handle({child, host::WM_MOUSEMOVE, 0, 0});
    EXPECT_EQ(seen, (std::vector<sSeen>{{top, host::WM_KEYDOWN, 'K'}}));

    takes = false;
    seen.clear();
    handle({child, host::WM_CHAR, 'k', 0});
    // An assertion that stops the test, because the next lines index the record.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (sSeen{top, host::WM_CHAR, 'k'}));
    EXPECT_EQ(seen[1], (sSeen{child, host::WM_CHAR, 'k'}));
    // Gone while the procedure's answer still lives.
    host::destroyWindow(top);
}

// A worker record nobody listens to ends the loop: logged, answered 2, and
// shown only with "-display-exception-dialogs".
TEST_F(cMessageLoopTest, AFailureEndsTheLoopLoggedAndShownWhenAsked) {
    std::vector<std::shared_ptr<cOptionPaneOptions>> shown;
    // Keeps the options and answers at once, so no dialog waits for a user.
    installTaskDialog([&](std::shared_ptr<cOptionPaneOptions> options) {
        shown.push_back(options);
        return UserOption{1};
    });
    // The quiet round has to come first: both rounds share the list of shown dialogs, which holds
    // 0 after the first and 1 after the second. In the other order the quiet round would find the
    // dialog of the one before.
    for (const bool dialogs : {false, true}) {
        SCOPED_TRACE(dialogs);
        processState().displayExceptionDialogs = dialogs;
        // A new log for each round, so that one entry is expected both times.
        lumivorTesting::cScopedEventLog log;
        // Queued before the loop starts. No quit is posted, so it is this record that ends the
        // run.
        lumivorTesting::testApplication().postWorkerRecord(zemCore::CompletionEvent{}, 0,
                                                           zemCore::cExceptionBase(cString("The volume is gone.")));
        EXPECT_EQ(application.run(), 2);
        const auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, host::EventLogLevel::Error);
        EXPECT_EQ(entries[0].text, "The volume is gone.");
        ASSERT_EQ(shown.size(), dialogs ? 1u : 0u);
    }
    EXPECT_EQ(shown[0]->getMessage(), cString("The volume is gone."));
    EXPECT_EQ(shown[0]->getTitle(), cString("Lumivor Tests"));
    EXPECT_EQ(shown[0]->getOptionSet(), 4);
    EXPECT_EQ(shown[0]->getMessageType(), 1);
    // The last round left the flag on, and the hook refers to a local list, so both are reset
    // before the test returns.
    processState().displayExceptionDialogs = false;
    installTaskDialog(nullptr);
}

// The message announces worker records while none is queued. If that counted as a failure, the run
// would answer 2; the 1 comes from the quit posted behind it.
TEST_F(cMessageLoopTest, AnEmptyWorkerQueueLeavesTheLoopRunning) {
    host::postThreadMessage(host::currentThreadId(), zemCore::workerRecordsMessage, 0, 0);
    host::postQuitMessage(0);
    EXPECT_EQ(application.run(), 1);
}

// Counts shutdowns and otherwise only gives fixed answers. The -1 says that this process is not
// one of the browser's sub-processes.
class cCountingRuntime final : public cBrowserRuntime {
public:
    std::int32_t executeProcess(const std::vector<cString>&, std::shared_ptr<cBrowserApplication>) override {
        return -1;
    }
    bool initialize(const std::vector<cString>&, const sBrowserSettings&, std::shared_ptr<cBrowserApplication>) override {
        return true;
    }
    void shutdown() override { ++shutdowns; }

    int shutdowns = 0;
};

// A modal frame's nested loop leaves the runtime alone; the end of the
// top-level loop shuts it down, once.
TEST_F(cMessageLoopTest, OnlyTheTopLevelLoopShutsTheBrowserDown) {
    const auto runtime = std::make_shared<cCountingRuntime>();
    installBrowserRuntime(runtime);
    // Set by hand, as no process entry ran here to initialize the runtime.
    processState().browserInitialized = true;
    host::postQuitMessage(3);
    // The nested loop hands back the quit's code as it is, here 3, whereas the top-level run turns
    // code 0 into 1.
    EXPECT_EQ(application.runMessageLoop(false), 3);
    EXPECT_EQ(runtime->shutdowns, 0);
    host::postQuitMessage(0);
    EXPECT_EQ(application.run(), 1);
    EXPECT_EQ(runtime->shutdowns, 1);
    EXPECT_TRUE(processState().browserShutDown);
    // A further run with the shutdown already noted: the count has to stay at 1.
    host::postQuitMessage(0);
    EXPECT_EQ(application.run(), 1);
    EXPECT_EQ(runtime->shutdowns, 1);
    processState().browserInitialized = false;
    processState().browserShutDown = false;
    installBrowserRuntime(nullptr);
}

// Notes the force flag of each request and does nothing else. It stays open until the test
// unregisters it, so the test decides when a browser is gone.
class cRecordingBrowser final : public cBrowserHandler {
public:
    void close(bool force) override { closes.push_back(force); }
    std::vector<bool> closes;
};

// The quit waits for the browser; 100 ms after it closed (on the message
// clock) the quit comes, with the code of the exit status (the test
// application's 0 gives -1).
TEST_F(cMessageLoopTest, TheQuitFollowsTheLastBrowser100MsAfterItClosed) {
    // Time on this clock passes only through advance(), so the 100 ms can be checked to the
    // millisecond without sleeping.
    const auto clock = std::make_shared<host::cManualClock>();
    host::setMessageClock(clock);
    zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
    // With no browser open there is nothing to wait for, and the answer is false. With two open,
    // further down, it is true and a quit is pending.
    EXPECT_FALSE(closeOpenBrowsers());
    const auto first = std::make_shared<cRecordingBrowser>();
    const auto second = std::make_shared<cRecordingBrowser>();
    registerOpenBrowser(first);
    registerOpenBrowser(second);
    EXPECT_TRUE(hasOpenBrowsers());
    EXPECT_TRUE(browsersOpen());

    EXPECT_TRUE(closeOpenBrowsers());
    EXPECT_EQ(first->closes, std::vector<bool>{false});
    EXPECT_EQ(second->closes, std::vector<bool>{false});
    EXPECT_TRUE(isQuitPending());

    std::vector<host::WPARAM> quits;
    // Puts WM_QUIT aside so that its arrival and its code can both be checked; the other messages
    // are handled as in the loop.
    const auto drain = [&] {
        host::MSG message;
        while (host::peekMessage(message, host::PM_REMOVE)) {
            if (message.message == host::WM_QUIT)
                quits.push_back(message.wParam);
            else
                handle(message);
        }
    };
    // One of two browsers closing starts no countdown: even after 500 ms, five times the delay,
    // there is no quit.
    unregisterOpenBrowser(first);
    clock->advance(500ms);
    drain();
    EXPECT_TRUE(quits.empty());

    // The delay counts from here, when the last browser goes: nothing at 99 ms, the quit at 99 + 1
    // = 100.
    unregisterOpenBrowser(second);
    EXPECT_FALSE(hasOpenBrowsers());
    clock->advance(99ms);
    drain();
    EXPECT_TRUE(quits.empty());
    clock->advance(1ms);
    drain();
    EXPECT_EQ(quits, std::vector<host::WPARAM>{static_cast<host::WPARAM>(-1)});

    zemUtilities::cTimer::setUIApplicationCheck(nullptr);
    host::setMessageClock(nullptr);
}

}  // namespace
