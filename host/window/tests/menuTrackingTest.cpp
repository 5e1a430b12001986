/*
 * Drives a window's menu bar, its popup menus and a free popup menu through a headless display,
 * with keys, letters and the mouse. Input that must arrive while a menu is open is queued as steps
 * with whileMenuShows, and the steps run once the menu loop waits, normally inside runUntilIdle.
 * The window procedure logs the menu messages and, separately, the presses and keys that get
 * through to the window, and the tests compare those logs with what a choice, a refusal or a
 * dismissal must produce.
 */
#include "host/window/menuDisplay.h"

#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace host;

namespace {

constexpr int kTrackVkReturn = 0x0D;
constexpr int kTrackVkEscape = 0x1B;
constexpr int kTrackVkRight = 0x27;
constexpr int kTrackVkDown = 0x28;
constexpr int kTrackVkF10 = 0x79;

// One message as the window procedure got it; equality lets a test compare a whole log at once.
struct sLoggedTrackingMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const sLoggedTrackingMessage&, const sLoggedTrackingMessage&) = default;
};

// GoogleTest finds this function by the argument's namespace and uses it to print logs that
// differ.
void PrintTo(const sLoggedTrackingMessage& logged, std::ostream* out) {
    *out << "{0x" << std::hex << logged.message << ", 0x" << logged.wParam << ", 0x" << logged.lParam << "}";
}

// The centre keeps simulated clicks clear of the borders between neighbouring items.
POINT menuItemCentre(const RECT& rect) {
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A captioned window at 144 DPI with the bar "&File" (Open with its
// shortcut, a separator, the submenu Recent with One and Two, a greyed Save)
// and "&Edit" (Copy). Every menu message reaching it is logged.
class cMenuTrackingTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test registers a class under a new name, because the window procedure captures this
        // fixture and must not serve the next one.
        static int classCount = 0;
        const std::string name = "cMenuTrackingTest" + std::to_string(++classCount);
        WNDCLASSEXW windowClass;
        windowClass.lpszClassName = std::u16string(name.begin(), name.end());
        // Logs a message before the default handling runs, so messages sent from within that
        // handling come after it in the log.
        windowClass.lpfnWndProc = [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_ENTERMENULOOP || message == WM_EXITMENULOOP || message == WM_INITMENU ||
                message == WM_INITMENUPOPUP || message == WM_UNINITMENUPOPUP || message == WM_MENUSELECT ||
                message == WM_COMMAND || message == WM_MENUCOMMAND)
                mLog.push_back({message, wParam, lParam});
            // Kept apart from the menu log, which one test compares as a whole and which input
            // messages would upset.
            if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN)
                mInput.push_back({message, wParam, lParam});
            return defWindowProc(hwnd, message, wParam, lParam);
        };
        ASSERT_NE(registerClassEx(windowClass), 0);
        mWindow = createWindowEx(0, windowClass.lpszClassName, u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600,
                                 400, nullptr, 0, nullptr);
        ASSERT_NE(mWindow, nullptr);
        mBar = createMenu();
        mFile = createPopupMenu();
        mRecent = createPopupMenu();
        mEdit = createPopupMenu();
        appendMenu(mRecent, MF_STRING, 111, u"&One");
        appendMenu(mRecent, MF_STRING, 112, u"&Two");
        appendMenu(mFile, MF_STRING, 101, u"&Open\tCtrl+O");
        appendMenu(mFile, MF_SEPARATOR, 0, u"");
        // With MF_POPUP the submenu's handle takes the place of the command id. Separators count
        // as positions, so Recent is item 2 of this menu and Save item 3.
        appendMenu(mFile, MF_POPUP, reinterpret_cast<std::uintptr_t>(mRecent), u"&Recent");
        appendMenu(mFile, MF_STRING | MF_GRAYED, 102, u"&Save");
        appendMenu(mEdit, MF_STRING, 201, u"&Copy");
        appendMenu(mBar, MF_POPUP, reinterpret_cast<std::uintptr_t>(mFile), u"&File");
        appendMenu(mBar, MF_POPUP, reinterpret_cast<std::uintptr_t>(mEdit), u"&Edit");
        ASSERT_TRUE(setMenu(mWindow, mBar));
        // The simulated keys need a window with the focus. Messages from creating the window are
        // then worked off and cleared, so each test starts with an empty menu log.
        setFocus(mWindow);
        mDisplay.runUntilIdle();
        mLog.clear();
    }

    void TearDown() override {
        destroyWindow(mWindow);
        // Handles what is left while the fixture still exists, since the window procedure writes
        // to its logs.
        mDisplay.runUntilIdle();
    }

    // Uses EXPECT because ASSERT needs a function that returns nothing; on failure the test goes
    // on with whatever the rectangle holds.
    RECT itemRect(HMENU menu, UINT position) const {
        RECT rect;
        EXPECT_TRUE(getMenuItemRect(mWindow, menu, position, rect));
        return rect;
    }

    // For a command from a menu the high half of wParam is 0, so the whole value is the command
    // id.
    std::vector<UINT> commands() const {
        std::vector<UINT> chosen;
        for (const auto& logged : mLog)
            if (logged.message == WM_COMMAND)
                chosen.push_back(static_cast<UINT>(logged.wParam));
        return chosen;
    }

    // One monitor of 1920 by 1080 pixels at 144 DPI, one and a half times the usual 96. The bar
    // height of 29 and the place of the free popup menu depend on these numbers.
    cHeadlessDisplay mDisplay{{sMonitorSetup{RECT{0, 0, 1920, 1080}, RECT{}, 144}}};
    std::vector<sLoggedTrackingMessage> mLog;
    std::vector<sLoggedTrackingMessage> mInput;  // the presses and keys the window got
    HWND mWindow = nullptr;
    HMENU mBar = nullptr;
    HMENU mFile = nullptr;
    HMENU mRecent = nullptr;
    HMENU mEdit = nullptr;
};

