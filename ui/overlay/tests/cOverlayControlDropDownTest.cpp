/*
 * Checks a drop-down and its pop-up menu as a user meets them: the quiet first selection, opening,
 * keys, taps, pointer highlight and drawing. The fixture places one drop-down in a layer of a real
 * controller, records selection events in a list, and lays the menu out once with a recording
 * canvas. Tests then either call the controls directly or send gestures through the controller,
 * and compare the selected index, the controller's pop-up stack, the recorded selections or the
 * recorded drawing calls. Rows are found from the sizes set by that first layout, so the theme has
 * to be in place before it runs.
 */
#include "ui/overlay/cOverlayControlDropDown.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/input/tests/InputTestSupport.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayController.h"
#include "ui/testing/RecordingGraphics2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Rectangle;
using zemUI::cOverlayControlDropDown;
using cDropDownMenuUnderTest = cOverlayControlDropDown::cOverlayControlDropDownMenu;

// Means both "no row at this point" and "nothing highlighted"; passed to setSelectedIndex it is an
// invalid index and changes nothing.
constexpr std::uint64_t kNoDropDownItem = cOverlayControlDropDown::kNoItem;

// Builds a press in which only the key type varies; the one release these tests need is built by
// hand where it is used.
zemUI::cKeyEvent dropDownKey(zemUI::KeyType type) {
    return zemUI::cKeyEvent(zemUI::KeyEventKind::Pressed, 0, type, 0, false, nullptr);
}

// A drop-down of three items at (10, 20, 100, 30) in a layer of a
// controller; metrics 7 and 8 are 2 and 3, so rows are 2 x (2 + 3) + 23 = 33
// high with text 20 high.
class cOverlayControlDropDownTest : public zemUITest::cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        theme.setMetric(0, 1);
        theme.setMetric(2, 4);
        theme.setMetric(7, 2);
        theme.setMetric(8, 3);
        theme.setMetric(16, 2);
        // Set before any control exists, because the sizes expected below come from these metrics.
        zemUI::setCurrentTheme(&theme);
        controller = std::make_unique<zemUI::cOverlayController>();
        controller->setFadeLayers(false);
        controller->getRoot()->setBounds({0, 0, 200, 200});
        layer = std::make_shared<zemUI::cOverlayControlContainer>(Rectangle<int>(0, 0, 200, 200));
        dropDown = std::make_shared<cOverlayControlDropDown>(Rectangle<int>(10, 20, 100, 30));
        layer->insertControl(dropDown, zemUI::cOverlayControlContainer::kAppend);
        controller->addControl(layer, zemUI::cOverlayControlContainer::kAppend);
        // The listener goes in before the items, so an event fired by the first addItem would land
        // in selections; the test of the quiet first selection depends on this order.
        dropDown->selectionChangedEvent.addListener(1, [this](std::uint64_t index) { selections.push_back(index); });
        for (const char* item : {"Heart", "Lung", "Liver"}) dropDown->addItem(item);
        // Some tests use the menu without ever showing it, so its rows need their sizes here
        // already.
        dropDown->getMenu()->layout(renderer);
    }
    void TearDown() override {
        controller.reset();
        // The current theme is a plain pointer to a fixture member, so it is cleared before that
        // member is destroyed.
        zemUI::setCurrentTheme(nullptr);
        cInputClockTest::TearDown();
    }

    zemUI::cOverlayControlTheme theme;
    std::shared_ptr<zemUITest::cRecordingGraphics2D> canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    // Built from canvas, which therefore has to stay declared above it.
    zemUI::cOverlayControlRenderer renderer{canvas};
    std::unique_ptr<zemUI::cOverlayController> controller;
    std::shared_ptr<zemUI::cOverlayControlContainer> layer;
    std::shared_ptr<cOverlayControlDropDown> dropDown;
    std::vector<std::uint64_t> selections;
};

// Setting index 0 again fires although it is already selected, while 3 (one past the last item)
// and the no-item value are ignored. That leaves exactly 0 and 2 in the list.
TEST_F(cOverlayControlDropDownTest, SelectsTheFirstItemQuietlyAndFiresForEveryValidIndex) {
    EXPECT_EQ(dropDown->getSelectedIndex(), 0u);
    EXPECT_TRUE(selections.empty());
    dropDown->setSelectedIndex(0);
    dropDown->setSelectedIndex(3);
    dropDown->setSelectedIndex(kNoDropDownItem);
    dropDown->setSelectedIndex(2);
    EXPECT_EQ(selections, (std::vector<std::uint64_t>{0, 2}));
    EXPECT_EQ(dropDown->getSelectedIndex(), 2u);
}

