/*
 * Shows a real frame with a menu bar on a headless monitor at 144 DPI and works the menu as a user
 * would, once by mouse and once by keyboard. Both tests end at the same list of chosen texts,
 * filled by listeners on the items. Steps inside an open menu are given as scripts that run one
 * after another while it shows, and positions are asked from the native menus, so the tests hold
 * no fixed coordinates for the items.
 */
#include "platform/win32/installNativePeers.h"
#include "platform/win32/menus/cNativeMenuComponent.h"
#include "platform/win32/tests/HostWindowFixture.h"
#include "platform/win32/tests/SnapshotFolder.h"

#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuItem.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "host/gdi/snapshots.h"
#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/menuDisplay.h"
#include "host/window/menus.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemCore::cString;

constexpr int kShownMenuReturn = 0x0D;
constexpr int kShownMenuRight = 0x27;
constexpr int kShownMenuDown = 0x28;

// A point well inside the item, so that rounding at the edges cannot send the mouse to a
// neighbour.
host::POINT shownMenuMiddle(const host::RECT& rect) {
    return host::POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

using zemUITest::pixelAt;

// A shown frame at 144 DPI whose bar has File (Open with Ctrl+O, a
// separator, the submenu View with a checked item and a radio pair, a
// disabled Save) and Help (About).
class ShownMenuBarTest : public testing::Test {
protected:
    void SetUp() override {
        installNativePeers();
        // Reads the monitors again so that the frame is made for the headless 144 DPI one.
        cMonitorDescriptor::refreshMonitors();
        frame = cFrame::create(cString("Menus"));
        // The order of insertion fixes the positions used later: Grid is 0, Small 1 and Large 2.
        for (const auto& item : {grid, small, large}) view->insertMenuComponent(item, cMenuContainer::kAppend);
        file->insertMenuComponent(open, cMenuContainer::kAppend);
        // The separator takes a position of its own, so View is 2 and Save 3 in File.
        file->addSeparator();
        file->insertMenuComponent(view, cMenuContainer::kAppend);
        file->insertMenuComponent(save, cMenuContainer::kAppend);
        help->insertMenuComponent(about, cMenuContainer::kAppend);
        bar->insertMenuComponent(file, cMenuContainer::kAppend);
        bar->insertMenuComponent(help, cMenuContainer::kAppend);
        grid->setChecked(true);
        small->setChecked(true);
        save->setEnabled(false);
        // Added after the initial checks are set, so the list holds only what a test chooses.
        for (const auto& item : {open, grid, small, large, save, about})
            item->triggered.addListener(1, [this](const cMenuItem& chosen) {
                chosenTexts.push_back(chosen.getText().toStdString());
            });
        frame->setBounds({60, 40, 400, 240});
        frame->setMenuBar(bar);
        frame->setDisplayable(true);
        display.runUntilIdle();
    }

    // The frame is hidden and its messages run out before the factories are cleared, so the peers
    // go while the setup they came from is still in place.
    void TearDown() override {
        frame->setDisplayable(false);
        display.runUntilIdle();
        installNativePeerFactory(nullptr);
        setMenuPeerFactory(nullptr);
        cMonitorDescriptor::refreshMonitors();
    }

    // Works for the bar and the menus alike, as their peers share this base; a node without such a
    // peer makes the reference cast throw.
    host::HMENU nativeOf(const cMenuComponent& node) const {
        return dynamic_cast<cNativeMenuComponent&>(*node.getPeer()).getNativeMenu();
    }
    host::HWND window() const { return frame->getNativeHandle(); }
    // The rectangle is in screen coordinates, as the mouse functions of the display need it. A
    // submenu has one only while it is open, so its items can be asked for only from a script.
    host::RECT itemRect(const cMenuComponent& menu, host::UINT position) const {
        host::RECT rect;
        EXPECT_TRUE(host::getMenuItemRect(window(), nativeOf(menu), position, rect));
        return rect;
    }

    // 144 DPI is one and a half times the usual 96, which shows up sizes that were left unscaled.
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 144}}};
    std::shared_ptr<cFrame> frame;
    std::shared_ptr<cMenuBar> bar = std::make_shared<cMenuBar>();
    std::shared_ptr<cMenu> file = std::make_shared<cMenu>(cString("&File"));
    std::shared_ptr<cMenu> view = std::make_shared<cMenu>(cString("&View"));
    std::shared_ptr<cMenu> help = std::make_shared<cMenu>(cString("&Help"));
    std::shared_ptr<cMenuItem> open = std::make_shared<cMenuItem>(cString("&Open..."), 162, MenuItemKind::Plain);  // W
    std::shared_ptr<cMenuItem> grid = std::make_shared<cMenuItem>(cString("&Grid"), MenuItemKind::Check);
    std::shared_ptr<cMenuItem> small = std::make_shared<cMenuItem>(cString("&Small"), MenuItemKind::Radio);
    std::shared_ptr<cMenuItem> large = std::make_shared<cMenuItem>(cString("&Large"), MenuItemKind::Radio);
    std::shared_ptr<cMenuItem> save = std::make_shared<cMenuItem>(cString("&Save"), MenuItemKind::Plain);
    std::shared_ptr<cMenuItem> about = std::make_shared<cMenuItem>(cString("&About"), MenuItemKind::Plain);
    std::vector<std::string> chosenTexts;
};