TEST_F(cMenuTrackingTest, TheBarLiesAboveTheClientAreaAndAClickThereIsTheMenus) {
    RECT window;
    RECT client;
    ASSERT_TRUE(getWindowRect(mWindow, window));
    ASSERT_TRUE(getClientRect(mWindow, client));
    RECT frame{0, 0, 0, 0};
    // Applied to an empty rectangle, this gives the thickness of the frame and the menu bar
    // together, which is what the client area lacks of the window's height.
    adjustWindowRectExForDpi(frame, WS_OVERLAPPEDWINDOW, true, 0, 144);
    EXPECT_EQ(menuBarHeight(144), 29);
    EXPECT_EQ(client.bottom, (window.bottom - window.top) - (frame.bottom - frame.top));
    POINT origin{0, 0};
    clientToScreen(mWindow, origin);
    const RECT file = itemRect(mBar, 0);
    const RECT edit = itemRect(mBar, 1);
    EXPECT_EQ(file.bottom, origin.y);
    EXPECT_EQ(file.bottom - file.top, 29);
    EXPECT_EQ(file.right, edit.left);
    // Hit tests take screen coordinates. One pixel in from the corner is enough to tell the bar
    // from the client area that starts right below it.
    EXPECT_EQ(sendMessage(mWindow, WM_NCHITTEST, 0, makeLParam(edit.left + 1, edit.top + 1)), HTMENU);
    EXPECT_EQ(sendMessage(mWindow, WM_NCHITTEST, 0, makeLParam(origin.x + 1, origin.y + 1)), HTCLIENT);

    // The item under the pointer shows hot until the pointer leaves the bar.
    mDisplay.mouseMove(menuItemCentre(edit));
    mDisplay.runUntilIdle();
    EXPECT_TRUE(menuBarItemState(mWindow, 1).hot);
    EXPECT_FALSE(menuBarItemState(mWindow, 0).hot);
    mDisplay.mouseMove(POINT{origin.x + 5, origin.y + 5});
    mDisplay.runUntilIdle();
    EXPECT_FALSE(menuBarItemState(mWindow, 1).hot);

    // Without the menu the band goes.
    ASSERT_TRUE(setMenu(mWindow, nullptr));
    RECT without;
    ASSERT_TRUE(getClientRect(mWindow, without));
    // The client area's top is its origin, so the 29 pixels that the bar gives up appear as a
    // larger bottom.
    EXPECT_EQ(without.bottom, client.bottom + 29);
    ASSERT_TRUE(setMenu(mWindow, mBar));
}

