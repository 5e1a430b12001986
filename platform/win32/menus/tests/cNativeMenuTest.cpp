/*
 * Builds trees of menus, bars and items, lets the installed factory give them native peers, and
 * compares the resulting native menus with the tree. A test makes its nodes first, then calls
 * ensurePeer and setDisplayable(true), and from then on changes the nodes and reads back entries,
 * bitmaps and menu data through the host calls. Items with a key also put entries into one
 * accelerator table shared by the application, so the fixture's tests look entries up by command
 * id instead of expecting a fixed table. The last tests work on tables of their own, where the ids
 * start from 1 and the whole id range can be used up.
 */
#include "platform/win32/menus/cNativeMenu.h"

#include "platform/win32/menus/cNativeMenuBar.h"
#include "platform/win32/menus/cNativeMenuItem.h"
#include "platform/win32/menus/cNativeMenuPeerFactory.h"
#include "platform/win32/menus/cWIN32AcceleratorTable.h"

#include "ui/menus/cKeyAccelerator.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuItem.h"
#include "ui/menus/cMenuItemGroup.h"

#include "canvas/imageset/cImageSet.h"

#include "core/cExceptionBase.h"

#include "host/window/accelerators.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/focus.h"
#include "host/gdi/gdi.h"
#include "host/window/procedures.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemCore::cString;

// The helper takes the kind before the shift flag, while the constructor it calls wants shift
// before kind. Key 0 stands for no shortcut, so item("Grid", 0, MenuItemKind::Check) is a check
// item without one.
std::shared_ptr<cMenuItem> item(const char* text, KeyType key = 0, MenuItemKind kind = MenuItemKind::Plain,
                                bool shift = false) {
    return std::make_shared<cMenuItem>(cString(text), key, shift, kind);
}

// The node must already have its peer, since the pointer is dereferenced unchecked. A peer of
// another class makes the reference cast throw std::bad_cast, which fails the test.
cNativeMenuItem& peerOf(const cMenuItem& node) {
    return dynamic_cast<cNativeMenuItem&>(*node.getPeer());
}

// One native entry as "text|flags": g greyed, c checked, r radio, s
// separator, > submenu.
std::string describe(host::HMENU menu, host::UINT position) {
    // The flags are appended in a fixed order, g c r s >, so expected strings must keep it: a
    // checked radio item named Single reads "Single|cr", and a separator, having no text, reads
    // "|s".
    host::MENUITEMINFOW info;
    // The host fills in just the fields the mask names, so each field read below needs its bit
    // here: text, state, type and submenu.
    info.fMask = host::MIIM_STRING | host::MIIM_STATE | host::MIIM_FTYPE | host::MIIM_SUBMENU;
    // A position that cannot be read gives "?" instead of a failure here, so the mismatch shows up
    // in the caller's comparison together with the neighbouring entries.
    if (!host::getMenuItemInfo(menu, position, true, info)) return "?";
    std::string flags;
    if ((info.fState & host::MFS_GRAYED) != 0) flags += 'g';
    if ((info.fState & host::MFS_CHECKED) != 0) flags += 'c';
    if ((info.fType & host::MFT_RADIOCHECK) != 0) flags += 'r';
    if ((info.fType & host::MFT_SEPARATOR) != 0) flags += 's';
    if (info.hSubMenu) flags += '>';
    return cString(info.dwTypeData.c_str()).toStdString() + "|" + flags;
}

std::vector<std::string> entries(host::HMENU menu) {
    // The result keeps the order of the native menu, so comparing it with a list checks positions
    // and the number of entries as well as the texts.
    std::vector<std::string> result;
    for (int position = 0; position < host::getMenuItemCount(menu); ++position)
        result.push_back(describe(menu, static_cast<host::UINT>(position)));
    return result;
}

// The entries of the application's table for a command id.
std::vector<host::ACCEL> acceleratorsOf(std::uint16_t commandId) {
    // Filtering by id keeps a test independent of whatever other items have in the shared table.
    // An empty result means that no key leads to this id.
    std::vector<host::ACCEL> found;
    for (const auto& entry : cWIN32AcceleratorTable::instance().getEntries())
        if (entry.cmd == commandId) found.push_back(entry);
    return found;
}

// Installs the native peer factory around each test and offers a ready-made context menu, whose
// nodes stay reachable through the members so that a test can change them while the menu is shown.
class cNativeMenuTest : public testing::Test {
protected:
    // The factory has to be in place before a test calls ensurePeer, because that is where the
    // nodes get the peers these tests cast to native classes. TearDown takes it away again, so
    // that it does not carry over into other tests.
    void SetUp() override { setMenuPeerFactory(std::make_shared<cNativeMenuPeerFactory>()); }
    void TearDown() override { setMenuPeerFactory(nullptr); }

