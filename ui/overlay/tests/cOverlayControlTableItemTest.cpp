/*
 * Exercises table rows through the pane that makes them, and the coloured background container
 * through a recording canvas. The row tests follow one question, whom a row asks for its root,
 * from a live pane to a holder of its own to no pane at all. The click tests send a hit test and
 * then three touch events to the pane and read counters that the rows share with the test. The
 * container tests look only at the kind of canvas call made, by the start of its recorded string.
 */
#include "ui/overlay/cOverlayControlTableItem.h"

#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlColoredBackgroundContainer.h"
#include "ui/overlay/cOverlayControlDockControl.h"
#include "ui/overlay/cOverlayControlImage.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/overlay/table/tests/TablePaneTestSupport.h"
#include "ui/testing/RecordingGraphics2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Point2;
using zemUI::cOverlayControl;
using zemUI::cOverlayControlContainer;
using zemUI::IndexPath;
using zemUITest::cFixedHeightItem;

// A root that records the drags asked of it.
class cDragRecordingRoot : public cOverlayControlContainer {
public:
    cDragRecordingRoot() : cOverlayControlContainer({0, 0, 300, 300}) {}
    // Accepts whatever it is offered, so true at the row means the request climbed all the way
    // here. The point is stored as it arrives, after the conversions made on the way.
    bool beginDrag(std::shared_ptr<cOverlayControl> dragged, Point2<int> point) override {
        drags.push_back({std::move(dragged), point});
        return true;
    }
    std::vector<std::pair<std::shared_ptr<cOverlayControl>, Point2<int>>> drags;
};

// The stages build on each other: the same row is asked while its pane is live, while it sits in
// another container, and after the pane has discarded it. A second row then outlives the pane
// itself.
TEST(cOverlayControlTableItemTest, AsksItsLivePaneAndIsARootWithoutOne) {
    auto root = std::make_shared<cDragRecordingRoot>();
    auto pane = std::make_shared<zemUI::cOverlayControlTableListPane>();
    pane->setBounds({10, 40, 100, 100});
    for (int metric : {0, 2, 7, 8, 20}) pane->setCustomMetric(metric, 0);
    // The pane has to be in the root before the row is asked, since the row finds the root by way
    // of the pane.
    root->insertControl(pane, cOverlayControlContainer::kAppend);
    pane->setDataSource(zemUITest::makeNumberedRows(3));
    pane->setItemFactory([](const zemCore::cString&) { return std::make_shared<cFixedHeightItem>(20.0f); });
    pane->setItemTypeFunction([](const IndexPath&) { return zemCore::cString("row"); });
    auto item = pane->itemForIndexPath(IndexPath(1));

    EXPECT_EQ(item->getRootAncestor(), root);
    auto dragged = std::make_shared<cFixedHeightItem>(5.0f);
    EXPECT_TRUE(item->beginDrag(dragged, {3, 4}));
    ASSERT_EQ(root->drags.size(), 1u);
    EXPECT_EQ(root->drags[0].first, dragged);
    // Row 1 lies 21 down the pane (a row of 20 and its separator), and the
    // pane at (10, 40) in the root.
    EXPECT_EQ(root->drags[0].second, Point2<int>(3 + 10 + 10, 4 + 61 + 40));

    // Inside a container of its own, the item asks that container.
    auto holder = std::make_shared<cOverlayControlContainer>(zemMath::Rectangle<int>{0, 0, 50, 50});
    // With a parent of its own the row answers with that parent, although its pane is still live.
    // It is taken out again below so that the discard is tested on a row without a parent.
    holder->insertControl(item, cOverlayControlContainer::kAppend);
    EXPECT_EQ(item->getRootAncestor(), holder);
    holder->removeControl(item);

    // The test still holds the row, so the object lives on, but its tie to the pane is cut: it is
    // its own root, and with nobody to take a drag the request returns false.
    pane->discardItem(IndexPath(1));
    EXPECT_EQ(item->getRootAncestor(), item);
    EXPECT_FALSE(item->beginDrag(dragged, {3, 4}));
    EXPECT_EQ(item->getHostComponent(), nullptr);

    auto kept = pane->itemForIndexPath(IndexPath(0));
    root->removeControl(pane);
    // Gives up the test's own pointer to the pane, after the root has let go of it too. The row
    // must then answer for itself and not reach for a pane that is gone.
    pane.reset();
    EXPECT_EQ(kept->getRootAncestor(), kept);
    EXPECT_EQ(kept->getHostComponent(), nullptr);
}