TEST_F(cOverlayControlDropDownTest, OpensBelowItselfWithTheMenuSizedToItsRows) {
    EXPECT_FALSE(dropDown->isMenuShown());
    dropDown->showMenu();
    ASSERT_TRUE(dropDown->isMenuShown());
    const auto& menu = dropDown->getMenu();
    // The menu keeps the drop-down's x and width, starts at its bottom edge, 20 + 30 = 50, and is
    // three rows of 33 high, which makes 99.
    EXPECT_EQ(menu->getBounds(), Rectangle<int>(10, 50, 100, 99));
    // The reported row height is only the 23, without the 2 x (2 + 3) around it; the distance from
    // one row to the next is 33.
    EXPECT_EQ(menu->getRowHeight(), 23.0f);
    ASSERT_EQ(controller->getPopupStack().size(), 1u);
    // The pop-up belongs to the layer that holds the drop-down, not to the drop-down itself.
    EXPECT_EQ(controller->getPopupStack()[0].owner, layer);
    EXPECT_EQ(controller->getPopupStack()[0].behavior, zemUI::PopupDismissesOnOutsideTap);

    struct sRow {
        float y;
        std::uint64_t row;
    };
    // Rows include their top edge and exclude their bottom one: 32.9 is still row 0, 33 is row 1,
    // and 99, the end of the last row, is no row. The x of 500 lies far outside the 100 wide menu
    // and shows that rowAtPoint looks at y alone.
    const sRow rows[] = {{0, 0}, {32.9f, 0}, {33, 1}, {98.9f, 2}, {99, kNoDropDownItem}, {-1, kNoDropDownItem}};
    for (const sRow& r : rows) EXPECT_EQ(menu->rowAtPoint({500, r.y}), r.row) << r.y;

    dropDown->hideMenu();
    EXPECT_FALSE(dropDown->isMenuShown());
    EXPECT_TRUE(controller->getPopupStack().empty());

    // The item is added while the menu is hidden, so the menu must be marked for layout without
    // being on screen.
    dropDown->addItem("Kidney");
    EXPECT_TRUE(menu->getNeedsLayout()) << "a new item sizes the menu again";
}

TEST_F(cOverlayControlDropDownTest, AShownMenuOutlivingItsDropDownIsInert) {
    dropDown->showMenu();
    // An owning copy, where the other tests bind a reference, because the menu is used after the
    // layer and the fixture have given up the drop-down.
    const std::shared_ptr<cDropDownMenuUnderTest> menu = dropDown->getMenu();
    layer->removeControl(dropDown);
    dropDown.reset();
    ASSERT_EQ(controller->getPopupStack().size(), 1u) << "the controller still shows it";

    // Throws away what was recorded so far, so the next take holds only what the orphaned menu
    // draws.
    canvas->take();
    menu->layout(renderer);
    menu->draw(renderer);
    EXPECT_TRUE(canvas->take().empty());
    zemUI::TouchEventArg tap;
    tap.action = zemUI::TouchAction::Tapped;
    tap.location = {5, 5};
    menu->handleTouch(tap);
    // With no drop-down left there are no items to move through or commit, so both calls must
    // return without effect.
    menu->moveHighlight(1);
    menu->commitHighlighted();
    EXPECT_EQ(menu->rowAtPoint({5, 5}), kNoDropDownItem);
    EXPECT_TRUE(selections.empty());
}

