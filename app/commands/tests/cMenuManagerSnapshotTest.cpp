/*
 * Opens the real menus of a frame on a headless display by simulated keys and compares what they
 * show with the expected entries. SetUp installs the native peers, fills the property store, and
 * builds the menu manager, its handler and the frame in that order. Each test passes
 * openByKeyboard a look function that runs while the menus are open; it reads the popups and then
 * calls keepScreen, which joins the window and its menus into one picture. Peers and monitors are
 * process-wide, so TearDown undoes them after the frame is gone.
 */
#include "app/commands/cApplicationMenuHandler.h"
#include "app/commands/cMenuManager.h"
#include "app/commands/tests/MenuTestSupport.h"

#include "platform/win32/installNativePeers.h"
#include "ui/cNativePeerFactory.h"
#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuPeer.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cMonitorDescriptor.h"
#include "canvas/cFont.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "host/gdi/snapshots.h"
#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/menuDisplay.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lumivor::KVRProperty;
using zemCore::cString;

constexpr int menuSnapshotRight = 0x27;
constexpr int menuSnapshotDown = 0x28;
constexpr int menuSnapshotEscape = 0x1B;

// The main window, 1280 x 800 on the headless display at 96 DPI, with the
// menu bar of the menu manager on the native peers and the application menu
// handler's marks: labels shown, label size 22, the first background colour.
class cMenuManagerSnapshotTest : public testing::Test {
protected:
    void SetUp() override {
        // The peers have to be installed before the frame is created, as the frame gets its native
        // window through them. The monitors are read again because the headless display has just
        // taken the place of any earlier one.
        zemUI::installNativePeers();
        zemUI::cMonitorDescriptor::refreshMonitors();
        // These four are set before the manager is constructed, which is when the optional items
        // are chosen. ShowLabels being on is why the View menu later reads "Hide &Labels".
        store.set(KVRProperty::ExportImages, true);
        store.set(KVRProperty::DisableHideCheck, true);
        store.set(KVRProperty::Fullscreen, true);
        store.set(KVRProperty::ShowLabels, true);
        store.store().setValue(KVRProperty::LabelFont, std::make_shared<zemGraphics::cFont>(cString(), 22, false, false));
        menus = std::make_shared<Lumivor::cMenuManager>();
        // The handler is constructed without arguments, so the manager is put in the store before
        // it.
        store.store().setValue(KVRProperty::MenuManager, menus);
        handler = std::make_shared<Lumivor::cApplicationMenuHandler>();
        frame = zemUI::cFrame::create(cString(u"Quillmere"));
        frame->setBounds({0, 0, 1280, 800});
        frame->setMenuBar(menus->getMenuBar());
        frame->setDisplayable(true);
        frame->setVisible(true);
        // Handles the messages left over from showing the frame, so a test starts with an idle
        // window.
        display.runUntilIdle();
    }
    void TearDown() override {
        // The window is closed and its messages are handled while the peers are still installed;
        // only then are the frame and the handler released and the factories removed.
        frame->setDisplayable(false);
        display.runUntilIdle();
        frame.reset();
        handler.reset();
        zemUI::installNativePeerFactory(nullptr);
        zemUI::setMenuPeerFactory(nullptr);
        zemUI::cMonitorDescriptor::refreshMonitors();
    }

    host::HWND window() const { return frame->getNativeHandle(); }
    static host::RECT screenRect(host::HWND hwnd) {
        host::RECT rect{};
        EXPECT_TRUE(host::getWindowRect(hwnd, rect));
        return rect;
    }

    // The menus shown now, the outermost first.
    static std::vector<host::HWND> shownPopups() {
        // "#32768" is the window class Windows uses for popup menus. A submenu opens to the right
        // of its parent here, so sorting by the left edge puts the outermost first.
        std::vector<host::HWND> popups;
        host::enumWindows([&](host::HWND hwnd) {
            // Returning true keeps the enumeration going, so all open menus are collected and not
            // just the first.
            if (host::getClassName(hwnd) == u"#32768") popups.push_back(hwnd);
            return true;
        });
        std::sort(popups.begin(), popups.end(), [](host::HWND a, host::HWND b) {
            return screenRect(a).left < screenRect(b).left;
        });
        return popups;
    }

