#include "platform/win32/widgets/tests/TextFieldTestSupport.h"

#include "platform/win32/menus/cNativeMenuItem.h"
#include "platform/win32/widgets/cNativeSearchField.h"

#include "ui/input/AppsUseLightTheme.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/widgets/cSearchField.h"

#include "host/gdi/snapshots.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windowPos.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::pixelAt;
using zemUITest::saveSnapshot;

class cNativeSearchFieldTest : public zemUITest::cTextFieldPeerTest {
protected:
    static const cNativeSearchField& searchPeerOf(const cSearchField& field) {
        return dynamic_cast<const cNativeSearchField&>(*field.getPeer());
    }

    // The middle of the icon's area on the screen.
    host::POINT iconCentre(const cSearchField& field) const {
        const host::RECT icon = searchPeerOf(field).clearIconRect();
        host::POINT point{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
        host::mapWindowPoints(top, nullptr, &point, 1);
        return point;
    }

    void clickIcon(const cSearchField& field) {
        display.click(host::VK_LBUTTON, iconCentre(field));
        display.runUntilIdle();
    }

    std::shared_ptr<cMenuItem> addItem(cMenu& menu, const char* text) {
        auto item = std::make_shared<cMenuItem>(cString(text), MenuItemKind::Plain);
        menu.insertMenuComponent(item, cMenuContainer::kAppend);
        item->triggered.addListener(1, [this](const cMenuItem& chosen) {
            log.push_back("triggered " + chosen.getText().toStdString());
        });
        return item;
    }

    static host::UINT idOf(const cMenuItem& item) {
        return dynamic_cast<cNativeMenuItem&>(*item.getPeer()).getFirstCommandId();
    }

    std::vector<std::string> log;
};

// While empty the icon's area shows nothing; without a menu it is plain
// frame, and a menu without items opens nothing there.
TEST_F(cNativeSearchFieldTest, EmptyFieldShowsNoIconAndOpensOnlyAMenuWithItems) {
    auto field = std::make_shared<cSearchField>();
    field->editingStarted.addListener(1, [this] { log.push_back("editing started"); });
    add(field);
    ASSERT_EQ(host::getClassName(field->getNativeHandle()), u"EDIT");
    EXPECT_EQ(field->getPlaceholder(), u"Search");
    const auto snapshot = host::takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    saveSnapshot(top, "searchField");
    const host::RECT icon = searchPeerOf(*field).clearIconRect();
    const host::COLORREF fill = appsUseLightTheme() ? host::rgb(40, 46, 52) : host::rgb(255, 255, 255);
    int ink = 0;
    for (int y = icon.top; y < icon.bottom; ++y)
        for (int x = icon.left; x < icon.right; ++x) ink += pixelAt(*snapshot, x, y) != fill ? 1 : 0;
    EXPECT_EQ(ink, 0);

    // An answer waiting stays for the menu that comes next.
    display.answerPopupMenu(std::nullopt);
    clickIcon(*field);
    auto menu = std::make_shared<cMenu>(cString("Search in"));
    field->setSearchMenu(menu);
    clickIcon(*field);
    EXPECT_TRUE(log.empty());

    auto names = addItem(*menu, "Names");
    clickIcon(*field);
    EXPECT_EQ(log, (std::vector<std::string>{"editing started"})) << "the waiting dismissal chose nothing";
}

// With text the area is the clear icon: a click empties the field and no
// menu opens.
TEST_F(cNativeSearchFieldTest, WithTextTheAreaClearsInstead) {
    auto field = std::make_shared<cSearchField>();
    auto menu = std::make_shared<cMenu>(cString("Search in"));
    auto names = addItem(*menu, "Names");
    field->setSearchMenu(menu);
    field->setText(cString("ulna"));
    add(field);
    menu->ensurePeer();
    display.answerPopupMenu(idOf(*names));
    clickIcon(*field);
    EXPECT_EQ(field->getText(), u"");
    EXPECT_TRUE(log.empty());
    // The answer still waits: the next click, on the empty field, takes it.
    clickIcon(*field);
    EXPECT_EQ(log, (std::vector<std::string>{"triggered Names"}));
}

// The menu opens at the middle of the area's bottom edge wherever the
// field sits on the screen, and the choice performs its item.
TEST_F(cNativeSearchFieldTest, MenuOpensUnderTheIconAndPerformsTheChoice) {
    auto field = std::make_shared<cSearchField>();
    auto menu = std::make_shared<cMenu>(cString("Search in"));
    auto names = addItem(*menu, "Names");
    auto synonyms = addItem(*menu, "Synonyms");
    field->setSearchMenu(menu);
    add(field);
    menu->ensurePeer();
    for (const host::POINT place : {host::POINT{kLeft, kTop}, host::POINT{700, 400}}) {
        SCOPED_TRACE(place.x);
        ASSERT_TRUE(host::setWindowPos(top, nullptr, place.x, place.y, 0, 0,
                                       host::SWP_NOSIZE | host::SWP_NOZORDER | host::SWP_NOACTIVATE));
        display.runUntilIdle();
        const host::RECT icon = searchPeerOf(*field).clearIconRect();
        host::POINT expected{(icon.left + icon.right) / 2, icon.bottom};
        host::mapWindowPoints(top, nullptr, &expected, 1);
        EXPECT_EQ(searchPeerOf(*field).getSearchMenuPoint(), (Point2<int>{expected.x, expected.y}));
        log.clear();
        display.answerPopupMenu(idOf(*synonyms));
        clickIcon(*field);
        EXPECT_EQ(log.back(), "triggered Synonyms");
    }
    EXPECT_TRUE(menu->isDisplayable()) << "kept after its first showing";
}

}  // namespace
