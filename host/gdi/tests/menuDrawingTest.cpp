#include "host/gdi/menuDrawing.h"
#include "host/gdi/snapshots.h"

#include "PaintTestSupport.h"

#include "host/window/focus.h"
#include "host/window/menuDisplay.h"
#include "host/window/menus.h"
#include "host/window/windowPos.h"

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
    appendMenu(file, MF_STRING, 1, u"&Open\tCtrl+O");
    appendMenu(file, MF_STRING | MF_GRAYED, 2, u"&Save");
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
    const auto barPixel = [&](const sSnapshot& shot, const RECT& item) {
        return at(shot, item.left + 1 - window.left, item.top + 1 - window.top);
    };
    auto idle = takeSnapshot(top);
    ASSERT_TRUE(idle);
    EXPECT_EQ(barPixel(*idle, fileItem), rgb(255, 255, 255));

    mDisplay.click(VK_LBUTTON, middle(fileItem));
    std::vector<COLORREF> seen;
    mDisplay.whileMenuShows([&] {
        RECT open;
        ASSERT_TRUE(getMenuItemRect(top, file, 0, open));
        mDisplay.mouseMove(middle(open));
    });
    mDisplay.whileMenuShows([&] {
        const auto shot = takeSnapshot(top);
        ASSERT_TRUE(shot);
        seen = {barPixel(*shot, fileItem), barPixel(*shot, helpItem)};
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
        seen.push_back(at(*picture, view.items[0].rect.left + 2, view.items[0].rect.top + 2));
        seen.push_back(at(*picture, view.items[1].rect.left + 2, view.items[1].rect.top + 2));
        // Ink in the greyed label is grey, never black.
        bool black = false;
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
    EXPECT_EQ(seen, (std::vector<COLORREF>{rgb(204, 228, 247), rgb(255, 255, 255), rgb(204, 228, 247),
                                           rgb(249, 249, 249)}));
    destroyWindow(top);
}

}  // namespace