    // Opens the bar's menu at the position by the keyboard (so that the
    // mnemonics show), then types the letters, one step each.
    void openByKeyboard(int position, const std::vector<char16_t>& letters, const std::function<void()>& look) {
        // Pressing and releasing Alt selects the first title of the bar. Position counts the
        // presses of Right from there, so 2 goes from File over Edit to View, and Down opens it.
        display.keyDown(host::VK_MENU);
        display.keyUp(host::VK_MENU);
        display.whileMenuShows([&] {
            for (int i = 0; i < position; ++i) display.keyDown(menuSnapshotRight);
            display.keyDown(menuSnapshotDown);
        });
        // The letter is captured by value so that the step owns its copy and does not depend on
        // the loop variable.
        for (const char16_t letter : letters) display.whileMenuShows([&, letter] { display.character(letter); });
        display.whileMenuShows([&] {
            look();
            // The tests here open at most a menu and one submenu over the bar, so four presses of
            // Escape are enough to close everything and leave the bar.
            for (int i = 0; i < 4; ++i) display.keyDown(menuSnapshotEscape);
        });
        display.runUntilIdle();
    }

    // The window and the open menus as the screen shows them, written to
    // LUMIVOR_SNAPSHOTS as "<name>.png" when that is set.
    void keepScreen(const std::string& name) {
        // The window comes first and the popups follow from the outermost in, so a submenu is
        // copied over its parent and both over the window, as on the screen.
        std::vector<host::HWND> windows{window()};
        for (const host::HWND popup : shownPopups()) windows.push_back(popup);
        // Grows to the smallest rectangle around the window and all menus, since a menu may reach
        // beyond the window's edge.
        host::RECT all = screenRect(window());
        for (const host::HWND hwnd : windows) {
            const host::RECT rect = screenRect(hwnd);
            all = {std::min(all.left, rect.left), std::min(all.top, rect.top), std::max(all.right, rect.right),
                   std::max(all.bottom, rect.bottom)};
        }
        const unsigned width = static_cast<unsigned>(all.right - all.left);
        const unsigned height = static_cast<unsigned>(all.bottom - all.top);
        zemImaging::cImage screen(zemImaging::RowOrder::TopDown, {width, height}, zemImaging::PixelFormat::BGRA, 0);
        // Parts of the rectangle that no window covers stay zero, which is transparent black in
        // BGRA.
        std::memset(screen.data(), 0, screen.rowBytes() * height);
        for (const host::HWND hwnd : windows) {
            const auto shot = host::takeSnapshot(hwnd);
            ASSERT_TRUE(shot) << name;
            const host::RECT rect = screenRect(hwnd);
            // Copied row by row because the rows of the joined picture are longer than those of a
            // menu. With all.top at 0 and a menu at top 20, its row 3 lands in row 23; the left
            // offset is multiplied by the four bytes of a pixel.
            for (int y = 0; y < shot->height; ++y)
                std::memcpy(screen.data() + static_cast<std::size_t>(y + rect.top - all.top) * screen.rowBytes() +
                                static_cast<std::size_t>(rect.left - all.left) * 4,
                            shot->pixels.data() + static_cast<std::size_t>(y) * shot->width * 4,
                            static_cast<std::size_t>(shot->width) * 4);
        }
        // The picture is put together even when the variable is not set, so taking the snapshots
        // is tested in any run and only the writing is left out.
        if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS"))
            zemImaging::writeImageToPath(screen, cString((std::filesystem::path(folder) / (name + ".png")).string()), 0);
    }

    // A pixel of a menu's window as drawn (blue, green, red).
    static std::vector<int> popupPixel(host::HWND popup, int x, int y) {
        // x and y count from the menu window's own top left corner, and the menu must still be
        // open. The bytes lie in memory as blue, green, red, and are returned as red, green, blue
        // to match the expected colours.
        const auto shot = host::takeSnapshot(popup);
        const std::uint8_t* p = shot->pixels.data() + (static_cast<std::size_t>(y) * shot->width + x) * 4;
        return {p[2], p[1], p[0]};
    }