TEST(cOverlayControlTableItemTest, UserDataAsksForTheItemsOwnLayout) {
    auto item = std::make_shared<cFixedHeightItem>(20.0f);
    // The bounds start at 10 by 10 whatever the preferred height, which is 20 here.
    EXPECT_EQ(item->getBounds(), zemMath::Rectangle<int>(0, 0, 10, 10));
    EXPECT_TRUE(item->isSelectable());
    EXPECT_FALSE(item->getUserData().has_value());
    EXPECT_EQ(item->getTablePane(), nullptr);

    auto canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
    auto child = std::make_shared<cFixedHeightItem>(5.0f);
    item->insertControl(child, cOverlayControlContainer::kAppend);
    // Clears the requests left by construction and insertion, so that a request seen later can
    // only come from setUserData.
    item->layout(*renderer);
    EXPECT_FALSE(item->getNeedsLayout());
    EXPECT_FALSE(child->getNeedsLayout());

    item->setUserData(std::string("Femur"));
    // any_cast needs the exact stored type. The value was wrapped in std::string above because a
    // bare literal would be stored as a const char pointer and this cast would throw.
    EXPECT_EQ(std::any_cast<std::string>(item->getUserData()), "Femur");
    EXPECT_EQ(item->userDataChanges, 1);
    EXPECT_TRUE(item->getNeedsLayout());
    EXPECT_FALSE(child->getNeedsLayout());
    // Every child is laid out with the item, asked or not.
    item->layout(*renderer);
    EXPECT_FALSE(item->getNeedsLayout());

    zemUI::cOverlayControlDockControl dock;
    EXPECT_FALSE(dock.acceptsDockedControl(child));
}

// A row of 30 whose own tap (the container's clearKeyboardFocus) is counted:
// a label at x 0..40, a picture at 40..60 and a button at 60..90, nothing
// past 90.
class cTappedRowItem : public zemUI::cOverlayControlTableItem {
public:
    // Holds references to the test's counters, so those must outlive the rows. The tests declare
    // them before the table, which is therefore destroyed first.
    cTappedRowItem(int& rowTaps, int& buttonTaps) : rowTaps(rowTaps), buttonTaps(buttonTaps) {}
    // Once the row is held by a shared pointer, as its children need.
    void addChildren() {
        auto label = zemUI::makeOverlayTextRegion();
        label->setBounds({0, 0, 40, 30});
        insertControl(label, kAppend);
        auto picture = std::make_shared<zemUI::cOverlayControlImage>();
        picture->setBounds({40, 0, 20, 30});
        insertControl(picture, kAppend);
        auto button = zemUI::makeOverlayButton(0);
        // Turned off before the bounds are set, so that the button keeps the span 60..90 that the
        // click cases count on.
        button->setAutoSize(false);
        button->setBounds({60, 0, 30, 30});
        // The raw this is enough, as the button is a child of the row whose counter it raises.
        button->actionPerformed.addListener(1, [this] { ++buttonTaps; });
        insertControl(button, kAppend);
    }
    // Called on a temporary that does no more than carry the two references. The new row binds to
    // the test's integers and not to the temporary, and its children are added once make_shared
    // has given it an owner.
    std::shared_ptr<zemUI::cOverlayControlTableItem> makeItem() override {
        auto row = std::make_shared<cTappedRowItem>(rowTaps, buttonTaps);
        row->addChildren();
        return row;
    }
    float getPreferredHeight() override { return 30.0f; }
    // The base version runs first, so the row behaves as usual and the count comes on top.
    void clearKeyboardFocus() override {
        cOverlayControlTableItem::clearKeyboardFocus();
        ++rowTaps;
    }

    int& rowTaps;
    int& buttonTaps;
};