    // A shown context menu: Open, a separator, a checked Grid, a disabled
    // Print and the submenu Mode with two radio items.
    std::shared_ptr<cMenu> makeContextMenu() {
        // The tests rely on the positions this gives: Open 0, the separator 1, Grid 2, Print 3 and
        // the submenu Mode 4. Whatever is added later with kAppend comes after Mode.
        auto menu = std::make_shared<cMenu>(cString("Context"));
        open = item("&Open", 146);  // O
        grid = item("Grid", 0, MenuItemKind::Check);
        grid->setChecked(true);
        print = item("Print", 152, MenuItemKind::Plain, true);  // Shift+R
        print->setEnabled(false);
        mode = std::make_shared<cMenu>(cString("Mode"));
        auto group = std::make_shared<cMenuItemGroup>();
        single = item("Single", 0, MenuItemKind::Radio);
        quad = item("Quad", 0, MenuItemKind::Radio);
        // Both radio items join one group, which makes them exclusive: choosing Quad later has to
        // uncheck Single, which starts out checked.
        single->setGroup(group);
        quad->setGroup(group);
        single->setChecked(true);
        mode->insertMenuComponent(single, cMenuContainer::kAppend);
        mode->insertMenuComponent(quad, cMenuContainer::kAppend);
        menu->insertMenuComponent(open, cMenuContainer::kAppend);
        menu->addSeparator();
        menu->insertMenuComponent(grid, cMenuContainer::kAppend);
        menu->insertMenuComponent(print, cMenuContainer::kAppend);
        menu->insertMenuComponent(mode, cMenuContainer::kAppend);
        // Peers come first and showing second. The native menu exists while the menu is
        // displayable, so without the second call nativeOf would give null.
        menu->ensurePeer();
        menu->setDisplayable(true);
        return menu;
    }

    // Returns null while the node is hidden, so a test that wants to see a native menu destroyed
    // must fetch its handle before hiding. The node needs a peer either way.
    static host::HMENU nativeOf(const cMenuComponent& node) { return nativeMenuPeerOf(node)->getNativeMenu(); }

    // Filled by makeContextMenu and null until it has run.
    std::shared_ptr<cMenuItem> open, grid, print, single, quad;
    std::shared_ptr<cMenu> mode;
};

