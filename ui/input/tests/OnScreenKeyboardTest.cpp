/*
 * Drives the on-screen keyboard functions against a fake that writes down the calls it gets, then
 * compares that record with the expected one. A toggle is recorded when it is asked for, and
 * scope.deliver() lets its outcome arrive, so a test decides how long a toggle stays in flight.
 * takeRecord() empties the record it returns, so an expectation covers what happened since the
 * last take. The device test at the end works on the input device list instead and swaps it for
 * files of its own.
 */
#include "ui/input/OnScreenKeyboard.h"

#include "ui/testing/FakeOnScreenKeyboard.h"

#include "core/WindowsVersion.h"
#include "core/cExceptionBase.h"

#include "host/system/devices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Record = std::vector<std::string>;

class cOnScreenKeyboardTest : public testing::Test {
protected:
    zemUITest::cFakeOnScreenKeyboardScope scope;
    host::cFakeOnScreenKeyboard& keyboard = *scope.keyboard;
};

TEST_F(cOnScreenKeyboardTest, AHideAskedWhileTheKeyboardComesUpTogglesItOffWhenItHasAppeared) {
    // Building the scope has already advised the pane; taking that line here leaves the record
    // empty for the steps below.
    EXPECT_EQ(keyboard.takeRecord(), Record{"advise"});
    zemUI::showOnScreenKeyboard();
    zemUI::hideOnScreenKeyboard();
    EXPECT_EQ(keyboard.takeRecord(), Record{"toggle shown"}) << "the hide waits for the toggle in flight";
    // One delivery carries both turns: the pane reports showing, the hide that was kept back then
    // sends its toggle, and hiding follows.
    scope.deliver();
    EXPECT_EQ(keyboard.takeRecord(), (Record{"showing", "toggle hidden", "hiding"}));
    EXPECT_FALSE(zemUI::isOnScreenKeyboardShown());

    // And the other way round: a show asked while it goes.
    zemUI::showOnScreenKeyboard();
    scope.deliver();
    zemUI::hideOnScreenKeyboard();
    zemUI::showOnScreenKeyboard();
    scope.deliver();
    EXPECT_EQ(keyboard.takeRecord(), (Record{"toggle shown", "showing", "toggle hidden", "hiding", "toggle shown", "showing"}));
    EXPECT_TRUE(zemUI::isOnScreenKeyboardShown());
}

TEST_F(cOnScreenKeyboardTest, ShowingAShownKeyboardOrHidingAHiddenOneDoesNothing) {
    (void)keyboard.takeRecord();
    zemUI::hideOnScreenKeyboard();
    EXPECT_TRUE(keyboard.takeRecord().empty());
    zemUI::showOnScreenKeyboard();
    scope.deliver();
    (void)keyboard.takeRecord();
    zemUI::showOnScreenKeyboard();
    scope.deliver();
    EXPECT_TRUE(keyboard.takeRecord().empty());
}

TEST_F(cOnScreenKeyboardTest, AnUnregisteredInvocationStartsTheKeyboardProgramAndIsMadeOnceMore) {
    (void)keyboard.takeRecord();
    // From here an invocation fails until the program has been started, so the start is recorded
    // ahead of the single toggle that gets through.
    keyboard.requireProgramStart();
    zemUI::showOnScreenKeyboard();
    EXPECT_EQ(keyboard.takeRecord(),
              (Record{"start c:\\Program Files\\Common Files\\microsoft shared\\ink\\tabtip.exe", "toggle shown"}));
}

TEST_F(cOnScreenKeyboardTest, ShuttingDownLetsThePaneGoAndANewInitialisationAdvisesAgain) {
    (void)keyboard.takeRecord();
    zemUI::shutdownOnScreenKeyboard();
    EXPECT_EQ(keyboard.takeRecord(), Record{"unadvise"});
    EXPECT_FALSE(zemUI::isOnScreenKeyboardShown());

    // Returns a null handle, as before a window is made. Initialising with it must throw before
    // anything is advised, which the empty record at the end confirms.
    class cNoWindowYet : public zemUI::cNativeHandleAccessor {
    public:
        host::HWND getNativeHandle() const override { return nullptr; }
    } noWindow;
    try {
        zemUI::initializeOnScreenKeyboard(noWindow);
        ADD_FAILURE() << "no window, no pane";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, zemCore::cString("Initializing OSK Keyboard support before window has been created."));
    }
    EXPECT_TRUE(keyboard.takeRecord().empty());
}

TEST(cOnScreenKeyboardSystemTest, BeforeWindows8AndOnThisDesktopNothingIsShownOrWaitedFor) {
    // The version is set before the scope is built, because building it is what advises the pane;
    // with version code 9 even that line is missing from the record.
    zemCore::setWindowsVersion(9);
    {
        zemUITest::cFakeOnScreenKeyboardScope scope;
        zemUI::showOnScreenKeyboard();
        zemUI::hideOnScreenKeyboard();
        EXPECT_TRUE(scope.keyboard->takeRecord().empty()) << "version code 9 calls nothing";
    }
    zemCore::setWindowsVersion(0);

    // This desktop's system: no pane, no invocation.
    class cAnyWindow : public zemUI::cNativeHandleAccessor {
    public:
        host::HWND getNativeHandle() const override {
            // The address of a static gives a handle that is not null and stays valid, which is
            // enough to get past the check for a missing window.
            static int token;
            return reinterpret_cast<host::HWND>(&token);
        }
    } window;
    zemUI::initializeOnScreenKeyboard(window);
    zemUI::showOnScreenKeyboard();
    EXPECT_FALSE(zemUI::isOnScreenKeyboardShown());
    EXPECT_EQ(zemUI::createTipInvocation(), nullptr);
    zemUI::hideOnScreenKeyboard();
    zemUI::shutdownOnScreenKeyboard();
}

TEST(cOnScreenKeyboardDevicesTest, TheListsKeyboardsCountAsPhysicalKeyboards) {
    // The setting outlives the test, so the former path is kept and put back at the end.
    const std::string previous = host::setInputDevicesFile(std::string(LUMIVOR_HOST_TEST_DATA) + "/inputDevices.txt");
    EXPECT_EQ(zemUI::queryKeyboardDeviceIds(),
              std::vector<zemCore::cString>{zemCore::cString("/devices/platform/i8042/serio0/input/input2")})
        << "the power button and the mouse are no keyboards";
    EXPECT_TRUE(zemUI::hasPhysicalKeyboard());
    // This file opens but reads as empty, while the next path cannot be opened; both must come out
    // as no keyboards.
    host::setInputDevicesFile("/dev/null");
    EXPECT_FALSE(zemUI::hasPhysicalKeyboard());
    host::setInputDevicesFile("/nonexistent/devices");
    EXPECT_TRUE(zemUI::queryKeyboardDeviceIds().empty()) << "an unreadable list lists nothing";
    host::setInputDevicesFile(previous);
}

}  // namespace