// A click as the pointer gives it: the move that finds the row, the press,
// the release and the tap, all at one place of the pane.
TEST(cOverlayControlTableItemTest, AClickOnARowsLabelOrPictureOrBareSpaceIsTheRowsTap) {
    struct sClickCase {
        const char* name;
        int x;
        int rowTaps;
        int buttonTaps;
    };
    // Each x falls in a different part of the row: 20 in 0..40, 50 in 40..60, 75 in 60..90, and
    // 150 past the last child but within the pane's 200. The button keeps its tap to itself, so
    // there the row counts 0.
    const sClickCase cases[] = {
        {"the label", 20, 1, 0},
        {"the picture", 50, 1, 0},
        {"the button", 75, 0, 1},
        {"bare space", 150, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int rowTaps = 0;
        int buttonTaps = 0;
        zemUITest::cTablePaneFixture table({0, 0, 200, 100});
        table.pane->setDataSource(zemUITest::makeNumberedRows(2));
        table.pane->setItemTypeFunction([](const IndexPath&) { return zemCore::cString("row"); });
        table.pane->setItemFactory(
            [&](const zemCore::cString&) { return cTappedRowItem(rowTaps, buttonTaps).makeItem(); });
        // Comes after the data source, the type function and the factory are set, since laying out
        // the table needs all three to make its rows.
        table.layout();
        zemUI::HitTestEventArg hover;
        hover.location = {c.x, 45};
        hover.inside = true;
        table.pane->handleHitTest(hover);
        for (const auto action : {zemUI::TouchAction::Contact, zemUI::TouchAction::Released, zemUI::TouchAction::Tapped}) {
            // A new event for each action, so nothing the pane may have written into one reaches
            // the next.
            zemUI::TouchEventArg touch;
            touch.location = {c.x, 45};
            touch.button = zemUI::MouseButton::Left;
            touch.action = action;
            table.pane->handleTouch(touch);
        }
        EXPECT_EQ(rowTaps, c.rowTaps);
        EXPECT_EQ(buttonTaps, c.buttonTaps);
    }
}

// The rows reloaded between the move that found the row and the press (a
// list that changes under a resting pointer): the click still reaches the
// row under it.
TEST(cOverlayControlTableItemTest, AClickAfterTheRowsWereReloadedReachesTheRow) {
    int rowTaps = 0;
    int buttonTaps = 0;
    zemUITest::cTablePaneFixture table({0, 0, 200, 100});
    table.pane->setDataSource(zemUITest::makeNumberedRows(2));
    table.pane->setItemTypeFunction([](const IndexPath&) { return zemCore::cString("row"); });
    table.pane->setItemFactory([&](const zemCore::cString&) { return cTappedRowItem(rowTaps, buttonTaps).makeItem(); });
    table.layout();
    zemUI::HitTestEventArg hover;
    hover.location = {20, 45};
    hover.inside = true;
    table.pane->handleHitTest(hover);
    // From here on the hit test's result stems from rows that have been replaced. No second move
    // is sent, so the press has to find the new row without one.
    table.pane->reloadData();
    table.layout();
    for (const auto action : {zemUI::TouchAction::Contact, zemUI::TouchAction::Released, zemUI::TouchAction::Tapped}) {
        zemUI::TouchEventArg touch;
        touch.location = {20, 45};
        touch.button = zemUI::MouseButton::Left;
        touch.action = action;
        table.pane->handleTouch(touch);
    }
    // All rows made by this factory count into the same integer, so 1 means a single tap in total,
    // neither lost nor delivered twice.
    EXPECT_EQ(rowTaps, 1);
}

// The decision looks at all four components and not at alpha alone: transparent red, though
// invisible, still causes an outline call.
TEST(cOverlayControlColoredBackgroundContainerTest, OutlinesUnlessTheBorderIsAllZero) {
    struct sOutlineCase {
        const char* name;
        zemMath::Color4<float> border;
        bool outlined;
    };
    const sOutlineCase cases[] = {
        {"all zero", {0, 0, 0, 0}, false},
        {"transparent red", {1, 0, 0, 0}, true},
        {"opaque black", {0, 0, 0, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
        auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
        auto container = std::make_shared<zemUI::cOverlayControlColoredBackgroundContainer>();
        container->setBounds({0, 0, 30, 20});
        // Set on the container itself, so that these two metrics do not depend on the current
        // theme.
        container->setCustomMetric(0, 2);
        container->setCustomMetric(13, 0);
        container->setBackgroundColor({0, 0, 1, 1});
        container->setBorderColor(c.border);
        canvas->take();
        container->draw(*renderer);
        const auto calls = canvas->take();
        // Both prefixes count, because the renderer turns an outline of radius 0 into
        // drawRectangle. rfind with position 0 tests only the start of the string.
        const bool outlined = std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("drawRoundedRectangle", 0) == 0 || call.rfind("drawRectangle", 0) == 0;
        });
        EXPECT_EQ(outlined, c.outlined);
        // Without this, the all-zero case would also pass if the container drew nothing
        // whatsoever.
        ASSERT_FALSE(calls.empty());
    }
}

TEST(cOverlayControlColoredBackgroundContainerTest, FillsSquareButClipsRounded) {
    auto canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    auto renderer = zemUI::cOverlayControlRenderer::create(canvas);
    auto container = std::make_shared<zemUI::cOverlayControlColoredBackgroundContainer>();
    container->setCustomMetric(0, 2);
    container->setCustomMetric(13, 0);
    EXPECT_FALSE(container->fadesWhenInactive());
    canvas->take();
    container->clipToBounds(*renderer, {0, 0, 30, 20});
    const auto clip = canvas->take();
    // A plain rectangular clip is recorded as pushClip followed by its numbers, while a rounded
    // one goes through a geometry and leaves no such line.
    EXPECT_TRUE(std::none_of(clip.begin(), clip.end(), [](const std::string& call) { return call.rfind("pushClip ", 0) == 0; }));
    container->fillBackground(*renderer, {0, 0, 30, 20}, {1, 1, 1, 1}, true);
    const auto fill = canvas->take();
    EXPECT_TRUE(std::none_of(fill.begin(), fill.end(), [](const std::string& call) { return call.rfind("fillRounded", 0) == 0; }));
}

}  // namespace
