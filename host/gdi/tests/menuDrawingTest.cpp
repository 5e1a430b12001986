/*
 * Opens real menus on a simulated display and checks the colours they are drawn in. Each test
 * builds a window with a menu bar, clicks a bar item, and uses callbacks that run while the menu
 * shows to find the popup, take its snapshot and collect pixels in a vector. The vector is
 * compared only after the menu has closed and the loop is idle. Positions come from the menu's own
 * item rectangles, so the tests depend on few fixed layout numbers.
 */
#include "host/gdi/menuDrawing.h"
#include "host/gdi/snapshots.h"

#include "PaintTestSupport.h"

#include "host/window/focus.h"
#include "host/window/menuDisplay.h"
#include "host/window/menus.h"
#include "host/window/windowPos.h"

#include <cstdint>
#include <filesystem>
#include <vector>

using namespace host;

namespace {

POINT middle(const RECT& rect) {
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The window system's own look of a menu bar and its open menu, with no
// window taking the drawing over: the bar white, the open item and the
// item under the pointer highlighted, a greyed item's text grey.
TEST_F(cPaintTest, TheMenuBarAndItsOpenMenuAreDrawnInTheFlatLook) {
    installMenuDrawing();
    const HWND top = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300});
    const HMENU bar = createMenu();
    const HMENU file = createPopupMenu();
    // The tab parts the label from the shortcut text, and the ampersand marks the access key.
    appendMenu(file, MF_STRING, 1, u"&Open\tCtrl+O");
    appendMenu(file, MF_STRING | MF_GRAYED, 2, u"&Save");
    // With MF_POPUP the id argument carries the submenu's handle, hence the cast.
    appendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(file), u"&File");
    appendMenu(bar, MF_STRING, 3, u"&Help");
    ASSERT_TRUE(setMenu(top, bar));
    mDisplay.runUntilIdle();

    RECT window;
    ASSERT_TRUE(getWindowRect(top, window));
    RECT fileItem;
    RECT helpItem;
    ASSERT_TRUE(getMenuItemRect(top, bar, 0, fileItem));
    ASSERT_TRUE(getMenuItemRect(top, bar, 1, helpItem));
    // Item rectangles are in screen coordinates while a snapshot starts at the window's corner, so
    // the window's position is taken off. One pixel in from the item's corner shows its background
    // and not its label; with the window at x 100, an item starting at 108 is read at x 9.
    const auto barPixel = [&](const sSnapshot& shot, const RECT& item) {
        return at(shot, item.left + 1 - window.left, item.top + 1 - window.top);
    };
    // Taken before the click, to show that the white of the item comes from its idle state.
    auto idle = takeSnapshot(top);
    ASSERT_TRUE(idle);
    EXPECT_EQ(barPixel(*idle, fileItem), rgb(255, 255, 255));

    mDisplay.click(VK_LBUTTON, middle(fileItem));
    std::vector<COLORREF> seen;
    // The pointer moves in a step of its own, so that the highlight can be drawn before the next
    // callback takes its pictures.
    mDisplay.whileMenuShows([&] {
        RECT open;
        ASSERT_TRUE(getMenuItemRect(top, file, 0, open));
        mDisplay.mouseMove(middle(open));
    });
    mDisplay.whileMenuShows([&] {
        const auto shot = takeSnapshot(top);
        // A failed ASSERT leaves only this lambda. The list in seen then stays short, and the
        // comparison at the end fails as well.
        ASSERT_TRUE(shot);
        seen = {barPixel(*shot, fileItem), barPixel(*shot, helpItem)};
        // This is the window class Windows itself uses for popup menus; the popup is a top-level
        // window apart from the menu's owner.
        const HWND popup = findWindow(nullptr, u"#32768", std::nullopt);
        ASSERT_NE(popup, nullptr);
        // For a person to look at.
        const std::filesystem::path folder(testing::TempDir());
        EXPECT_TRUE(writeSnapshotPng(top, folder / "menuBarOwnLook.png"));
        EXPECT_TRUE(writeSnapshotPng(popup, folder / "menuPopupOwnLook.png"));
        const auto picture = takeSnapshot(popup);
        ASSERT_TRUE(picture);
        const auto view = popupMenuView(popup);
        ASSERT_EQ(view.items.size(), 2u);
        // Popup item rectangles are used as they are, relative to the popup's picture. Two pixels
        // in, the item's background shows beside the label.
        seen.push_back(at(*picture, view.items[0].rect.left + 2, view.items[0].rect.top + 2));
        seen.push_back(at(*picture, view.items[1].rect.left + 2, view.items[1].rect.top + 2));
        // Ink in the greyed label is grey, never black.
        bool black = false;
        // The label's place depends on the font, so the whole item is searched. One pixel of the
        // exact grey is enough, as smoothed edges take other shades.
        bool grey = false;
        for (int y = view.items[1].rect.top; y < view.items[1].rect.bottom; ++y)
            for (int x = view.items[1].rect.left; x < view.items[1].rect.right; ++x) {
                black |= at(*picture, x, y) == rgb(0, 0, 0);
                grey |= at(*picture, x, y) == rgb(160, 160, 160);
            }
        EXPECT_FALSE(black);
        EXPECT_TRUE(grey);
        mDisplay.keyDown(0x1B);
        mDisplay.keyDown(0x1B);
    });
    mDisplay.runUntilIdle();
    // In order: the open bar item, the other bar item, the popup item under the pointer, and the
    // greyed one on the popup's plain background.
    EXPECT_EQ(seen, (std::vector<COLORREF>{rgb(204, 228, 247), rgb(255, 255, 255), rgb(204, 228, 247),
                                           rgb(249, 249, 249)}));
    destroyWindow(top);
}