TEST_F(cNativeMenuTest, ShownMenuMirrorsTheTree) {
    auto menu = makeContextMenu();
    const host::HMENU native = nativeOf(*menu);
    ASSERT_TRUE(host::isMenu(native));
    EXPECT_EQ(entries(native), (std::vector<std::string>{"&Open\tCtrl+O|", "|s", "Grid|c",
                                                         "Print\tCtrl+Shift+R|g", "Mode|>"}));
    EXPECT_EQ(entries(nativeOf(*mode)), (std::vector<std::string>{"Single|cr", "Quad|r"}));
    host::MENUINFO style;
    style.fMask = host::MIM_STYLE;
    ASSERT_TRUE(host::getMenuInfo(native, style));
    // With this style Windows reports a choice as WM_MENUCOMMAND, with the position and the menu,
    // instead of WM_COMMAND with an id.
    EXPECT_EQ(style.dwStyle, host::MNS_NOTIFYBYPOS);

    // The native menu follows the model's changes while shown.
    struct sStep {
        // One change to the model and the entries the native menu must show right after it.
        const char* what;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    auto help = item("Help");
    // The steps build on one another: each expected list is the state after all the steps before
    // it too. "Open..." therefore keeps its new text until its removal, and Help, inserted at 1,
    // moves to 0 when Open goes and back to 1 when Mode is put in front.
    const std::vector<sStep> steps = {
        {"text", [&] { open->setText(cString("&Open...")); },
         {"&Open...\tCtrl+O|", "|s", "Grid|c", "Print\tCtrl+Shift+R|g", "Mode|>"}},
        {"enabled and checked", [&] { grid->setChecked(false), print->setEnabled(true); },
         {"&Open...\tCtrl+O|", "|s", "Grid|", "Print\tCtrl+Shift+R|", "Mode|>"}},
        {"inserted in the middle", [&] { menu->insertMenuComponent(help, 1); },
         {"&Open...\tCtrl+O|", "Help|", "|s", "Grid|", "Print\tCtrl+Shift+R|", "Mode|>"}},
        {"item removed", [&] { menu->removeMenuComponent(open); },
         {"Help|", "|s", "Grid|", "Print\tCtrl+Shift+R|", "Mode|>"}},
        {"submenu removed", [&] { menu->removeMenuComponent(mode); }, {"Help|", "|s", "Grid|", "Print\tCtrl+Shift+R|"}},
        {"submenu back at the front", [&] { menu->insertMenuComponent(mode, 0); },
         {"Mode|>", "Help|", "|s", "Grid|", "Print\tCtrl+Shift+R|"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // The handle taken at the start is used throughout, so the changes must be made in the
        // same native menu and not in a rebuilt one.
        EXPECT_EQ(entries(native), step.expected);
    }
    // Mode was taken out and put back by the last two steps. Its handle is asked for anew, and its
    // items must be there again with the check mark still on Single.
    EXPECT_EQ(entries(nativeOf(*mode)), (std::vector<std::string>{"Single|cr", "Quad|r"}));
    // Removing an item from a shown menu must also end its own displayable state, not just drop
    // the native entry.
    EXPECT_FALSE(open->isDisplayable());

    // Hidden: the native menus go.
    const host::HMENU submenu = nativeOf(*mode);
    menu->setDisplayable(false);
    EXPECT_FALSE(host::isMenu(native));
    EXPECT_FALSE(host::isMenu(submenu));
    EXPECT_EQ(nativeOf(*menu), nullptr);
}

TEST_F(cNativeMenuTest, ShownItemsRegisterTheirAccelerators) {
    auto menu = std::make_shared<cMenu>(cString("Edit"));
    auto copy = item("&Copy", 122);                                   // C: a second id
    auto redo = item("&Redo", 168, MenuItemKind::Plain, true);        // Shift+Z
    auto copyAll = item("Copy All", 122, MenuItemKind::Plain, true);  // Shift+C: its first id
    auto zoom = item("Zoom In", 52);                                  // Plus: Shift of its own
    auto plain = item("Plain");
    for (const auto& each : {copy, redo, copyAll, zoom, plain}) menu->insertMenuComponent(each, cMenuContainer::kAppend);
    menu->ensurePeer();

    // Having a peer is not enough for a second id: it is taken when the item is shown.
    EXPECT_EQ(peerOf(*copy).getSecondCommandId(), cNativeMenuItem::kNoCommandId);
    menu->setDisplayable(true);

    constexpr std::uint8_t kCtrl = host::FCONTROL | host::FVIRTKEY;
    constexpr std::uint8_t kCtrlShift = kCtrl | host::FSHIFT;
    const std::uint16_t copyId = peerOf(*copy).getSecondCommandId();
    ASSERT_NE(copyId, cNativeMenuItem::kNoCommandId);
    // The table counts upwards, so an id taken at showing is larger than the first ids, which the
    // items received together with their peers.
    EXPECT_GT(copyId, peerOf(*plain).getFirstCommandId());  // taken after every item was made
    // Copy's shortcut is registered under its second id alone, so looking for it under the first
    // id must find nothing.
    EXPECT_TRUE(acceleratorsOf(peerOf(*copy).getFirstCommandId()).empty());
    EXPECT_EQ(acceleratorsOf(copyId), (std::vector<host::ACCEL>{{kCtrl, 'C', copyId}}));
    const auto redoId = peerOf(*redo).getFirstCommandId();
    EXPECT_EQ(acceleratorsOf(redoId), (std::vector<host::ACCEL>{{kCtrlShift, 'Z', redoId}}));
    EXPECT_EQ(peerOf(*redo).getSecondCommandId(), cNativeMenuItem::kNoCommandId);
    const auto copyAllId = peerOf(*copyAll).getFirstCommandId();
    EXPECT_EQ(acceleratorsOf(copyAllId), (std::vector<host::ACCEL>{{kCtrlShift, 'C', copyAllId}}));
    const auto zoomId = peerOf(*zoom).getFirstCommandId();
    // Zoom In was made without the shift flag, yet its entry carries FSHIFT, because the key
    // itself needs Shift to be typed.
    EXPECT_EQ(acceleratorsOf(zoomId), (std::vector<host::ACCEL>{{kCtrlShift, 43, zoomId}}));
    EXPECT_TRUE(acceleratorsOf(peerOf(*plain).getFirstCommandId()).empty());

    // Taken out, the entries go; shown again, Copy takes a new second id.
    menu->removeMenuComponent(copy);
    // Checks both sides of the removal: the entry has left the table, and the item no longer
    // claims the id it was registered under.
    EXPECT_TRUE(acceleratorsOf(copyId).empty());
    EXPECT_EQ(peerOf(*copy).getSecondCommandId(), cNativeMenuItem::kNoCommandId);
    menu->insertMenuComponent(copy, cMenuContainer::kAppend);
    const std::uint16_t againId = peerOf(*copy).getSecondCommandId();
    // The id given back is not handed out again at once, as the count simply goes on. A reused id
    // would be equal to copyId and fail here.
    EXPECT_GT(againId, copyId);
    EXPECT_EQ(acceleratorsOf(againId), (std::vector<host::ACCEL>{{kCtrl, 'C', againId}}));

    menu->setDisplayable(false);
    // Copy has no entry under its first id even while shown, so for Copy this loop proves nothing
    // and the check of againId after it is the one that counts.
    for (const auto& each : {copy, redo, copyAll, zoom})
        EXPECT_TRUE(acceleratorsOf(peerOf(*each).getFirstCommandId()).empty());
    EXPECT_TRUE(acceleratorsOf(againId).empty());
}

TEST_F(cNativeMenuTest, MenuBarKeepsTheAcceleratorTableInItsMenuData) {
    auto bar = std::make_shared<cMenuBar>();
    auto edit = std::make_shared<cMenu>(cString("&Edit"));
    auto undo = item("&Undo", 168);
    edit->insertMenuComponent(undo, cMenuContainer::kAppend);
    bar->insertMenuComponent(edit, cMenuContainer::kAppend);
    bar->ensurePeer();
    bar->setDisplayable(true);

    const host::HMENU native = nativeOf(*bar);
    // Reads the value afresh on each call, since the table's handle may be a different one after
    // every change and a stored copy would hide a bar that was not updated.
    const auto menuData = [native] {
        host::MENUINFO data;
        data.fMask = host::MIM_MENUDATA;
        host::getMenuInfo(native, data);
        return data.dwMenuData;
    };
    EXPECT_EQ(entries(native), (std::vector<std::string>{"&Edit|>"}));
    EXPECT_EQ(menuData(), reinterpret_cast<std::uintptr_t>(cWIN32AcceleratorTable::instance().getHandle()));
    // Without this the equality above would also hold if both sides were null, as they would be
    // for a table without entries.
    EXPECT_NE(menuData(), 0u);

    // Every change of the table reaches the menu data.
    auto redo = item("&Redo", 166);
    // The item goes into the submenu, while the handle is kept in the bar's menu data, so the
    // change has to get from the table to the bar and not just to the menu that was edited.
    edit->insertMenuComponent(redo, cMenuContainer::kAppend);
    EXPECT_EQ(menuData(), reinterpret_cast<std::uintptr_t>(cWIN32AcceleratorTable::instance().getHandle()));
    edit->removeMenuComponent(undo);
    EXPECT_EQ(menuData(), reinterpret_cast<std::uintptr_t>(cWIN32AcceleratorTable::instance().getHandle()));
    // Reads the table through the handle stored in the menu, which shows that the handle leads to
    // a table with the current number of entries and not merely that two numbers agree.
    EXPECT_EQ(host::copyAcceleratorTable(reinterpret_cast<host::HACCEL>(menuData())).size(),
              cWIN32AcceleratorTable::instance().getEntries().size());
}

TEST_F(cNativeMenuTest, AFreedBarLeavesItsSubmenusToItsOwnNativeMenu) {
    auto bar = std::make_shared<cMenuBar>();
    auto edit = std::make_shared<cMenu>(cString("&Edit"));
    edit->insertMenuComponent(item("&Undo", 168), cMenuContainer::kAppend);
    bar->insertMenuComponent(edit, cMenuContainer::kAppend);
    bar->ensurePeer();
    bar->setDisplayable(true);
    const host::HMENU native = nativeOf(*bar);
    const host::HMENU submenu = nativeOf(*edit);
    // Drops the test's own reference, so that it does not keep the submenu's node alive once the
    // bar is gone.
    edit.reset();

    // The bar's peer outlives its node here: the submenu it holds must still
    // be there for its recursive destruction, not destroyed a first time by
    // the submenu's own peer.
    auto barPeer = bar->getPeer();
    bar.reset();
    host::MENUITEMINFOW entry;
    entry.fMask = host::MIIM_SUBMENU;
    ASSERT_TRUE(host::getMenuItemInfo(native, 0, true, entry));
    EXPECT_EQ(entry.hSubMenu, submenu);
    EXPECT_TRUE(host::isMenu(submenu));

    // Destroying a native menu destroys the submenus attached to it as well, so the single release
    // of the bar's peer must end both handles.
    barPeer.reset();
    EXPECT_FALSE(host::isMenu(native));
    EXPECT_FALSE(host::isMenu(submenu));
}

TEST_F(cNativeMenuTest, OpeningShowsWhatTheUpdateListenersSay) {
    auto menu = makeContextMenu();
    open->updateRequested.addListener(1, [](bool& enabled, cString& text) {
        enabled = false;
        text = cString("Open Recent");
    });
    // Runs the update step without a popup on screen. The listener changes its two reference
    // arguments, and the entry shows the result with the shortcut still appended: "Open Recent", a
    // tab and Ctrl+O, greyed.
    dynamic_cast<cNativeMenu&>(*menu->getPeer()).prepareToOpen(nullptr);
    EXPECT_EQ(describe(nativeOf(*menu), 0), "Open Recent\tCtrl+O|g");
    // Shown, not stored.
    EXPECT_TRUE(open->isEnabled());
    EXPECT_EQ(open->getText(), cString("&Open"));
}

// A new key or shift flag on a shown item replaces its accelerator and its
// shortcut text; the old keys no longer reach the item.
TEST_F(cNativeMenuTest, ChangedKeyOrShiftReplacesTheAccelerator) {
    constexpr std::uint8_t kCtrl = host::FCONTROL | host::FVIRTKEY;
    constexpr std::uint8_t kCtrlShift = kCtrl | host::FSHIFT;
    // The key and shift to set on a shown item, with the entry text and the accelerator expected
    // afterwards. secondId tells under which of the item's ids that accelerator must be found.
    struct sCase {
        const char* name;
        KeyType key;
        bool shift;
        std::string text;
        host::ACCEL entry;  // cmd 0: the item's first id
        bool secondId;
    };
    // Starting from "&New" with Ctrl+N (key 144).
    const sCase cases[] = {
        {"key N to O", 146, false, "&New\tCtrl+O|", {kCtrl, 'O', 0}, false},
        {"shift set", 144, true, "&New\tCtrl+Shift+N|", {kCtrlShift, 'N', 0}, false},
        {"key to C, a second id", 122, false, "&New\tCtrl+C|", {kCtrl, 'C', 0}, true},
        {"key removed", 0, false, "&New|", {0, 0, 0}, false},
    };
    // Each case gets a new menu and item, so the change always starts from the same Ctrl+N and no
    // case sees the ids or entries of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = std::make_shared<cMenu>(cString("File"));
        auto newItem = item("&New", 144);
        menu->insertMenuComponent(newItem, cMenuContainer::kAppend);
        menu->ensurePeer();
        menu->setDisplayable(true);
        const auto firstId = peerOf(*newItem).getFirstCommandId();

        // Both setters run in every case, also where one of the values stays the same: "shift set"
        // sets key 144 again, which must leave exactly one entry in the table.
        newItem->setKey(c.key);
        newItem->setShift(c.shift);
        EXPECT_EQ(entries(nativeOf(*menu)), (std::vector<std::string>{c.text}));
        const auto secondId = peerOf(*newItem).getSecondCommandId();
        EXPECT_EQ(secondId != cNativeMenuItem::kNoCommandId, c.secondId);
        // The entry is expected under the first id unless the case calls for a second one. With
        // key C the lookup moves to the second id, and the first id must then have lost its old
        // Ctrl+N entry.
        std::vector<host::ACCEL> all = acceleratorsOf(firstId);
        if (c.secondId) all = acceleratorsOf(secondId);
        if (c.key == 0) {
            EXPECT_TRUE(all.empty());
        } else {
            host::ACCEL expected = c.entry;
            expected.cmd = c.secondId ? secondId : firstId;
            EXPECT_EQ(all, (std::vector<host::ACCEL>{expected}));
            if (c.secondId) EXPECT_TRUE(acceleratorsOf(firstId).empty());
        }
        // The new key performs the item.
        int performed = 0;
        newItem->triggered.addListener(1, [&performed](const cMenuItem&) { ++performed; });
        if (c.key != 0) {
            // Dispatches the id found in the table, as a translated key press would deliver it.
            // For key C that is the second id, so the menu must find the item by either id.
            EXPECT_TRUE(dynamic_cast<cNativeMenu&>(*menu->getPeer()).dispatchCommand(all.front().cmd, nullptr));
            EXPECT_EQ(performed, 1);
        }
        menu->setDisplayable(false);
    }
}

// Every showing of a Copy item takes a second id; given back at each
// hiding, the ids never run out, never collide with one in use and are
// never 0 or 0xFFFF.
TEST_F(cNativeMenuTest, ShowingACopyItemOftenKeepsIdsUnique) {
    auto menu = std::make_shared<cMenu>(cString("Context"));
    auto copy = item("&Copy", 122);
    auto paste = item("&Paste", 160);
    menu->insertMenuComponent(copy, cMenuContainer::kAppend);
    menu->insertMenuComponent(paste, cMenuContainer::kAppend);
    menu->ensurePeer();
    const std::uint16_t firstIds[] = {peerOf(*copy).getFirstCommandId(), peerOf(*paste).getFirstCommandId()};
    // There are 65534 usable ids, and each showing takes two, one for Copy and one for Paste.
    // 70000 showings ask for 140000 ids, so the count goes round more than twice and has to step
    // over the two first ids, which stay in use.
    for (int showing = 0; showing < 70000; ++showing) {
        menu->setDisplayable(true);
        const std::uint16_t secondIds[] = {peerOf(*copy).getSecondCommandId(), peerOf(*paste).getSecondCommandId()};
        for (const auto id : secondIds) {
            const bool usable = id != 0 && id != 0xFFFF && id != firstIds[0] && id != firstIds[1];
            // FAIL leaves the test at the first bad id, so a fault does not produce thousands of
            // messages.
            if (!usable) FAIL() << "showing " << showing << " handed out id " << id;
        }
        // Also catches the case that neither item received a second id, since both would then
        // report the same value.
        if (secondIds[0] == secondIds[1]) FAIL() << "showing " << showing << " gave both items " << secondIds[0];
        menu->setDisplayable(false);
    }
}

TEST_F(cNativeMenuTest, ChosenEntriesAndAcceleratorsPerformTheirItems) {
    // Declared first so that it is destroyed last: the window and the menus below are used with
    // this display.
    host::cHeadlessDisplay display;
    host::WNDCLASSEXW windowClass;
    windowClass.lpszClassName = u"cNativeMenuTest";
    std::vector<host::UINT> commands;
    // The low word of wParam is the command id. The high word is 1 for a command from an
    // accelerator and must be masked off before the ids are compared.
    windowClass.lpfnWndProc = [&commands](host::HWND hwnd, host::UINT message, host::WPARAM wParam, host::LPARAM lParam) {
        if (message == host::WM_COMMAND) commands.push_back(static_cast<host::UINT>(wParam & 0xFFFF));
        return host::defWindowProc(hwnd, message, wParam, lParam);
    };
    ASSERT_NE(host::registerClassEx(windowClass), 0);
    const host::HWND window = host::createWindowEx(0, u"cNativeMenuTest", u"", host::WS_POPUP | host::WS_VISIBLE, 0,
                                                   0, 10, 10, nullptr, 0, nullptr);

    auto menu = makeContextMenu();
    auto copy = item("&Copy", 122);
    // The menu is already shown here, so Copy takes its second id and registers Ctrl+C on
    // insertion.
    menu->insertMenuComponent(copy, cMenuContainer::kAppend);
    std::vector<std::string> triggered;
    for (const auto& each : {open, grid, print, quad, copy})
        each->triggered.addListener(1, [&triggered](const cMenuItem& chosen) {
            triggered.push_back(chosen.getText().toStdString());
        });
    auto& native = dynamic_cast<cNativeMenu&>(*menu->getPeer());

    // Chosen from the popup menu, in the submenu too; a disabled entry
    // cannot be chosen.
    struct sCase {
        std::shared_ptr<cMenuItem> chosen;
        std::vector<std::string> triggered;
    };
    const sCase cases[] = {{open, {"&Open"}}, {quad, {"Quad"}}, {print, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen->getText().toStdString());
        triggered.clear();
        // Tells the display which entry to choose before the popup opens, because trackPopupMenu
        // with TPM_RETURNCMD gives its answer as the return value.
        display.answerPopupMenu(peerOf(*c.chosen).getFirstCommandId());
        const int command = host::trackPopupMenu(native.getNativeMenu(), host::TPM_RETURNCMD | host::TPM_NONOTIFY, 0,
                                                 0, window);
        // A refused choice comes back as 0, and dispatchCommand must then return false. So Print,
        // which is disabled, gives command 0 and an empty list, while Open gives its id, true and
        // "&Open".
        EXPECT_EQ(native.dispatchCommand(static_cast<host::UINT>(command), nullptr), command != 0);
        EXPECT_EQ(triggered, c.triggered);
    }
    // Choosing Quad does more than fire its event: it checks the item and, through the shared
    // group, unchecks Single.
    EXPECT_TRUE(quad->isChecked());
    EXPECT_FALSE(single->isChecked());

    // Ctrl+C becomes the second id, which finds Copy; an unknown id does
    // nothing.
    triggered.clear();
    display.keyDown(host::VK_CONTROL);
    // Lets the display take in the key press first, since translateAccelerator compares the state
    // of Ctrl with the flags of the entry.
    display.runUntilIdle();
    EXPECT_TRUE(host::translateAccelerator(window, cWIN32AcceleratorTable::instance().getHandle(),
                                           host::MSG{window, host::WM_KEYDOWN, 'C', 0}));
    display.keyUp(host::VK_CONTROL);
    display.runUntilIdle();
    // One command in total: the popup choices above came back as return values and sent the window
    // no WM_COMMAND. The window procedure merely records ids, so the test hands this one to the
    // menu itself.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], peerOf(*copy).getSecondCommandId());
    EXPECT_TRUE(native.dispatchCommand(commands[0], nullptr));
    EXPECT_FALSE(native.dispatchCommand(60000, nullptr));
    EXPECT_EQ(triggered, (std::vector<std::string>{"&Copy"}));

    menu->setDisplayable(false);
    // The window goes while the display still exists, and the display then works off what the
    // destruction has left in its queue.
    host::destroyWindow(window);
    display.runUntilIdle();
}

TEST_F(cNativeMenuTest, ItemShowsStateZeroOfItsImageSet) {
    auto menu = makeContextMenu();
    const auto bitmapOf = [&](host::UINT position) {
        host::MENUITEMINFOW info;
        info.fMask = host::MIIM_BITMAP;
        host::getMenuItemInfo(nativeOf(*menu), position, true, info);
        return info.hbmpItem;
    };
    // Open has no image set yet, which gives the value that the entry must return to once the set
    // is taken away.
    EXPECT_EQ(bitmapOf(0), 0u);
    auto set = std::make_shared<cMenuImageSet>();
    auto picture = std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                        zemMath::Dimension2<unsigned>{4, 4},
                                                        zemImaging::PixelFormat::BGRA, 0);
    // The picture is stored for state 0, the state the entry draws from.
    set->addImage(0, picture);
    open->setImageSet(set);
    EXPECT_NE(bitmapOf(0), 0u);
    open->setImageSet(nullptr);
    EXPECT_EQ(bitmapOf(0), 0u);
}

// The shield replaces the image while it is on; without the system's
// function the entry shows neither, silently.
TEST_F(cNativeMenuTest, ShieldShowsTheSystemsShieldInsteadOfTheImage) {
    auto menu = makeContextMenu();
    const auto bitmapOf = [&] {
        host::MENUITEMINFOW info;
        info.fMask = host::MIIM_BITMAP;
        host::getMenuItemInfo(nativeOf(*menu), 0, true, info);
        return reinterpret_cast<host::HBITMAP>(info.hbmpItem);
    };
    auto set = std::make_shared<cMenuImageSet>();
    set->addImage(0, std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                         zemMath::Dimension2<unsigned>{4, 4},
                                                         zemImaging::PixelFormat::BGRA, 0));
    open->setImageSet(set);
    // Kept to tell the shield from the item's own bitmap, as both are read from the same field of
    // the entry.
    const host::HBITMAP image = bitmapOf();
    ASSERT_NE(image, nullptr);

    open->setShield(true);
    const host::HBITMAP shield = bitmapOf();
    ASSERT_NE(shield, nullptr);
    EXPECT_NE(shield, image);
    host::BITMAP shape;
    ASSERT_TRUE(host::getObject(shield, shape));
    EXPECT_EQ(shape.bmWidth, 16);
    const auto* pixels = static_cast<const std::uint32_t*>(shape.bmBits);
    EXPECT_EQ(pixels[0], 0u) << "a transparent corner";
    // The bitmap is 16 pixels wide, so index 8 * 16 + 8 = 136 is row 8, column 8. Shifting right
    // by 24 leaves the top byte, the alpha value, where 0xFF is opaque.
    EXPECT_EQ(pixels[8 * 16 + 8] >> 24, 0xFFu) << "an opaque middle";
    // Takes the set away and gives it back while the shield is on. Neither change may touch the
    // entry, but the set must be remembered, since it is shown again when the shield goes.
    open->setImageSet(nullptr);
    open->setImageSet(set);
    EXPECT_EQ(bitmapOf(), shield) << "no image while the shield is on";

    open->setShield(false);
    // The bitmap must be freed when the shield is turned off, so its handle no longer names an
    // object.
    EXPECT_FALSE(host::getObject(shield, shape)) << "deleted";
    EXPECT_NE(bitmapOf(), nullptr) << "the image again";
    EXPECT_NE(bitmapOf(), shield);

    // Makes functions that are looked up at run time unavailable, as on a system without them. It
    // is switched back on below, so that code running later finds them again.
    host::setLookedUpProcsAvailable(false);
    open->setShield(true);
    EXPECT_EQ(bitmapOf(), nullptr);
    host::setLookedUpProcsAvailable(true);
    menu->setDisplayable(false);
}

