/*
 * Exercises the host's menu calls and the way windows use menus, against a headless display that
 * chooses popup items by script. The first test works on bare handles and needs no window. The
 * others share a fixture whose window procedure logs menu messages, so a test scripts an answer,
 * tracks the popup, runs the queue until idle and compares the log. The recurring theme is
 * ownership: an attached submenu, a menu bar and a system menu end with what holds them, and their
 * old handles are refused from then on.
 */
#include "host/window/menus.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace host;

namespace {

TEST(cMenuTest, ItemsAreFoundByCommandInSubmenusAndByPosition) {
    const HMENU bar = createMenu();
    const HMENU file = createPopupMenu();
    ASSERT_TRUE(appendMenu(file, MF_STRING, 101, u"&Open"));
    ASSERT_TRUE(appendMenu(file, MF_SEPARATOR, 0, u""));
    ASSERT_TRUE(appendMenu(file, MF_STRING | MF_GRAYED, 102, u"&Save"));
    ASSERT_TRUE(appendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(file), u"&File"));
    MENUITEMINFOW insert;
    insert.fMask = MIIM_STRING | MIIM_ID | MIIM_DATA;
    insert.wID = 100;
    insert.dwTypeData = u"&New";
    insert.dwItemData = 7;
    // With a true third argument the 0 is a position, not a command. The file menu now reads New
    // 0, Open 1, separator 2, Save 3, and the later lookups by position count on that order.
    ASSERT_TRUE(insertMenuItem(file, 0, true, insert));  // before Open
    EXPECT_EQ(getMenuItemCount(file), 4);
    EXPECT_EQ(getMenuItemCount(bar), 1);

    MENUITEMINFOW read;
    read.fMask = MIIM_STRING | MIIM_ID | MIIM_DATA | MIIM_STATE | MIIM_FTYPE;
    ASSERT_TRUE(getMenuItemInfo(bar, 100, false, read));  // by command, found in the submenu
    EXPECT_EQ(read.dwTypeData, u"&New");
    EXPECT_EQ(read.dwItemData, 7u);
    // Position 2 is the separator only because New was inserted in front; before that it stood at
    // 1.
    ASSERT_TRUE(getMenuItemInfo(file, 2, true, read));
    EXPECT_EQ(read.fType, MFT_SEPARATOR);
    read.fMask = MIIM_SUBMENU;
    ASSERT_TRUE(getMenuItemInfo(bar, 0, true, read));
    EXPECT_EQ(read.hSubMenu, file);

    // Checking and enabling answer the previous state.
    struct sCase {
        int (*call)(HMENU, UINT, UINT);
        UINT item;
        UINT flags;
        int previous;
    };
    // The rows run in order on one menu, so a row can depend on the one before: 101 is checked
    // first, which is why unchecking it answers MF_CHECKED. Items are addressed through the bar,
    // so 101 and 102 are found in the submenu by command, while position 0 means the bar's own
    // File item. The bar has one item, so position 1 answers -1, as does the unknown command 999.
    for (const auto& row : {sCase{checkMenuItem, 101, MF_CHECKED, MF_UNCHECKED},
                            sCase{checkMenuItem, 101, MF_UNCHECKED, MF_CHECKED},
                            sCase{enableMenuItem, 102, MF_ENABLED, MF_GRAYED},
                            sCase{enableMenuItem, 0, MF_BYPOSITION | MF_GRAYED, MF_ENABLED},
                            sCase{checkMenuItem, 999, MF_CHECKED, -1},
                            sCase{enableMenuItem, 1, MF_BYPOSITION, -1}}) {
        SCOPED_TRACE(row.item);
        EXPECT_EQ(row.call(bar, row.item, row.flags), row.previous);
    }
    // The loop left 101 unchecked, so the checked state read back below can only come from this
    // call.
    MENUITEMINFOW change;
    change.fMask = MIIM_STATE | MIIM_FTYPE;
    change.fType = MFT_RADIOCHECK;
    change.fState = MFS_CHECKED;
    ASSERT_TRUE(setMenuItemInfo(file, 101, false, change));
    read.fMask = MIIM_STATE | MIIM_FTYPE;
    ASSERT_TRUE(getMenuItemInfo(file, 101, false, read));
    EXPECT_EQ(read.fType, MFT_RADIOCHECK);
    EXPECT_EQ(read.fState, MFS_CHECKED);