TEST_F(cOverlayControlDropDownTest, KeysOpenMoveCommitAndClose) {
    struct sCase {
        const char* name;
        std::vector<zemUI::KeyType> keys;
        std::uint64_t highlighted;  // while still open
        bool shown;
        std::vector<std::uint64_t> selections;
    };
    const zemUI::KeyType down = zemUI::kDownKey;
    const zemUI::KeyType up = zemUI::kUpKey;
    const zemUI::KeyType enter = zemUI::kEnterKey;
    const zemUI::KeyType escape = zemUI::kEscapeKey;
    // The key that opens the menu highlights nothing, so a second one is needed to reach a row.
    // "down wraps" opens, then passes 0, 1, 2 and returns to 0; "up wraps" opens, then passes 2,
    // 1, 0 and returns to 2. "enter commits" opens, moves to 0 and 1, then selects 1. Enter
    // without a highlight leaves the menu open and selects nothing.
    const sCase cases[] = {
        {"down opens", {down}, kNoDropDownItem, true, {}},
        {"up opens", {up}, kNoDropDownItem, true, {}},
        {"enter opens", {enter}, kNoDropDownItem, true, {}},
        {"escape on a closed menu", {escape}, kNoDropDownItem, false, {}},
        {"down highlights the first", {down, down}, 0, true, {}},
        {"up highlights the last", {down, up}, 2, true, {}},
        {"down wraps", {down, down, down, down, down}, 0, true, {}},
        {"up wraps", {down, up, up, up, up}, 2, true, {}},
        {"enter without a highlight", {down, enter}, kNoDropDownItem, true, {}},
        {"enter commits", {down, down, down, enter}, kNoDropDownItem, false, {1}},
        {"escape closes", {down, down, escape}, 0, false, {}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one drop-down, so each starts from a closed menu and an empty list.
        // Opening must also forget the old highlight: "up wraps" ends on row 2, yet the next case
        // expects none after its first key.
        dropDown->hideMenu();
        selections.clear();
        for (zemUI::KeyType key : c.keys) dropDown->handleKeyEvent(dropDownKey(key));
        EXPECT_EQ(dropDown->isMenuShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(dropDown->getMenu()->getHighlightedIndex(), c.highlighted);
        }
        EXPECT_EQ(selections, c.selections);
    }
    // The last case left the menu closed. A key the drop-down has no use for is left to others,
    // and so is the release of the down key, although its press would open the menu.
    EXPECT_EQ(dropDown->handleKeyEvent(dropDownKey(70)), zemUI::KeyNotConsumed);
    EXPECT_EQ(dropDown->handleKeyEvent(zemUI::cKeyEvent(zemUI::KeyEventKind::Released, 0, zemUI::kDownKey, 0, false,
                                                        nullptr)),
              zemUI::KeyNotConsumed);
}

TEST_F(cOverlayControlDropDownTest, TapsOpenChooseAndDismissThroughTheController) {
    using zemUI::GestureKind;
    // A tap is a contact followed by the tap gesture at the same point. Both go through the
    // controller, so finding the control and dismissing pop-ups are tested along with the menu.
    auto tap = [this](float x, float y) {
        controller->handleGestureEvent(zemUITest::gesture(GestureKind::ContactBegan, x, y, 1));
        controller->handleGestureEvent(zemUITest::gesture(GestureKind::Tap, x, y, 1));
    };
    tap(30, 30);
    ASSERT_TRUE(dropDown->isMenuShown()) << "a tap inside the layer opens it";
    // 95 is 45 below the menu's top at 50, which falls between 33 and 66 and so in row 1.
    tap(30, 95);
    EXPECT_FALSE(dropDown->isMenuShown()) << "the second row chosen";
    EXPECT_EQ(selections, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(dropDown->getSelectedIndex(), 1u);

    tap(30, 30);
    ASSERT_TRUE(dropDown->isMenuShown());
    // Inside the 200 x 200 layer but outside both the box and the menu: the menu closes and
    // nothing is selected, so the count stays at 1.
    tap(150, 10);
    EXPECT_FALSE(dropDown->isMenuShown()) << "a tap outside dismisses it";
    EXPECT_EQ(selections.size(), 1u);

    dropDown->showMenu();
    // The drop-down is given the focus first, so that there is a focus to lose on the next line.
    layer->setFocusedChild(dropDown);
    dropDown->setFocused(false);
    EXPECT_FALSE(dropDown->isMenuShown()) << "losing the focus closes it";
}

TEST_F(cOverlayControlDropDownTest, PointerMovesTheHighlight) {
    const auto& menu = dropDown->getMenu();
    zemUI::HitTestEventArg event;
    // Points are relative to the menu. 35 lies in row 1 and 70 in row 2, while 200 is below the
    // last row. Here x counts, unlike in rowAtPoint: -1 is left of the menu and clears the
    // highlight although 5 would be in row 0. Hits and misses alternate, so each miss has a
    // highlight to clear.
    const std::pair<zemMath::Point2<int>, std::uint64_t> moves[] = {
        {{5, 35}, 1}, {{5, 200}, kNoDropDownItem}, {{0, 70}, 2}, {{-1, 5}, kNoDropDownItem}};
    for (const auto& [point, row] : moves) {
        event.location = point;
        menu->handleHitTest(event);
        EXPECT_EQ(menu->getHighlightedIndex(), row) << point.y;
    }
}

TEST_F(cOverlayControlDropDownTest, DrawsTheBoxAndAMenuWithItsHighlight) {
    // Without items there is no text to draw, and the menu adds no call at all. The border is 99 x
    // 29, one less than the box each way, which keeps its line of width 1 inside. The two chevron
    // lines meet at (83, 20).
    auto empty = std::make_shared<cOverlayControlDropDown>(Rectangle<int>(0, 0, 100, 30));
    empty->draw(renderer);
    empty->getMenu()->layout(renderer);
    empty->getMenu()->draw(renderer);
    EXPECT_EQ(canvas->take(), (std::vector<std::string>{"setColor 1 0 1 1", "fillRectangle 0 0 100 30",
                                                        "setColor 1 0 1 1", "drawRectangle 0 0 99 29 1",
                                                        "setColor 1 0 1 1", "drawLine 1 78 10 83 20",
                                                        "setColor 1 0 1 1", "drawLine 1 88 10 83 20"}))
        << "box, border and chevron only";

    // Changed only now, after the calls above were compared, so that the menu's background and its
    // highlight can be told apart by colour.
    theme.setColor(5, {0, 0, 1, 1});
    theme.setColor(9, {0, 1, 0, 1});
    const auto& menu = dropDown->getMenu();
    menu->setHighlightedIndex(1);
    menu->draw(renderer);
    const std::vector<std::string> calls = canvas->take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "setColor 0 0 1 0.85");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setColor 0 1 0 0.6"), calls.end());
    // Row 1 starts at 33. The highlight is inset by 2 above and below and by 3 at the sides: y 33
    // + 2 = 35, height 33 - 4 = 29, width 100 - 6 = 94.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "fillRoundedRectangleF 3 35 94 29 2"), calls.end())
        << "the second row's highlight";
}

}  // namespace