// An item's picture is drawn in the check column; a checked item with a
// picture shows it on a blue frame instead of the check mark.
TEST_F(cPaintTest, PicturesOfPopupItemsAreDrawnAndAMarkedOneIsFramed) {
    installMenuDrawing();
    const HWND top = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300});
    BITMAPINFO info;
    info.bmiHeader.biWidth = 16;
    // A negative height puts the top row first. At 32 bits a row is 64 bytes with no padding, so
    // the pixels can be filled below as one run of 16 * 16.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP swatch = createDIBSection(nullptr, info, DIB_RGB_COLORS, &bits);
    ASSERT_NE(swatch, nullptr);
    auto* bytes = static_cast<std::uint8_t*>(bits);
    for (int i = 0; i < 16 * 16; ++i) {
        bytes[4 * i] = 30;       // blue
        bytes[4 * i + 1] = 160;  // green
        bytes[4 * i + 2] = 200;  // red
        // Full alpha, so the picture hides what is under it and its colour can be compared
        // exactly.
        bytes[4 * i + 3] = 255;
    }
    const HMENU bar = createMenu();
    const HMENU colours = createPopupMenu();
    appendMenu(colours, MF_STRING, 1, u"&Amber");
    appendMenu(colours, MF_STRING | MF_CHECKED, 2, u"&Marked");
    for (UINT position = 0; position < 2; ++position) {
        MENUITEMINFOW item;
        // The mask names the picture alone, so the text and the check state set above stay. Items
        // are addressed by position, not by id.
        item.fMask = MIIM_BITMAP;
        item.hbmpItem = reinterpret_cast<std::uintptr_t>(swatch);
        ASSERT_TRUE(setMenuItemInfo(colours, position, true, item));
    }
    appendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(colours), u"&Colours");
    ASSERT_TRUE(setMenu(top, bar));
    mDisplay.runUntilIdle();
    RECT coloursItem;
    ASSERT_TRUE(getMenuItemRect(top, bar, 0, coloursItem));

    mDisplay.click(VK_LBUTTON, middle(coloursItem));
    std::vector<COLORREF> seen;
    mDisplay.whileMenuShows([&] {
        const HWND popup = findWindow(nullptr, u"#32768", std::nullopt);
        ASSERT_NE(popup, nullptr);
        const auto picture = takeSnapshot(popup);
        ASSERT_TRUE(picture);
        const auto view = popupMenuView(popup);
        ASSERT_EQ(view.items.size(), 2u);
        EXPECT_EQ(view.items[1].bitmap, reinterpret_cast<std::uintptr_t>(swatch));
        // The check column is 28 pixels wide at 96 DPI, the picture in its middle.
        for (const auto& item : view.items) {
            const int centreX = item.rect.left + 14;
            const int centreY = (item.rect.top + item.rect.bottom) / 2;
            seen.push_back(at(*picture, centreX, centreY));
            // The 16 pixel picture reaches 8 pixels to each side of the centre, so 9 to the left
            // is just outside it: the frame on a marked item, plain background on the other.
            seen.push_back(at(*picture, centreX - 9, centreY));
        }
        mDisplay.keyDown(0x1B);
        mDisplay.keyDown(0x1B);
    });
    mDisplay.runUntilIdle();
    // Two colours for each item, centre first. Both centres show the swatch, and only the marked
    // item has blue beside it.
    EXPECT_EQ(seen, (std::vector<COLORREF>{rgb(200, 160, 30), rgb(249, 249, 249), rgb(200, 160, 30),
                                           rgb(0, 120, 215)}));
    destroyWindow(top);
    // Both items share this one bitmap, which the test deletes itself once the window showing the
    // menu is gone.
    deleteObject(swatch);
}

}  // namespace