    MENUINFO info;
    info.fMask = MIM_STYLE | MIM_MENUDATA;
    info.dwStyle = MNS_NOTIFYBYPOS;
    info.dwMenuData = 42;
    ASSERT_TRUE(setMenuInfo(bar, info));
    // A second structure receives the answer, so the values compared are the menu's and not
    // leftovers of the input.
    MENUINFO back;
    back.fMask = MIM_STYLE | MIM_MENUDATA;
    ASSERT_TRUE(getMenuInfo(bar, back));
    EXPECT_EQ(back.dwStyle, MNS_NOTIFYBYPOS);
    EXPECT_EQ(back.dwMenuData, 42u);

    // removeMenu keeps a submenu; deleteMenu and destroyMenu take it along,
    // and a destroyed menu's handle stays refused when its slot is reused.
    EXPECT_TRUE(removeMenu(bar, 0, MF_BYPOSITION));
    EXPECT_TRUE(isMenu(file));
    EXPECT_EQ(getMenuItemCount(bar), 0);
    // The submenu goes back on the bar so that command 101 can be deleted through the bar and the
    // submenu itself destroyed with its item.
    ASSERT_TRUE(appendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(file), u"&File"));
    EXPECT_TRUE(deleteMenu(bar, 101, MF_BYCOMMAND));
    EXPECT_EQ(getMenuItemCount(file), 3);
    EXPECT_TRUE(deleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(isMenu(file));
    // A dead handle answers -1, which keeps it apart from the 0 of a living but empty menu.
    EXPECT_EQ(getMenuItemCount(file), -1);
    EXPECT_TRUE(destroyMenu(bar));
    EXPECT_FALSE(destroyMenu(bar));
    // The new menu may take the slot that bar had, so its handle must still differ; otherwise the
    // append to bar below would change somebody else's menu.
    const HMENU reused = createMenu();
    EXPECT_NE(reused, bar);
    EXPECT_FALSE(appendMenu(bar, MF_STRING, 1, u"x"));
    EXPECT_FALSE(appendMenu(reused, MF_POPUP, reinterpret_cast<std::uintptr_t>(file), u"gone"));
    EXPECT_TRUE(destroyMenu(reused));
}

// Leaves out the window handle, since one window does the logging. The defaulted comparison lets
// whole logs be compared as vectors.
struct sLoggedMenuMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const sLoggedMenuMessage&, const sLoggedMenuMessage&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failed comparison would show raw bytes.
void PrintTo(const sLoggedMenuMessage& logged, std::ostream* out) {
    *out << "{0x" << std::hex << logged.message << ", 0x" << logged.wParam << ", 0x" << logged.lParam << "}";
}

class cPopupMenuTest : public testing::Test {
protected:
    void SetUp() override {
        // A class per test: its procedure holds this fixture.
        static int classCount = 0;
        const std::string name = "cPopupMenuTest" + std::to_string(++classCount);
        // Widens the name character by character, which is correct only because it is plain ASCII.
        const std::u16string className(name.begin(), name.end());
        WNDCLASSEXW windowClass;
        windowClass.lpszClassName = className;
        // Logs the menu messages and then passes everything on to the default handling, so logging
        // does not change what the window does.
        windowClass.lpfnWndProc = [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_ENTERMENULOOP || message == WM_EXITMENULOOP || message == WM_INITMENUPOPUP ||
                message == WM_UNINITMENUPOPUP || message == WM_MENUSELECT || message == WM_COMMAND ||
                message == WM_MENUCOMMAND)
                mLog.push_back({message, wParam, lParam});
            return defWindowProc(hwnd, message, wParam, lParam);
        };
        ASSERT_NE(registerClassEx(windowClass), 0);
        mWindow = createWindowEx(0, className, u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, 0, nullptr);
        mMenu = createPopupMenu();
        mSubmenu = createPopupMenu();
        // Positions matter to the tests: One is 0, the greyed Two is 1 and More is 2, while Three
        // is 0 within the submenu.
        appendMenu(mMenu, MF_STRING, 1, u"One");
        appendMenu(mMenu, MF_STRING | MF_GRAYED, 2, u"Two");
        appendMenu(mMenu, MF_POPUP, reinterpret_cast<std::uintptr_t>(mSubmenu), u"More");
        appendMenu(mSubmenu, MF_STRING, 3, u"Three");
        mDisplay.runUntilIdle();
    }

    void TearDown() override {
        // Takes mSubmenu along, because it is attached as an item, so it needs no call of its own.
        destroyMenu(mMenu);
        destroyWindow(mWindow);
        mDisplay.runUntilIdle();
    }

    // Declared first, so it is built before the other members and outlives them.
    cHeadlessDisplay mDisplay;
    std::vector<sLoggedMenuMessage> mLog;
    HWND mWindow = nullptr;
    HMENU mMenu = nullptr;
    HMENU mSubmenu = nullptr;
};