TEST_F(cMenuTrackingTest, AKeyboardWalkThroughTheBarAndASubmenuChoosesACommand) {
    const auto bar = reinterpret_cast<LPARAM>(mBar);
    const auto file = reinterpret_cast<LPARAM>(mFile);
    const auto recent = reinterpret_cast<LPARAM>(mRecent);
    // Alt pressed and released with no other key in between moves the keyboard to the bar without
    // opening a menu.
    mDisplay.keyDown(VK_MENU);
    mDisplay.keyUp(VK_MENU);
    // Only queued here. The steps run one after another within runUntilIdle below, each when the
    // menu loop next waits for input.
    mDisplay.whileMenuShows([&] {
        EXPECT_TRUE(menuBarItemState(mWindow, 0).hot);
        EXPECT_TRUE(menuBarItemState(mWindow, 0).underlines);
        mDisplay.keyDown(kTrackVkDown);  // File opens on Open
    });
    mDisplay.whileMenuShows([&] {
        EXPECT_TRUE(menuBarItemState(mWindow, 0).selected);
        // "#32768" is the window class of popup menus, so finding such a window means that a menu
        // is on the screen.
        EXPECT_NE(findWindow(nullptr, u"#32768", std::nullopt), nullptr);
        mDisplay.keyDown(kTrackVkDown);  // over the separator to Recent
        mDisplay.keyDown(kTrackVkRight);
        // Right opened Recent with One selected, so this moves on to Two.
        mDisplay.keyDown(kTrackVkDown);
    });
    mDisplay.whileMenuShows([&] { mDisplay.keyDown(kTrackVkReturn); });
    mDisplay.runUntilIdle();

    // WM_MENUSELECT carries a command's id but, for an item that opens a submenu, its position: 0
    // for File and 2 for Recent. The entry with 0xFFFF and no menu reports that the menu is
    // closing. The popups are then taken down from the inside out, and WM_COMMAND arrives only
    // after the loop has ended.
    const std::vector<sLoggedTrackingMessage> expected{
        {WM_ENTERMENULOOP, 0, 0},
        {WM_INITMENU, static_cast<WPARAM>(bar), 0},
        {WM_MENUSELECT, makeWParam(0, MF_POPUP | MF_HILITE), bar},
        {WM_INITMENUPOPUP, static_cast<WPARAM>(file), 0},
        {WM_MENUSELECT, makeWParam(101, MF_HILITE), file},
        {WM_MENUSELECT, makeWParam(2, MF_POPUP | MF_HILITE), file},
        {WM_INITMENUPOPUP, static_cast<WPARAM>(recent), 2},
        {WM_MENUSELECT, makeWParam(111, MF_HILITE), recent},
        {WM_MENUSELECT, makeWParam(112, MF_HILITE), recent},
        {WM_MENUSELECT, makeWParam(0, 0xFFFF), 0},
        {WM_UNINITMENUPOPUP, static_cast<WPARAM>(recent), 0},
        {WM_UNINITMENUPOPUP, static_cast<WPARAM>(file), 0},
        {WM_EXITMENULOOP, 0, 0},
        {WM_COMMAND, 112, 0},
    };
    EXPECT_EQ(mLog, expected);
    EXPECT_EQ(findWindow(nullptr, u"#32768", std::nullopt), nullptr);
    EXPECT_FALSE(menuBarItemState(mWindow, 0).selected);

    // F10 is the other way in.
    mLog.clear();
    // The key puts the keyboard on the bar; Down then opens File on Open, and Enter chooses its
    // command 101.
    mDisplay.keyDown(kTrackVkF10);
    mDisplay.keyUp(kTrackVkF10);
    mDisplay.whileMenuShows([&] {
        mDisplay.keyDown(kTrackVkDown);
        mDisplay.keyDown(kTrackVkReturn);
    });
    mDisplay.runUntilIdle();
    EXPECT_EQ(commands(), std::vector<UINT>{101});
}