TEST(cWIN32AcceleratorTableTest, RegistersControlKeysAndCountsCommandIds) {
    // A table of its own instead of the shared instance, so the ids are known in advance: they
    // begin at 1, as 0 is never handed out.
    cWIN32AcceleratorTable table;
    EXPECT_EQ(table.nextCommandId(), 1);
    EXPECT_EQ(table.nextCommandId(), 2);
    // Taking ids creates no native table; that needs an entry.
    EXPECT_EQ(table.getHandle(), nullptr);

    struct sCase {
        KeyType key;
        bool shift;
        host::ACCEL entry;
    };
    constexpr std::uint8_t kCtrl = host::FCONTROL | host::FVIRTKEY;
    // The first two ids are already taken, so the commands run from 3 to 8. Shift comes from the
    // flag, as in the second case, or from the key itself: 54 and 43 get FSHIFT although their
    // flag is false.
    const sCase cases[] = {
        {168, false, {kCtrl, 'Z', 3}},
        {168, true, {kCtrl | host::FSHIFT, 'Z', 4}},
        {29, false, {kCtrl, 8, 5}},                    // Del as menus show it: Backspace's code
        {54, false, {kCtrl | host::FSHIFT, 191, 6}},   // ? is typed with Shift
        {43, false, {kCtrl | host::FSHIFT, 45, 7}},    // minus counts as shifted
        {84, false, {kCtrl, 112, 8}},                  // F1
    };
    std::vector<host::ACCEL> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A null accelerator is allowed and still makes an entry, as for a menu item, which is
        // found through its menu and not through the table.
        table.addAccelerator(nullptr, table.nextCommandId(), c.key, c.shift);
        expected.push_back(c.entry);
        EXPECT_EQ(table.getEntries(), expected);
        // The native table is compared after each addition, as it has to be brought up to date
        // every time and keep the order of the entries.
        EXPECT_EQ(host::copyAcceleratorTable(table.getHandle()), expected);
    }
}

