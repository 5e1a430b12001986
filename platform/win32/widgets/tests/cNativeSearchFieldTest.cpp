#include "platform/win32/widgets/tests/TextFieldTestSupport.h"

#include "platform/win32/menus/cNativeMenuItem.h"
#include "platform/win32/widgets/cNativeSearchField.h"

#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/widgets/cSearchField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::pixelAt;
using zemUITest::screenPoint;
using zemUITest::saveSnapshot;

class cNativeSearchFieldTest : public zemUITest::cTextFieldPeerTest {
protected:
    // A left press in the middle of the icon, given in window pixels.
    void pressIcon(const cSearchField& field) {
        const auto& peer = dynamic_cast<const cNativeSearchField&>(*field.getPeer());
        const Rectangle<int> icon = peer.getSearchIconRect();
        host::RECT window;
        ASSERT_TRUE(host::getWindowRect(field.getNativeHandle(), window));
        display.click(host::VK_LBUTTON,
                      {window.left + icon.x + icon.width / 2, window.top + icon.y + icon.height / 2});
        display.runUntilIdle();
    }
};

TEST_F(cNativeSearchFieldTest, TheIconSitsLeftOfTheTextInTheFrame) {
    auto field = std::make_shared<cSearchField>();
    add(field);
    const host::HWND window = field->getNativeHandle();
    ASSERT_EQ(host::getClassName(window), u"EDIT");
    // The window is 60 wide: 2 of client edge each side and 20 of icon.
    host::RECT client;
    ASSERT_TRUE(host::getClientRect(window, client));
    EXPECT_EQ(client.right - client.left, 36);
    host::POINT origin{0, 0};
    ASSERT_TRUE(host::clientToScreen(window, origin));
    EXPECT_EQ(origin.x, kLeft + 2 + 2 + 20);

    const auto snapshot = host::takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    saveSnapshot(top, "searchField");
    // The lens is drawn in the icon's area; the placeholder in the client area.
    const auto inkIn = [&](int left, int right) {
        int ink = 0;
        for (int y = 23; y < 39; ++y)
            for (int x = left; x < right; ++x) ink += pixelAt(*snapshot, x, y) != host::rgb(255, 255, 255) ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkIn(5, 23), 10);
    EXPECT_GT(inkIn(25, 59), 10);
    EXPECT_EQ(field->getPlaceholder(), u"Search");
}

TEST_F(cNativeSearchFieldTest, APressOnTheIconOpensTheSearchMenuAndDispatchesTheChoice) {
    auto field = std::make_shared<cSearchField>();
    std::vector<std::string> log;
    field->editingStarted.addListener(1, [&log] { log.push_back("editing started"); });
    add(field);

    // Without a menu, and with an empty one, the press opens nothing: the
    // answer waiting stays for the menu that comes next.
    pressIcon(*field);
    auto menu = std::make_shared<cMenu>(cString("Search in"));
    field->setSearchMenu(menu);
    display.answerPopupMenu(std::nullopt);
    pressIcon(*field);

    auto names = std::make_shared<cMenuItem>(cString("Names"), MenuItemKind::Plain);
    auto synonyms = std::make_shared<cMenuItem>(cString("Synonyms"), MenuItemKind::Plain);
    menu->insertMenuComponent(names, cMenuContainer::kAppend);
    menu->insertMenuComponent(synonyms, cMenuContainer::kAppend);
    for (const auto& item : {names, synonyms})
        item->triggered.addListener(1, [&log](const cMenuItem& chosen) {
            log.push_back("triggered " + chosen.getText().toStdString());
        });
    menu->ensurePeer();
    display.answerPopupMenu(dynamic_cast<cNativeMenuItem&>(*synonyms->getPeer()).getFirstCommandId());
    pressIcon(*field);
    // The waiting dismissal went to the first menu shown; the second press
    // chooses nothing, a third one Synonyms.
    EXPECT_EQ(log, (std::vector<std::string>{"editing started"}));
    pressIcon(*field);
    EXPECT_EQ(log, (std::vector<std::string>{"editing started", "triggered Synonyms"}));

    // The menu's corner: the middle of the icon's bottom edge, on the screen.
    const auto& peer = dynamic_cast<const cNativeSearchField&>(*field->getPeer());
    const Rectangle<int> icon = peer.getSearchIconRect();
    EXPECT_EQ(peer.getSearchMenuPoint(),
              (Point2<int>{kLeft + 2 + icon.x + icon.width / 2, kTop + 20 + icon.y + icon.height}));
    EXPECT_EQ(icon.y + icon.height, 22 - 2);
}

// The icon and the client edge scale with the monitor's DPI; the menu still
// opens at the middle of the icon's bottom edge.
class cNativeSearchFieldDpiTest : public zemUITest::cTextFieldPeerTest,
                                  public testing::WithParamInterface<unsigned> {
protected:
    cNativeSearchFieldDpiTest() : cTextFieldPeerTest(GetParam()) {}
    int px(int logical) const { return host::mulDiv(logical, static_cast<int>(GetParam()), 96); }
};

TEST_P(cNativeSearchFieldDpiTest, TheIconScalesAndOpensTheMenuBelowItself) {
    auto field = std::make_shared<cSearchField>();
    auto menu = std::make_shared<cMenu>(cString("Search in"));
    auto names = std::make_shared<cMenuItem>(cString("Names"), MenuItemKind::Plain);
    menu->insertMenuComponent(names, cMenuContainer::kAppend);
    int triggered = 0;
    names->triggered.addListener(1, [&triggered](const cMenuItem&) { ++triggered; });
    field->setSearchMenu(menu);
    add(field);
    const host::HWND window = field->getNativeHandle();
    host::RECT rect;
    ASSERT_TRUE(host::getWindowRect(window, rect));
    ASSERT_EQ(rect.right - rect.left, px(60));
    host::RECT client;
    ASSERT_TRUE(host::getClientRect(window, client));
    EXPECT_EQ(client.right - client.left, px(60) - 2 * px(2) - px(20));

    const auto& peer = dynamic_cast<const cNativeSearchField&>(*field->getPeer());
    const Rectangle<int> icon = peer.getSearchIconRect();
    EXPECT_EQ(icon, (Rectangle<int>{px(2), px(2), px(20), rect.bottom - rect.top - 2 * px(2)}));
    EXPECT_EQ(peer.getSearchMenuPoint(),
              (Point2<int>{rect.left + px(2) + px(20) / 2, rect.bottom - px(2)}));

    // A press just inside the icon's right edge chooses; one just past it
    // lands in the text.
    menu->ensurePeer();
    const auto press = [&](int x) {
        display.answerPopupMenu(dynamic_cast<cNativeMenuItem&>(*names->getPeer()).getFirstCommandId());
        host::sendMessage(window, host::WM_NCLBUTTONDOWN, static_cast<host::WPARAM>(host::HTBORDER),
                          (static_cast<host::LPARAM>(rect.top + px(10)) << 16) | (rect.left + x));
        display.runUntilIdle();
    };
    press(px(2) + px(20) - 1);
    EXPECT_EQ(triggered, 1);
    press(px(2) + px(20));
    EXPECT_EQ(triggered, 1);
}

INSTANTIATE_TEST_SUITE_P(Dpi, cNativeSearchFieldDpiTest, testing::Values(96u, 144u, 192u));

}  // namespace