TEST_F(cMenuTrackingTest, LettersEscapeAndDisabledItems) {
    struct sCase {
        const char* name;
        std::vector<int> keys;  // after Alt and F typed together; letters as their lower-case character
        std::vector<UINT> chosen;
    };
    // In the first row R opens Recent and T chooses Two, command 112. A refused Save leaves the
    // menu open, so those rows need two Escapes: one closes File, the other leaves the bar. In the
    // last row two Downs go from Open over Recent to Save, so a greyed item can be selected but
    // not chosen.
    const std::vector<sCase> cases{
        {"LetterInSubmenu", {'r', 't'}, {112}},
        {"DisabledLetterRefused", {'s', kTrackVkEscape, kTrackVkEscape}, {}},
        {"EscapeBackToTheBarThenRightToEdit", {kTrackVkEscape, kTrackVkRight, kTrackVkDown, kTrackVkReturn}, {201}},
        {"DisabledEnterRefused", {kTrackVkDown, kTrackVkDown, kTrackVkReturn, kTrackVkEscape, kTrackVkEscape}, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        mLog.clear();
        mDisplay.keyDown(VK_MENU);
        // Pressed while Alt is still down, and with its text, so that the key can become the
        // letter that opens File.
        mDisplay.keyDown('F', u"f");
        mDisplay.keyUp('F');
        mDisplay.keyUp(VK_MENU);
        // One step for each key, so the menu settles before the next one. The key is captured by
        // value because the step runs long after this turn of the loop.
        for (const int key : row.keys)
            mDisplay.whileMenuShows([&, key] {
                // Tells letters from virtual keys by value alone, which works for the keys in the
                // rows, 0x0D to 0x28. F10 is 0x79, the code of 'y', and would be sent as a letter.
                if (key >= 'a' && key <= 'z')
                    mDisplay.character(static_cast<char16_t>(key));
                else
                    mDisplay.keyDown(key);
            });
        // As a program's loop does: Alt with F types the letter the bar looks for.
        MSG msg;
        while (peekMessage(msg, PM_REMOVE)) {
            translateMessage(msg);
            dispatchMessage(msg);
        }
        EXPECT_EQ(commands(), row.chosen);
        EXPECT_EQ(findWindow(nullptr, u"#32768", std::nullopt), nullptr);
    }
}

TEST_F(cMenuTrackingTest, AMouseWalkOpensMenusRefusesADisabledItemAndChooses) {
    mDisplay.click(VK_LBUTTON, menuItemCentre(itemRect(mBar, 0)));
    mDisplay.whileMenuShows([&] {
        EXPECT_TRUE(menuBarItemState(mWindow, 0).selected);
        // Underlined letters belong to the keyboard's way in; a menu opened by the mouse does
        // without them.
        EXPECT_FALSE(menuBarItemState(mWindow, 0).underlines);
        mDisplay.click(VK_LBUTTON, menuItemCentre(itemRect(mFile, 3)));  // Save, greyed: stays open
    });
    // A second step that finds File still selected shows that the click on the greyed item did not
    // close the menu.
    mDisplay.whileMenuShows([&] {
        EXPECT_TRUE(menuBarItemState(mWindow, 0).selected);
        mDisplay.mouseMove(menuItemCentre(itemRect(mFile, 2)));  // Recent opens
    });
    // The rectangle is asked for when the step runs, because Recent has been opened only by then.
    mDisplay.whileMenuShows([&] { mDisplay.click(VK_LBUTTON, menuItemCentre(itemRect(mRecent, 0))); });
    mDisplay.runUntilIdle();
    EXPECT_EQ(commands(), std::vector<UINT>{111});

    // Moving along the open bar switches menus; a press outside dismisses.
    mLog.clear();
    mDisplay.click(VK_LBUTTON, menuItemCentre(itemRect(mBar, 0)));
    mDisplay.whileMenuShows([&] { mDisplay.mouseMove(menuItemCentre(itemRect(mBar, 1))); });
    mDisplay.whileMenuShows([&] {
        EXPECT_TRUE(menuBarItemState(mWindow, 1).selected);
        RECT copy;
        // Edit's item can have a place on the screen only if moving along the bar has opened its
        // menu.
        EXPECT_TRUE(getMenuItemRect(mWindow, mEdit, 0, copy));
        // The window covers 100 to 700 across and 100 to 500 down, so this point lies outside it
        // and its menus.
        mDisplay.click(VK_LBUTTON, POINT{1500, 900});
    });
    mDisplay.runUntilIdle();
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(mLog.back(), (sLoggedTrackingMessage{WM_EXITMENULOOP, 0, 0}));

    // A command on the bar itself is chosen by its click.
    ASSERT_TRUE(appendMenu(mBar, MF_STRING, 301, u"&About"));
    mLog.clear();
    // The new item follows File and Edit, so its position is 2. It opens no popup, hence no step
    // for an open menu.
    mDisplay.click(VK_LBUTTON, menuItemCentre(itemRect(mBar, 2)));
    mDisplay.runUntilIdle();
    EXPECT_EQ(commands(), std::vector<UINT>{301});
}

// A menu the pointer opened loses nothing of what ends it: the press
// outside it reaches the window under it, and after Escape the keys go to
// the window, not to the bar.
TEST_F(cMenuTrackingTest, WhatEndsAMenuTheMouseOpenedReachesTheWindow) {
    RECT client;
    ASSERT_TRUE(getClientRect(mWindow, client));
    POINT inside{client.right / 2, client.bottom / 2};
    // From here on the point is in screen coordinates, as the click needs it; the expected message
    // holds the client coordinates that the window gets.
    ASSERT_TRUE(clientToScreen(mWindow, inside));
    mDisplay.click(VK_LBUTTON, menuItemCentre(itemRect(mBar, 1)));
    mDisplay.whileMenuShows([&] { mDisplay.click(VK_LBUTTON, inside); });
    mDisplay.runUntilIdle();
    // The press that opened the menu is not in the list: it fell on the bar, outside the client
    // area, and does not arrive as WM_LBUTTONDOWN.
    EXPECT_EQ(mInput, (std::vector<sLoggedTrackingMessage>{
                          {WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(client.right / 2, client.bottom / 2)}}))
        << "the press that closed the menu";

    mInput.clear();
    mDisplay.click(VK_LBUTTON, menuItemCentre(itemRect(mBar, 0)));
    // A single Escape ends a menu that the mouse opened, whereas one opened from the keyboard
    // first goes back to the bar. Both keys are sent in one step, since no menu is left for a
    // second step to wait for.
    mDisplay.whileMenuShows([&] {
        mDisplay.keyDown(kTrackVkEscape);
        mDisplay.keyDown('Z');
    });
    mDisplay.runUntilIdle();
    // One message in all, so the Escape itself was used up by the menu and did not reach the
    // window.
    EXPECT_EQ(mInput.size(), 1u);
    EXPECT_TRUE(!mInput.empty() && mInput.front().message == WM_KEYDOWN && mInput.front().wParam == 'Z')
        << "the key after Escape";
    EXPECT_TRUE(commands().empty());
}

TEST_F(cMenuTrackingTest, APopupMenuWithoutAScriptedAnswerShowsAndTakesInput) {
    const HMENU menu = createPopupMenu();
    appendMenu(menu, MF_STRING | MF_CHECKED, 1, u"&Alpha");
    appendMenu(menu, MF_STRING, 2, u"&Beta");
    mDisplay.whileMenuShows([&] {
        const HWND popup = findWindow(nullptr, u"#32768", std::nullopt);
        ASSERT_NE(popup, nullptr);
        // The menu is asked for at y 1070 on a monitor 1080 high and would run off the lower edge,
        // so it is moved up until its bottom is at 1080. The left side has room and stays at 300.
        RECT shown;
        ASSERT_TRUE(getWindowRect(popup, shown));
        // At the point, kept on the monitor.
        EXPECT_EQ(shown.bottom, 1080);
        EXPECT_EQ(shown.left, 300);
        const auto view = popupMenuView(popup);
        ASSERT_EQ(view.items.size(), 2u);
        EXPECT_TRUE(view.items[0].checked);
        EXPECT_EQ(view.dpi, 144u);
        // B is the underlined letter of Beta, whose id 2 becomes the return value below, because
        // TPM_RETURNCMD hands the choice to the caller.
        mDisplay.character(u'b');
    });
    EXPECT_EQ(trackPopupMenu(menu, TPM_RETURNCMD, 300, 1070, mWindow), 2);
    // Nothing waits: the menu is dismissed.
    EXPECT_EQ(trackPopupMenu(menu, TPM_RETURNCMD, 300, 300, mWindow), 0);
    destroyMenu(menu);
}

}  // namespace
