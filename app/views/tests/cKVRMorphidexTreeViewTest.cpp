/*
 * Drives the regions tree through a test dataset and reads the results back from its data source,
 * its table pane and the dataset's object states and colours. A test calls start first, which puts
 * the regions view in the property store, then makes the tree and attaches it to a parent with a
 * peer; from then on the tree has a data source. The dataset becomes current through activate,
 * before or after attach, and both orders are covered. Clicks go in at the data source as toggle
 * states and come out as visibility, highlights and colours.
 */
#include "app/views/cKVRMorphidexTreeView.h"

#include "app/views/tests/StructureListTestSupport.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/overlay/table/IndexPath.h"
#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using LumivorTest::cStructureListDataset;
using zemCore::cString;
using zemUI::IndexPath;

// Top rows Lower Limb (2), Spinal Cord (30) and Urinary System (80), each
// with its parts below.
const char* const kRegionsDocument = R"({"name": "regions", "view": [{"structure": 2, "relationships": ["part-of"]},
    {"structure": 30, "relationships": ["part-of"]}, {"structure": 80, "relationships": ["part-of"]}]})";

class cKVRMorphidexTreeViewTest : public LumivorTest::cStructureListTest {
protected:
    void SetUp() override {
        cStructureListTest::SetUp();
        parent->ensurePeerIfMissing();
    }
    // The parent, and with it a tree still attached, is let go before the base fixture takes down
    // what it set up.
    void TearDown() override {
        parent.reset();
        cStructureListTest::TearDown();
    }
    // The base start has to run first, since the view is loaded against the Morphidex of the state
    // model in data. It is stored under RegionsView, the same property that makeTree hands to the
    // tree.
    void start(bool pinsEnabled) {
        cStructureListTest::start(u"en", pinsEnabled);
        store().setValue(Lumivor::KVRProperty::RegionsView,
                         std::shared_ptr<zemMorphidex::cMorphidexView>(zemMorphidex::cMorphidex::loadView(
                             data->stateModel()->getMorphidex(), zemImagingTest::parseFixtureJson(kRegionsDocument))));
    }
    // The regions tree; its option panel stands in for the anatomy view's
    // and records what the tree asked of it.
    std::shared_ptr<Lumivor::cKVRMorphidexTreeView> makeTree() {
        return std::make_shared<Lumivor::cKVRMorphidexTreeView>(
            Lumivor::KVRProperty::RegionsView, false,
            [this](bool search, bool collapse, std::function<void()> collapseRequested) {
                panelRequests.push_back({search, collapse});
                pressCollapse = std::move(collapseRequested);
                return std::make_shared<zemUITest::cTestComponent>("option panel");
            });
    }
    // ASSERT_NE leaves its function by a plain return, so this helper must stay void.
    void attach(const std::shared_ptr<Lumivor::cKVRMorphidexTreeView>& tree) {
        parent->insertComponent(tree, zemUI::cContainer::kAppend);
        ASSERT_NE(tree->getDataSource(), nullptr);
    }
    // The state sums up the whole region under the row: 0 when nothing in it is set, 1 when it is
    // set throughout, 2 when only a part is.
    int toggle(const Lumivor::cKVRMorphidexTreeView& tree, const IndexPath& row, int column) {
        return tree.getDataSource()->getToggleState(row, column);
    }
    // Any state but 1 turns into 1, so a mixed region (2) is first completed, and only a further
    // click clears it.
    void click(const Lumivor::cKVRMorphidexTreeView& tree, const IndexPath& row, int column) {
        tree.getDataSource()->setToggleState(toggle(tree, row, column) == 1 ? 0 : 1, row, column);
    }

    // Declared before the parent, so it is built first and destroyed last: peers made for the
    // parent live within the recording scope.
    zemUITest::cRecordingPeerScope scope;
    std::shared_ptr<zemUITest::cTestContainer> parent = std::make_shared<zemUITest::cTestContainer>("parent", true);
    // One (search, collapse) pair for each time the tree asks for a panel.
    std::vector<std::pair<bool, bool>> panelRequests;
    // Empty until the tree asks for its panel.
    std::function<void()> pressCollapse;
};

// Top rows are counted in the order of kRegionsDocument, so row 0 is structure 2 and row 1 is
// structure 30.
const IndexPath kLowerLimb(0);
const IndexPath kSpinalCord(1);