TEST_F(ShownMenuBarTest, TheBarAndAnOpenSubmenuAreDrawnAndAMouseChoiceReachesTheItem) {
    // The content starts below the bar's band.
    host::POINT origin{0, 0};
    host::clientToScreen(window(), origin);
    EXPECT_EQ(itemRect(*bar, 0).bottom, origin.y);
    host::RECT outer;
    ASSERT_TRUE(host::getWindowRect(window(), outer));
    // The insets are in unscaled units: a top inset of 50 would be 75 pixels here. The tolerance
    // of 1.5 pixels is one such unit, for rounding.
    EXPECT_NEAR(frame->getEffectiveInsets().top * 1.5, origin.y - outer.top, 1.5);

    display.click(host::VK_LBUTTON, shownMenuMiddle(itemRect(*bar, 0)));
    // Resting on View opens its submenu. The next step is a separate script because Large has no
    // rectangle until that submenu shows.
    display.whileMenuShows([&] { display.mouseMove(shownMenuMiddle(itemRect(*file, 2))); });
    display.whileMenuShows([&] {
        display.mouseMove(shownMenuMiddle(itemRect(*view, 2)));
    });
    display.whileMenuShows([&] {
        std::vector<host::HWND> popups;
        host::enumWindows([&](host::HWND hwnd) {
            if (host::getClassName(hwnd) == u"#32768") popups.push_back(hwnd);
            return true;
        });
        // File and View must both be open. A failed assertion leaves only this script, so the
        // click at its end is then not made.
        ASSERT_EQ(popups.size(), 2u);
        zemUITest::saveSnapshot(window(), "MenuBarAt144Dpi");
        for (std::size_t i = 0; i < popups.size(); ++i)
            zemUITest::saveSnapshot(popups[i], "MenuBarPopupAt144Dpi" + std::to_string(i));

        // The bar shows File chosen, the popups their hot items.
        const auto shot = host::takeSnapshot(window());
        ASSERT_TRUE(shot);
        host::RECT frameRect;
        ASSERT_TRUE(host::getWindowRect(window(), frameRect));
        const host::RECT fileItem = itemRect(*bar, 0);
        const host::RECT helpItem = itemRect(*bar, 1);
        // Screen positions become picture positions by taking off the window's corner. Two pixels
        // inside an item's corner lies its background rather than its text, so the chosen File
        // must differ there from the idle Help.
        EXPECT_NE(pixelAt(*shot, fileItem.left + 2 - frameRect.left, fileItem.top + 2 - frameRect.top),
                  pixelAt(*shot, helpItem.left + 2 - frameRect.left, helpItem.top + 2 - frameRect.top));
        for (const host::HWND popup : popups) {
            const auto picture = host::takeSnapshot(popup);
            ASSERT_TRUE(picture);
            const auto shown = host::popupMenuView(popup);
            int hot = 0;
            for (const auto& item : shown.items)
                if (item.hot) {
                    ++hot;
                    // Item rectangles of a popup already count from its own corner. The second
                    // pixel compared lies near the bottom edge, away from the hot item, and stands
                    // for the plain background.
                    EXPECT_NE(pixelAt(*picture, item.rect.left + 2, item.rect.top + 2),
                              pixelAt(*picture, 1 + item.rect.left, picture->height - 2));
                }
            // One hot item in each popup: View in the first level stays lit while Large is lit in
            // the second.
            EXPECT_EQ(hot, 1);
        }
        display.click(host::VK_LBUTTON, shownMenuMiddle(itemRect(*view, 2)));
    });
    display.runUntilIdle();
    // Passing over View and opening it triggers nothing; only the click on Large counts.
    EXPECT_EQ(chosenTexts, (std::vector<std::string>{"&Large"}));
}

TEST_F(ShownMenuBarTest, TheKeyboardReachesAnItemAndADisabledOneIsRefused) {
    // Pressing and releasing Alt alone puts the bar into menu mode with its first entry, File,
    // selected.
    display.keyDown(host::VK_MENU);
    display.keyUp(host::VK_MENU);
    // Right to Help, down into it, Enter on About.
    display.whileMenuShows([&] {
        display.keyDown(kShownMenuRight);
        display.keyDown(kShownMenuDown);
        display.keyDown(kShownMenuReturn);
    });
    display.runUntilIdle();
    EXPECT_EQ(chosenTexts, (std::vector<std::string>{"&About"}));

    // Save is disabled: its letter does nothing, and the menu goes at the end.
    display.keyDown(host::VK_MENU);
    display.keyUp(host::VK_MENU);
    // Down opens File, where Save is the only entry with the letter S; Small has it too but sits
    // in the closed View submenu.
    display.whileMenuShows([&] {
        display.keyDown(kShownMenuDown);
        display.character(u's');
    });
    display.runUntilIdle();
    // The list was not cleared, so the single About from the first half proves that the letter
    // added nothing.
    EXPECT_EQ(chosenTexts, (std::vector<std::string>{"&About"}));
}

}  // namespace
