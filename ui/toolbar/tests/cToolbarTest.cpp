#include "ToolbarTestSupport.h"

#include "ui/windows/cPopupWindow.h"
#include "ui/testing/RecordingPeers.h"

#include "canvas/imageset/cImageSet.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zemUITest {
namespace {

using tSegment = std::shared_ptr<cToolbarButtonSegment>;

tSegment makeSegment(const char16_t* tip) {
    return std::make_shared<cToolbarButtonSegment>(std::make_shared<cImageToggleButtonImageSet>(), cString(tip));
}

class cToolbarTest : public testing::Test {
protected:
    cFakeToolbarScope scope;
};

TEST_F(cToolbarTest, InsertsAtIndexOrAppendsAndRefusesAnItemTwice) {
    auto toolbar = std::make_shared<cToolbar>();
    auto a = std::make_shared<cToolbarButton>(u"A");
    auto b = std::make_shared<cToolbarSpacer>(cToolbarSpacer::kindFixed);
    auto c = std::make_shared<cToolbarButton>(u"C");
    std::vector<std::pair<std::shared_ptr<cToolbarItem>, size_t>> inserted;
    toolbar->itemInserted.addHandler([&](std::shared_ptr<cToolbarItem> item, size_t index) {
        inserted.emplace_back(item, index);
        EXPECT_TRUE(item->getNativeItem()) << "the native item exists before listeners hear of the item";
    });
    toolbar->insertItem(a, size_t(-1));
    toolbar->insertItem(b, 1);
    toolbar->insertItem(c, 0);
    toolbar->insertItem(nullptr, 0);
    EXPECT_EQ(toolbar->getItems(), (std::vector<std::shared_ptr<cToolbarItem>>{c, a, b}));
    ASSERT_EQ(inserted.size(), 3u);
    EXPECT_EQ(inserted[1].second, 1u);
    EXPECT_EQ(inserted[2].first, c);
    EXPECT_EQ(inserted[2].second, 0u);

    try {
        toolbar->insertItem(a, 0);
        FAIL() << "no exception";
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(e.message, cString(u"ToolbarItem added twice to Toolbar"));
    }
    EXPECT_EQ(toolbar->getItems().size(), 3u);
    EXPECT_EQ(scope.factory->items.size(), 3u);
}

// An item or button that no shared pointer owns cannot tell its listeners who
// changed; the value it could not announce must not stay.
TEST_F(cToolbarTest, ValueThatFailsWithBadWeakPtrIsNotStored) {
    cToolbarButton button(u"Zoom");
    EXPECT_THROW(button.setEnabled(false), std::bad_weak_ptr);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_THROW(button.setTitle(u"Turn"), std::bad_weak_ptr);
    EXPECT_EQ(button.getTitle(), cString(u"Zoom"));

    cToolbar toolbar;
    auto window = std::make_shared<cBareWindow>();
    EXPECT_THROW(toolbar.setWindow(window), std::bad_weak_ptr);
    EXPECT_EQ(toolbar.getWindow(), nullptr);

    auto owned = std::make_shared<cToolbarButton>(u"Zoom");
    int fired = 0;
    owned->enabledChanged.addHandler([&](bool enabled, std::shared_ptr<cToolbarItem> item) {
        ++fired;
        EXPECT_FALSE(enabled);
        EXPECT_EQ(item, owned);
    });
    owned->setEnabled(false);
    owned->setEnabled(false);
    EXPECT_EQ(fired, 1);
}

TEST_F(cToolbarTest, WindowChangeReplacesTheNativeToolbarAndSetsDisplayable) {
    auto toolbar = std::make_shared<cToolbar>();
    auto window = std::make_shared<cBareWindow>();
    window->setToolbar(toolbar);
    EXPECT_EQ(toolbar->getWindow(), window);
    EXPECT_EQ(scope.factory->toolbarPeers, 1);
    toolbar->setWindow(window);
    EXPECT_EQ(scope.factory->toolbarPeers, 1) << "the same window changes nothing";

    const auto first = toolbar->getNativeToolbar();
    toolbar->setWindow(nullptr);
    EXPECT_EQ(scope.factory->toolbarPeers, 2);
    EXPECT_NE(toolbar->getNativeToolbar(), first);

    auto other = std::make_shared<cToolbar>();
    window->setToolbar(toolbar);
    std::vector<bool> displayable;
    toolbar->displayableChanged.addHandler([&](bool value) { displayable.push_back(value); });
    window->setDisplayable(true);
    window->setToolbar(other);
    EXPECT_EQ(displayable, (std::vector<bool>{true, false}));
    EXPECT_EQ(toolbar->getWindow(), nullptr);
    EXPECT_TRUE(other->isDisplayable());
    EXPECT_EQ(window->getToolbar(), other);
}

struct sSelectionStep {
    int segment;  // index into the three segments, -1 for the empty pointer
    bool selected;
};

struct sSelectionCase {
    const char* name;
    unsigned mode;
    std::vector<sSelectionStep> steps;
    bool vetoAll;
    std::string events;    // "<segment><+|->" per segmentSelectionChanged
    std::string selection;  // the selected segments in selection order
};

class cSegmentSelectionTest : public testing::TestWithParam<sSelectionCase> {
protected:
    cFakeToolbarScope scope;
};

TEST_P(cSegmentSelectionTest, FiresAndKeepsTheSelection) {
    const auto& c = GetParam();
    auto button = std::make_shared<cToolbarSegmentedButton>(u"tools");
    button->setSelectionMode(c.mode);
    std::vector<tSegment> segments{makeSegment(u"A"), makeSegment(u"B"), makeSegment(u"C")};
    for (const auto& segment : segments) button->insertSegment(segment, size_t(-1));
    auto name = [&](const tSegment& segment) {
        return std::string(1, static_cast<char>('A' + button->indexOfSegment(segment)));
    };
    std::string events;
    button->segmentSelectionChanged.addHandler(
        [&](tSegment segment, bool selected) { events += name(segment) + (selected ? "+" : "-"); });
    button->segmentSelectionWillChange.addHandler([&](tSegment, bool, bool& veto) { veto = c.vetoAll; });
    for (const auto& step : c.steps)
        button->selectSegment(step.segment < 0 ? nullptr : segments[static_cast<size_t>(step.segment)],
                              step.selected);
    std::string selection;
    for (const auto& segment : button->getSelectedSegments()) selection += name(segment);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(selection, c.selection);
    EXPECT_EQ(button->selectedSegmentCount(), c.selection.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, cSegmentSelectionTest,
    testing::Values(
        // Mode 0: the old selection is dropped, not asked, before the new one.
        sSelectionCase{"singleReplaces", 0, {{0, true}, {1, true}}, false, "A+A-B+", "B"},
        sSelectionCase{"multipleKeeps", 1, {{0, true}, {1, true}}, false, "A+B+", "AB"},
        sSelectionCase{"alreadySelected", 0, {{0, true}, {0, true}}, false, "A+", "A"},
        sSelectionCase{"vetoed", 0, {{0, true}}, true, "", ""},
        sSelectionCase{"deselectOne", 1, {{2, true}, {0, true}, {2, false}}, false, "C+A+C-", "A"},
        // The empty segment deselects all without asking, even when vetoing.
        sSelectionCase{"emptyDeselectsAll", 1, {{2, true}, {0, true}, {-1, false}}, false, "C+A+C-A-", ""},
        sSelectionCase{"emptySelectsNothing", 1, {{-1, true}}, false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(cToolbarTest, SegmentInsertionRules) {
    auto button = std::make_shared<cToolbarSegmentedButton>(u"tools");
    auto a = makeSegment(u"A");
    auto b = makeSegment(u"B");
    std::vector<size_t> indices;
    button->segmentInserted.addHandler([&](tSegment, size_t index) { indices.push_back(index); });
    button->insertSegment(a, 7);
    button->insertSegment(b, 0);
    EXPECT_EQ(indices, (std::vector<size_t>{0, 0}));
    EXPECT_EQ(button->indexOfSegment(a), 1u);
    EXPECT_EQ(button->indexOfSegment(makeSegment(u"X")), 2u);
    EXPECT_FALSE(button->isSegmentSelected(nullptr));

    struct sRefusal {
        tSegment segment;
        const char16_t* message;
    };
    const sRefusal refusals[] = {
        {a, u"Button added twice to ToolbarSegmentedButton"},
        {std::make_shared<cToolbarButtonSegment>(nullptr, u"no images"),
         u"Toolbar Segmented Buttons must have images"},
    };
    for (const auto& refusal : refusals) {
        try {
            button->insertSegment(refusal.segment, 0);
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& e) {
            EXPECT_EQ(e.message, cString(refusal.message));
        }
    }
    EXPECT_EQ(button->getSegments().size(), 2u);
}

TEST_F(cToolbarTest, NativeTogglesAskOnceAndTurnBackAVetoedOne) {
    auto toolbar = std::make_shared<cToolbar>();
    auto button = std::make_shared<cToolbarSegmentedButton>(u"tools");
    auto a = makeSegment(u"A");
    button->insertSegment(a, 0);
    toolbar->insertItem(button, 0);
    int asked = 0;
    bool veto = true;
    button->segmentSelectionWillChange.addHandler([&](tSegment, bool, bool& v) {
        ++asked;
        v = veto;
    });
    auto& native = fakeItem(*button);

    bool proposed = true;
    native.segmentWillToggle.fire(a, proposed);
    EXPECT_FALSE(proposed) << "the control keeps its state";
    veto = false;
    proposed = true;
    native.segmentWillToggle.fire(a, proposed);
    EXPECT_TRUE(proposed);
    native.segmentToggled.fire(a, true);
    EXPECT_EQ(asked, 2) << "the user's toggle is not asked about again";
    EXPECT_TRUE(button->isSegmentSelected(a));
}

TEST_F(cToolbarTest, PopupMenuGoesToTheNativeItemOnly) {
    auto loose = std::make_shared<cToolbarButton>(u"Loose");
    loose->showPopupMenu(nullptr);
    EXPECT_EQ(loose->getNativeHandle(), nullptr);

    auto toolbar = std::make_shared<cToolbar>();
    auto button = std::make_shared<cToolbarButton>(u"Menu");
    toolbar->insertItem(button, size_t(-1));
    button->showPopupMenu(nullptr);
    EXPECT_EQ(fakeItem(*button).popupMenus, 1);
}

TEST_F(cToolbarTest, PopupWindowButtonOpensItsPopupAgainstItsControl) {
    cRecordingPeerScope peers;
    auto toolbar = std::make_shared<cToolbar>();
    auto button = std::make_shared<cToolbarPopupWindowButton>(u"Colours");
    toolbar->insertItem(button, size_t(-1));
    button->actionPerformed.fire();  // no popup: nothing happens

    auto control = std::make_shared<cTestComponent>("control");
    fakeItem(*button).component = control;
    auto popup = cPopupWindow::create(nullptr, true, true, true);
    popup->setPreferredSide(cPopupWindow::sideBelow);
    button->setPopupWindow(popup);
    button->actionPerformed.fire();
    EXPECT_EQ(popup->getAnchor(), control);
    EXPECT_EQ(popup->getAnchorRect(), Rectangle<int>(0, 0, 0, 0));
    // Without a main window whose toolbar is at the top, it opens above.
    EXPECT_EQ(popup->getPreferredSide(), cPopupWindow::sideAbove);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->isDisplayable());
}

TEST_F(cToolbarTest, ToggleSelectionHonoursTheVeto) {
    auto button = std::make_shared<cToolbarButton>(u"Pin");
    button->setKind(cToolbarButton::kindToggle);
    int changed = 0;
    bool keep = true;
    button->selectedWillChange.addHandler([&](bool& proposed) {
        if (keep) proposed = false;
    });
    button->selectedChanged.addHandler([&](bool) { ++changed; });
    button->setSelected(true);
    EXPECT_FALSE(button->isSelected());
    keep = false;
    button->setSelected(true);
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(changed, 1);
}

}  // namespace
}  // namespace zemUITest
