#include "platform/win32/tests/TextFieldTestSupport.h"

#include "platform/win32/cNativeMenuItem.h"
#include "platform/win32/cNativeSearchField.h"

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
using zemUITest::snapshotFolder;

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
    EXPECT_TRUE(host::writeSnapshotPng(top, snapshotFolder() / "searchField.png"));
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

}  // namespace