TEST_F(cKVRMorphidexTreeViewTest, PutsTheStateColumnsBeforeTheNames) {
    for (const bool pinsEnabled : {true, false}) {
        SCOPED_TRACE(pinsEnabled);
        start(pinsEnabled);
        auto tree = makeTree();
        attach(tree);
        std::vector<cString> titles;
        for (const auto& column : tree->getTablePane()->getColumns()) titles.push_back(column->title);
        // With pins the names are in column 3, without them in column 2; the size of this list
        // gives both that index and the first index past the end.
        std::vector<cString> expected{u"Visible", u"Highlighted"};
        if (pinsEnabled) expected.push_back(u"Pinned");
        expected.push_back(u"Anatomy");
        EXPECT_EQ(titles, expected);
        EXPECT_EQ(tree->createColumn(expected.size()), nullptr);
        // The name is the last column's only.
        activate();
        const int nameColumn = static_cast<int>(expected.size()) - 1;
        EXPECT_EQ(tree->getDataSource()->getText(kLowerLimb, nameColumn), cString(u"Lower Limb - Left"));
        EXPECT_EQ(tree->getDataSource()->getText(kLowerLimb, 0), cString());
        // The same parent serves the second pass, so the first tree has to leave it before the
        // next start.
        parent->removeComponent(tree);
    }
}

TEST_F(cKVRMorphidexTreeViewTest, PutsTheOptionPanelAboveTheTree) {
    start(true);
    auto tree = makeTree();
    attach(tree);
    // Exactly one panel is asked for, without a search field and with a collapse button.
    EXPECT_EQ(panelRequests, (std::vector<std::pair<bool, bool>>{{false, true}}));
    const auto layout = std::dynamic_pointer_cast<zemUI::cBorderLayoutManager>(tree->getLayoutManager());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getGap(), 8);
    EXPECT_EQ(layout->getRegionComponent(zemUI::cBorderLayoutManager::kTop), tree->getOptionPanel());
    EXPECT_EQ(layout->getRegionComponent(zemUI::cBorderLayoutManager::kCentre), tree->getGraphicsView());
}

// Here activate comes before attach, so the tree cannot wait for a change of dataset: it has to
// take up the one already current.
TEST_F(cKVRMorphidexTreeViewTest, ShowsTheDatasetCurrentBeforeThePeer) {
    start(true);
    auto tree = makeTree();
    activate();
    data->objects().setVisible(2, true);
    attach(tree);
    EXPECT_EQ(tree->getDataSource()->getStateModel(), data->stateModel());
    EXPECT_EQ(tree->getTablePane()->numberOfRows(), 3);
    // Only object 2 itself was made visible and its parts were not, which gives the mixed state 2
    // rather than 1.
    EXPECT_EQ(toggle(*tree, kLowerLimb, 0), 2);
    EXPECT_EQ(toggle(*tree, kSpinalCord, 0), 0);
}

TEST_F(cKVRMorphidexTreeViewTest, TogglesARegionInOneEvent) {
    start(true);
    auto tree = makeTree();
    attach(tree);
    activate();
    int events = 0;
    // The handler joins after activate, so the count holds nothing but what the click causes.
    data->objects().stateChanged.addHandler([&](const zemMorphidex::cIdentifiableObjectStateModelEvent&) { ++events; });
    click(*tree, kLowerLimb, 0);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(toggle(*tree, kLowerLimb, 0), 1);
    // The one click reaches the top structure and its parts below, at more than one level.
    for (const std::uint16_t object : {2u, 3u, 4u, 5u, 9u}) EXPECT_TRUE(data->objects().isVisible(object)) << object;
    EXPECT_TRUE(tree->getDataSource()->canSelectRow(kLowerLimb));
    // There are three top rows, so index 7 names no row and must be refused.
    EXPECT_FALSE(tree->getDataSource()->canSelectRow(IndexPath(7)));
}