// An id added twice has two entries and one accelerator: removing it takes
// the first entry and the accelerator, a second removal the other entry.
// Ids in use are skipped, given-back ones come again once the count wraps
// round, and with every id in use the table says so.
TEST(cWIN32AcceleratorTableTest, HandsOutEachFreeIdOnce) {
    cWIN32AcceleratorTable table;
    // Indexed by id, with one place for each 16-bit value, so a repeated id is noticed whatever
    // the order.
    std::vector<bool> seen(0x10000, false);
    // 0xFFFE is 65534: the 65536 values of 16 bits without 0 and 0xFFFF. After this loop every
    // usable id is taken.
    for (int taken = 0; taken < 0xFFFE; ++taken) {
        const std::uint16_t id = table.nextCommandId();
        ASSERT_NE(id, 0);
        ASSERT_NE(id, 0xFFFF);
        ASSERT_FALSE(seen[id]) << id;
        seen[id] = true;
    }
    EXPECT_THROW((void)table.nextCommandId(), zemCore::cExceptionBase);
    table.releaseCommandId(7);
    table.releaseCommandId(7);  // once given back, a second time changes nothing
    table.releaseCommandId(40000);
    // The search goes on from where the count stood, wraps round and meets 7 before 40000. The
    // throw after these two shows that releasing 7 twice did not make it available twice.
    EXPECT_EQ(table.nextCommandId(), 7);
    EXPECT_EQ(table.nextCommandId(), 40000);
    EXPECT_THROW((void)table.nextCommandId(), zemCore::cExceptionBase);
}