    // Declared first, so it is created before the other members and destroyed after them; the
    // frame needs a display for its whole life.
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
    LumivorTest::menus::cMenuPropertyStore store;
    std::shared_ptr<Lumivor::cMenuManager> menus;
    std::shared_ptr<Lumivor::cApplicationMenuHandler> handler;
    std::shared_ptr<zemUI::cFrame> frame;
};

// Turns a shown menu into text, as in "Fullscreen | Ctrl+Shift+F" or "Black [x]", with "-" for a
// separator. The UTF-16 characters are narrowed one by one, so only ASCII labels come through
// unchanged.
std::vector<std::string> shownLabels(const host::sPopupMenuView& view) {
    std::vector<std::string> labels;
    for (const auto& item : view.items) {
        if (item.separator) {
            labels.emplace_back("-");
            continue;
        }
        std::string label(item.label.begin(), item.label.end());
        if (!item.shortcut.empty()) label += " | " + std::string(item.shortcut.begin(), item.shortcut.end());
        if (item.checked) label += " [x]";
        labels.push_back(label);
    }
    return labels;
}

TEST_F(cMenuManagerSnapshotTest, TheViewMenuWithItsBackgroundColours) {
    // Position 2 is the View menu and "b" the mnemonic of "&Background Color", which opens the
    // submenu; hence the two popups.
    openByKeyboard(2, {u'b'}, [&] {
        const auto popups = shownPopups();
        ASSERT_EQ(popups.size(), 2u);
        const auto view = host::popupMenuView(popups[0]);
        // The mnemonics are underlined because the menu was opened by the keyboard.
        EXPECT_TRUE(view.underlines);
        EXPECT_EQ(shownLabels(view), (std::vector<std::string>{
                                         "Label &Size", "Hide &Labels | Ctrl+N", "Show &Cross Section Numbers",
                                         "Show Lumivor XR Support", "Fullscreen | Ctrl+Shift+F", "-",
                                         "&Background Color", "-", "Restore Factory View"}));
        const auto colours = host::popupMenuView(popups[1]);
        EXPECT_EQ(shownLabels(colours), (std::vector<std::string>{"Black [x]", "Dark Gray", "Light Gray", "White",
                                                                  "Blue", "Green"}));
        const auto list = Lumivor::makeBackgroundColorChoices();
        // Stops here if the counts differ, since the loop reads both lists with the same index.
        ASSERT_EQ(colours.items.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& item = colours.items[i];
            // The components run from 0 to 1 and are cut off, not rounded, when turned into bytes:
            // 0.5 gives 127.5 and so 127.
            const auto& colour = list[i].first;
            EXPECT_NE(item.bitmap, 0u);
            // The swatch's middle in the check column, in its colour.
            EXPECT_EQ(popupPixel(popups[1], item.rect.left + 14, (item.rect.top + item.rect.bottom) / 2),
                      (std::vector<int>{static_cast<int>(colour.red * 255.0f), static_cast<int>(colour.green * 255.0f),
                                        static_cast<int>(colour.blue * 255.0f)}))
                << list[i].second.toStdString();
        }
        keepScreen("menu-view");
    });
}

TEST_F(cMenuManagerSnapshotTest, TheLabelSizesWithTheLabelFontsMarked) {
    // "s" is the mnemonic of "Label &Size". The mark at 22 comes from the label font stored in
    // SetUp.
    openByKeyboard(2, {u's'}, [&] {
        const auto popups = shownPopups();
        ASSERT_EQ(popups.size(), 2u);
        EXPECT_EQ(shownLabels(host::popupMenuView(popups[1])),
                  (std::vector<std::string>{"12", "14", "16", "18", "20", "22 [x]", "24", "26", "28", "36", "48"}));
        keepScreen("menu-label-size");
    });
}

TEST_F(cMenuManagerSnapshotTest, TheHelpMenu) {
    // No letters are typed, so only the menu at position 3 is open.
    openByKeyboard(3, {}, [&] {
        const auto popups = shownPopups();
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(shownLabels(host::popupMenuView(popups[0])),
                  (std::vector<std::string>{"Lumivor &Help | Ctrl+?", "-", "&Korvane Website", "-", "&Acknowledgments",
                                            "-", "About Lumivor"}));
        keepScreen("menu-help");
    });
}

}  // namespace