TEST_F(cKVRMorphidexTreeViewTest, UnhighlightingUnderTheNoColourValueResetsToTheDefaultColour) {
    start(true);
    auto tree = makeTree();
    attach(tree);
    activate();
    const zemMath::Color4<unsigned char> custom{1, 2, 3, 255};
    data->colors().setCustomColor(5, custom);
    const zemMath::Color4<unsigned char> yellow{255, 255, 0, 255};
    store().setValue(Lumivor::KVRProperty::HighlightColor, yellow);
    // Highlighting writes the yellow over the custom colour that object 5 had, so the earlier
    // colour is no longer there to return to.
    click(*tree, kLowerLimb, 1);
    EXPECT_TRUE(data->objects().isHighlighted(5));
    EXPECT_EQ(data->colors().getColor(5, false), yellow);

    store().setValue(Lumivor::KVRProperty::HighlightColor, zemMorphidex::cColorTable::noColor);
    // The region's state is 1 by now, so this second click sends 0 and removes the highlight.
    click(*tree, kLowerLimb, 1);
    EXPECT_FALSE(data->objects().isHighlighted(5));
    // Neither the yellow nor the first custom colour (1, 2, 3) is left: each object is back at the
    // default of its own structure.
    EXPECT_EQ(data->colors().getColor(5, false), cStructureListDataset::kPartColor);
    EXPECT_EQ(data->colors().getColor(4, false), cStructureListDataset::kWholeColor);
}

TEST_F(cKVRMorphidexTreeViewTest, EnablesPinnedCellsOnlyOverDatasetPins) {
    start(true);
    auto tree = makeTree();
    attach(tree);
    // Before a dataset every pinned cell is disabled.
    EXPECT_FALSE(tree->getDataSource()->isCellEnabled(kLowerLimb, 2));
    activate();
    // Metatarsal [IV], a part of Lower Limb, has a pin; Spinal Cord's parts
    // have none.
    EXPECT_TRUE(tree->getDataSource()->isCellEnabled(kLowerLimb, 2));
    EXPECT_FALSE(tree->getDataSource()->isCellEnabled(kSpinalCord, 2));
    // The same row stays enabled in the Visible column, so the pin rule touches the Pinned column
    // alone.
    EXPECT_TRUE(tree->getDataSource()->isCellEnabled(kSpinalCord, 0));
}

TEST_F(cKVRMorphidexTreeViewTest, TheCollapseButtonFoldsToTheTopRows) {
    start(true);
    auto tree = makeTree();
    activate();
    attach(tree);
    const auto& pane = tree->getTablePane();
    // Row 1 is expanded before row 0, because expanding row 0 first would push its children into
    // row 1 and the second call would then open a different node.
    pane->expand(pane->nodeAtRow(1), false, true);
    pane->expand(pane->nodeAtRow(0), false, true);
    EXPECT_GT(pane->numberOfRows(), 3);
    // Calling an empty std::function throws, so the test stops here if the tree passed no
    // callback.
    ASSERT_TRUE(pressCollapse);
    pressCollapse();
    EXPECT_EQ(pane->numberOfRows(), 3);
}

TEST_F(cKVRMorphidexTreeViewTest, FollowsTheIdentifiersOption) {
    start(true);
    // Set before the tree exists, so the first check shows that the starting value is read, and
    // the second that a later change is followed.
    store().setValue(Lumivor::KVRProperty::DisplayIds, true);
    auto tree = makeTree();
    attach(tree);
    EXPECT_TRUE(tree->getDataSource()->getShowIdentifiers());
    store().setValue(Lumivor::KVRProperty::DisplayIds, false);
    EXPECT_FALSE(tree->getDataSource()->getShowIdentifiers());
}

TEST_F(cKVRMorphidexTreeViewTest, ASourceGoneReceivesNothing) {
    start(true);
    auto tree = makeTree();
    attach(tree);
    activate();
    // The source outlives its view and keeps its columns.
    auto source = tree->getDataSource();
    parent->removeComponent(tree);
    tree.reset();
    // The toggle has to work without the view and still reach the dataset's object states.
    source->setToggleState(1, kLowerLimb, 0);
    EXPECT_TRUE(data->objects().isVisible(2));
    // Gone, the source leaves the store.
    source.reset();
    // No expectation follows these two changes: a handler left behind by the source would run on a
    // destroyed object.
    store().setValue(Lumivor::KVRProperty::HighlightColor, zemMorphidex::cColorTable::noColor);
    store().setValue(Lumivor::KVRProperty::ActiveDataset, std::shared_ptr<Lumivor::cLumivorDataset>());
}

}  // namespace