TEST(cWIN32AcceleratorTableTest, RemovingAnIdAddedTwiceTakesItsFirstEntry) {
    cWIN32AcceleratorTable table;
    constexpr std::uint8_t kCtrl = host::FCONTROL | host::FVIRTKEY;
    const auto first = std::make_shared<cKeyAccelerator>(118);
    const auto second = std::make_shared<cKeyAccelerator>(122);
    table.addAccelerator(first, 3, 118, false);
    table.addAccelerator(nullptr, 4, 168, false);
    table.addAccelerator(second, 3, 122, false);
    // Id 3 has two entries by now, for keys 118 and 122, but the accelerator found is the one
    // added first. For id 4 null is returned although it has an entry, so null does not mean that
    // the id is absent.
    EXPECT_EQ(table.findAccelerator(3), first);
    EXPECT_EQ(table.findAccelerator(4), nullptr);

    // Of the entries 3, 4, 3 the first goes, leaving Z under 4 and C under 3 in their old order.
    // The accelerator for 3 goes with it, so the remaining entry has none.
    table.removeAccelerator(3);
    const std::vector<host::ACCEL> left{{kCtrl, 'Z', 4}, {kCtrl, 'C', 3}};
    EXPECT_EQ(host::copyAcceleratorTable(table.getHandle()), left);
    EXPECT_EQ(table.findAccelerator(3), nullptr);

    // Removing an id without entries changes nothing.
    table.removeAccelerator(9);
    EXPECT_EQ(table.getEntries(), left);
    table.removeAccelerator(3);
    table.removeAccelerator(4);
    EXPECT_TRUE(table.getEntries().empty());
    // With its last entry gone the table gives up its native handle and is back to null, as before
    // the first addition.
    EXPECT_EQ(table.getHandle(), nullptr);
}

}  // namespace