TEST_F(cPopupMenuTest, TheScriptedAnswerIsChosenWithTheNotificationsOfWindows) {
    const auto menuParam = reinterpret_cast<WPARAM>(mMenu);
    const auto submenuParam = reinterpret_cast<WPARAM>(mSubmenu);
    const std::vector<sLoggedMenuMessage> opening{{WM_ENTERMENULOOP, 1, 0}, {WM_INITMENUPOPUP, menuParam, 0}};
    // A selection with flags 0xFFFF and no menu handle is how Windows reports that the menu has
    // closed.
    const std::vector<sLoggedMenuMessage> closing{{WM_MENUSELECT, makeWParam(0, 0xFFFF), 0},
                                       {WM_UNINITMENUPOPUP, menuParam, 0},
                                       {WM_EXITMENULOOP, 1, 0}};
    // Puts the expected middle part between opening and closing. What goes in after follows the
    // end of the menu loop, which is where a posted WM_COMMAND arrives.
    auto between = [&](std::vector<sLoggedMenuMessage> middle, std::vector<sLoggedMenuMessage> after) {
        std::vector<sLoggedMenuMessage> all = opening;
        all.insert(all.end(), middle.begin(), middle.end());
        all.insert(all.end(), closing.begin(), closing.end());
        all.insert(all.end(), after.begin(), after.end());
        return all;
    };
    struct sCase {
        const char* name;
        std::optional<UINT> answer;
        UINT flags;
        int result;
        std::vector<sLoggedMenuMessage> expected;
    };
    // In the submenu case the 2 is the position of More in its parent, and the 3 is the command
    // chosen. A greyed item gives the same log as a dismissal: no selection is reported and the
    // result is 0.
    const std::vector<sCase> cases{
        {"ReturnCommand", 1, TPM_RETURNCMD, 1,
         between({{WM_MENUSELECT, makeWParam(1, 0), reinterpret_cast<LPARAM>(mMenu)}}, {})},
        {"PostsCommand", 1, 0, 1,
         between({{WM_MENUSELECT, makeWParam(1, 0), reinterpret_cast<LPARAM>(mMenu)}}, {{WM_COMMAND, 1, 0}})},
        {"InSubmenu", 3, TPM_RETURNCMD, 3,
         between({{WM_INITMENUPOPUP, submenuParam, 2},
                  {WM_MENUSELECT, makeWParam(3, 0), reinterpret_cast<LPARAM>(mSubmenu)}},
                 {})},
        {"Dismissed", std::nullopt, TPM_RETURNCMD, 0, between({}, {})},
        {"DisabledCannotBeChosen", 2, TPM_RETURNCMD, 0, between({}, {})},
        {"NoNotify", 1, TPM_RETURNCMD | TPM_NONOTIFY, 1, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        mLog.clear();
        // The answer has to be waiting before the menu is tracked, because trackPopupMenu returns
        // with the outcome already decided.
        mDisplay.answerPopupMenu(row.answer);
        EXPECT_EQ(trackPopupMenu(mMenu, row.flags, 5, 5, mWindow), row.result);
        // The posted WM_COMMAND reaches the log only when the queue runs; the check would miss it
        // without this.
        mDisplay.runUntilIdle();
        EXPECT_EQ(mLog, row.expected);
    }

    // With no answer waiting the menu is dismissed.
    EXPECT_EQ(trackPopupMenuEx(mMenu, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, mWindow, nullptr), 0);
}

TEST_F(cPopupMenuTest, NotifyByPositionSendsMenuCommandAndTheWindowKeepsItsMenuBar) {
    MENUINFO info;
    info.fMask = MIM_STYLE;
    info.dwStyle = MNS_NOTIFYBYPOS;
    // The style is set on the submenu alone, and the item chosen lies there.
    ASSERT_TRUE(setMenuInfo(mSubmenu, info));
    mDisplay.answerPopupMenu(3);
    // Without TPM_RETURNCMD the result is just success: 1, though command 3 was chosen. The
    // message then carries position 0 and the submenu's handle instead of the command.
    EXPECT_EQ(trackPopupMenu(mMenu, 0, 0, 0, mWindow), 1);
    mDisplay.runUntilIdle();
    ASSERT_FALSE(mLog.empty());
    EXPECT_EQ(mLog.back(), (sLoggedMenuMessage{WM_MENUCOMMAND, 0, reinterpret_cast<LPARAM>(mSubmenu)}));

    const HMENU bar = createMenu();
    EXPECT_EQ(getMenu(mWindow), nullptr);
    EXPECT_TRUE(setMenu(mWindow, bar));
    EXPECT_EQ(getMenu(mWindow), bar);
    EXPECT_TRUE(drawMenuBar(mWindow));
    // A destroyed menu leaves the window without one.
    EXPECT_TRUE(destroyMenu(bar));
    EXPECT_EQ(getMenu(mWindow), nullptr);
    EXPECT_FALSE(setMenu(mWindow, bar));
    EXPECT_FALSE(setMenu(nullptr, mMenu));

    // The menu bar goes with its window; a child window has none.
    const HWND other = createWindowEx(0, getClassName(mWindow), u"", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    const HWND child = createWindowEx(0, getClassName(mWindow), u"", WS_CHILD, 0, 0, 5, 5, other, 0, nullptr);
    const HMENU otherBar = createMenu();
    // A refused bar stays unattached, so the same handle can be given to the parent next.
    EXPECT_FALSE(setMenu(child, otherBar));
    ASSERT_TRUE(setMenu(other, otherBar));
    destroyWindow(other);
    EXPECT_FALSE(isMenu(otherBar));
}

TEST_F(cPopupMenuTest, TheSystemMenusGreyedCloseRefusesTheCloseButton) {
    const HMENU system = getSystemMenu(mWindow, false);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(getSystemMenu(mWindow, false), system) << "made once";
    MENUITEMINFOW info;
    info.fMask = MIIM_STATE;
    ASSERT_TRUE(getMenuItemInfo(system, SC_CLOSE, false, info));
    EXPECT_TRUE(closeRequestAllowed(mWindow));

    mLog.clear();
    enableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_FALSE(closeRequestAllowed(mWindow));
    EXPECT_FALSE(mDisplay.requestClose(mWindow));
    enableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_TRUE(mDisplay.requestClose(mWindow));
    // The close request is taken off the queue but not dispatched, so the window survives for the
    // rest of the test.
    MSG message;
    ASSERT_TRUE(peekMessage(message, PM_REMOVE));
    EXPECT_EQ(message.message, UINT{WM_CLOSE});

    // Reverting puts the default menu back: Close enabled again.
    enableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // Reverting answers null and ends the menu that was changed, so the old handle must not be
    // used afterwards.
    EXPECT_EQ(getSystemMenu(mWindow, true), nullptr);
    EXPECT_FALSE(isMenu(system));
    EXPECT_TRUE(closeRequestAllowed(mWindow));

    // A child has none; a window's goes with it.
    const HWND other = createWindowEx(0, getClassName(mWindow), u"", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    const HWND child = createWindowEx(0, getClassName(mWindow), u"", WS_CHILD, 0, 0, 5, 5, other, 0, nullptr);
    EXPECT_EQ(getSystemMenu(child, false), nullptr);
    const HMENU otherSystem = getSystemMenu(other, false);
    destroyWindow(other);
    EXPECT_FALSE(isMenu(otherSystem));
}

}  // namespace
