#include "host/window/accelerators.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace host;

namespace {

TEST(cAcceleratorTest, KeysWithTheirModifiersBecomeCommands) {
    cHeadlessDisplay display;
    std::vector<WPARAM> commands;
    WNDCLASSEXW windowClass;
    windowClass.lpszClassName = u"cAcceleratorTest";
    windowClass.lpfnWndProc = [&commands](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        return defWindowProc(hwnd, message, wParam, lParam);
    };
    ASSERT_NE(registerClassEx(windowClass), 0);
    const HWND hwnd = createWindowEx(0, u"cAcceleratorTest", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, 0,
                                     nullptr);
    const std::array entries{ACCEL{FVIRTKEY | FCONTROL, 'Z', 10}, ACCEL{FVIRTKEY | FCONTROL | FSHIFT, 'Z', 11},
                             ACCEL{FVIRTKEY, 0x2E /* VK_DELETE */, 12}, ACCEL{0, '+', 13}};
    const HACCEL table = createAcceleratorTable(entries);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(copyAcceleratorTable(table), std::vector<ACCEL>(entries.begin(), entries.end()));

    struct sCase {
        std::vector<int> held;
        MSG msg;
        int command;  // 0: not translated
    };
    const std::vector<sCase> cases{
        {{VK_CONTROL}, MSG{hwnd, WM_KEYDOWN, 'Z', 0}, 10},
        {{VK_CONTROL, VK_SHIFT}, MSG{hwnd, WM_KEYDOWN, 'Z', 0}, 11},
        {{}, MSG{hwnd, WM_KEYDOWN, 'Z', 0}, 0},                     // Ctrl missing
        {{VK_CONTROL, VK_MENU}, MSG{hwnd, WM_SYSKEYDOWN, 'Z', 0}, 0},  // Alt too many
        {{}, MSG{hwnd, WM_KEYDOWN, 0x2E, 0}, 12},
        {{}, MSG{hwnd, WM_KEYUP, 0x2E, 0}, 0},                      // releases are no commands
        {{}, MSG{hwnd, WM_CHAR, '+', 0}, 13},
        {{}, MSG{hwnd, WM_KEYDOWN, '+', 0}, 0},                     // a character entry, not a key
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << row.msg.message << " key " << row.msg.wParam);
        for (const int key : row.held) display.keyDown(key);
        display.runUntilIdle();
        commands.clear();
        EXPECT_EQ(translateAccelerator(hwnd, table, row.msg), row.command != 0);
        if (row.command != 0)
            EXPECT_EQ(commands, (std::vector<WPARAM>{(WPARAM{1} << 16) | static_cast<WPARAM>(row.command)}));
        else
            EXPECT_TRUE(commands.empty());
        for (const int key : row.held) display.keyUp(key);
        display.runUntilIdle();
    }

    // A destroyed table's handle is refused, also once its slot is reused.
    EXPECT_TRUE(destroyAcceleratorTable(table));
    EXPECT_FALSE(destroyAcceleratorTable(table));
    const HACCEL reused = createAcceleratorTable(std::span(entries).first(1));
    EXPECT_NE(reused, table);
    EXPECT_FALSE(translateAccelerator(hwnd, table, MSG{hwnd, WM_KEYDOWN, 0x2E, 0}));
    EXPECT_TRUE(copyAcceleratorTable(table).empty());
    EXPECT_EQ(createAcceleratorTable({}), nullptr);
    EXPECT_TRUE(destroyAcceleratorTable(reused));
    destroyWindow(hwnd);
    display.runUntilIdle();
}

// A display reads the keys of a chord in one go (Ctrl down, Z down, Ctrl up,
// Z up, as xdotool sends them) before the loop takes the first: while the
// loop handles the Z press, Ctrl is still down for it.
TEST(cAcceleratorTest, TheKeyStateIsThatOfTheMessagesTaken) {
    cHeadlessDisplay display;
    std::vector<WPARAM> commands;
    std::vector<bool> controlAtPress;
    WNDCLASSEXW windowClass;
    windowClass.lpszClassName = u"cAcceleratorStateTest";
    windowClass.lpfnWndProc = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        if (message == WM_KEYDOWN)
            controlAtPress.push_back(getKeyState(VK_CONTROL) < 0);
        return defWindowProc(hwnd, message, wParam, lParam);
    };
    ASSERT_NE(registerClassEx(windowClass), 0);
    const HWND hwnd = createWindowEx(0, u"cAcceleratorStateTest", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                     0, nullptr);
    setFocus(hwnd);
    const std::array entries{ACCEL{FVIRTKEY | FCONTROL, 'Z', 10}};
    const HACCEL table = createAcceleratorTable(entries);
    const auto loop = [&] {
        MSG msg;
        while (peekMessage(msg, PM_REMOVE))
            if (!translateAccelerator(hwnd, table, msg))
                dispatchMessage(msg);
    };

    display.keyDown(VK_CONTROL);
    display.keyDown('Z');
    display.keyUp(VK_CONTROL);
    display.keyUp('Z');
    EXPECT_GE(getKeyState(VK_CONTROL), 0) << "no press taken yet";
    loop();
    EXPECT_EQ(commands, (std::vector<WPARAM>{(WPARAM{1} << 16) | 10}));
    EXPECT_EQ(controlAtPress, std::vector<bool>{true}) << "only the Ctrl press reaches the window";
    EXPECT_GE(getKeyState(VK_CONTROL), 0);

    // A release queued for a window that goes before the loop takes it still
    // ends the press; with no window for them, keys change the state at once.
    display.keyDown(VK_CONTROL);
    loop();
    EXPECT_LT(getKeyState(VK_CONTROL), 0);
    display.keyUp(VK_CONTROL);
    destroyWindow(hwnd);
    EXPECT_GE(getKeyState(VK_CONTROL), 0);
    display.keyDown(VK_SHIFT);
    EXPECT_LT(getKeyState(VK_SHIFT), 0);
    display.keyUp(VK_SHIFT);
    EXPECT_GE(getKeyState(VK_SHIFT), 0);
    EXPECT_TRUE(destroyAcceleratorTable(table));
    display.runUntilIdle();
}

}  // namespace
