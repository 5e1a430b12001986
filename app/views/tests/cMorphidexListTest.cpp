/*
 * Checks the morphidex list together with its data source: the list takes its structures from the
 * active dataset, and the source turns them into rows, texts and toggle cells. A test calls start
 * first, then makes the list before or after activate, so both a later and an already current
 * dataset are covered. Changes go in through the source's cells, the dataset's models or the
 * settings store, and the tests read back rows, object states, colours and event counts. Several
 * tests count events, because one user action must not cause several rebuilds, reloads or undo
 * steps.
 */
#include "app/views/cMorphidexList.h"
#include "app/views/cMorphidexListDataSource.h"

#include "app/views/tests/StructureListTestSupport.h"

#include "termdb/cIdentifiableObjectStateModelUndoableProducer.h"
#include "ui/overlay/table/IndexPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using LumivorTest::cStructureListDataset;
using zemCore::cString;
using zemUI::IndexPath;

// These are the toggle columns of the source. The tests read the row text from column 3, the one
// after the pinned column.
constexpr int kVisibleColumn = 0;
constexpr int kHighlightedColumn = 1;
constexpr int kPinnedColumn = 2;

// Added structures and their parts by the stored English name ("en-US",
// case ignored, digits by value), then none, left, right.
const std::vector<std::uint16_t> kListOrder{22, 23, 6, 3, 32, 31, 237, 238, 239, 2, 9, 5, 4};

// Reduces structures to their identifiers in row order, so one comparison checks content, order
// and count together.
std::vector<std::uint16_t> structureIds(const std::vector<std::shared_ptr<zemMorphidex::cStructure>>& structures) {
    std::vector<std::uint16_t> ids;
    for (const auto& structure : structures) ids.push_back(structure->getIdentifier());
    return ids;
}

// Members go in reverse order, so the source is released before the list, and both before the
// dataset that the base fixture keeps.
class cMorphidexListTest : public LumivorTest::cStructureListTest {
protected:
    // The list and its source as the list view makes them, after the
    // dataset became current.
    void makeList(bool multiLine = false) {
        // A second call replaces both objects, so handlers added to the earlier pair hear nothing
        // from the new one. Add handlers after this call.
        list = std::make_shared<Lumivor::cMorphidexList>();
        source = std::make_shared<Lumivor::cMorphidexListDataSource>(multiLine);
        source->setList(list);
    }
    // Searches the rows as they are now, so the result depends on the current filter. In the full
    // list structure 2 is at row 9. ADD_FAILURE does not stop the test, and the caller goes on
    // with row -1.
    int rowOf(std::uint16_t id) const {
        const auto ids = structureIds(source->getRows());
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return static_cast<int>(i);
        ADD_FAILURE() << "no row for structure " << id;
        return -1;
    }
    // The cell reads 0 for off, 1 for on and 2 for a branch whose objects differ.
    int toggle(std::uint16_t id, int column) { return source->getToggleState(IndexPath(rowOf(id)), column); }
    void click(std::uint16_t id, int column) {
        // As the pane does: off when the cell reads on, else on.
        source->setToggleState(toggle(id, column) == 1 ? 0 : 1, IndexPath(rowOf(id)), column);
    }

    std::shared_ptr<Lumivor::cMorphidexList> list;
    std::shared_ptr<Lumivor::cMorphidexListDataSource> source;
};

TEST_F(cMorphidexListTest, ListsAddedStructuresWithTheirPartsInNameOrder) {
    // Both languages must give the same order, since sorting goes by the stored English name and
    // not by the name shown.
    for (const char16_t* code : {u"en", u"ja"}) {
        SCOPED_TRACE(cString(code).toStdString());
        start(code, true);
        makeList();
        activate();
        EXPECT_EQ(structureIds(list->getStructures()), kListOrder);
        EXPECT_EQ(structureIds(source->getRows()), kListOrder);
        EXPECT_EQ(list->getStateModel(), data->stateModel());
    }
}

TEST_F(cMorphidexListTest, FollowsTheActiveDatasetAndFiresForEveryRebuild) {
    start(u"en", true);
    makeList();
    EXPECT_TRUE(list->getStructures().empty());
    int rebuilds = 0;
    // The handler is added before activate, so the count includes the first filling of the list.
    list->listChanged.addHandler([&] { ++rebuilds; });
    activate();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(source->numberOfRows(), kListOrder.size());
    // Setting the state model the list already has is no change and must not fire a rebuild.
    list->setStateModel(data->stateModel());
    EXPECT_EQ(rebuilds, 1);
    // Losing the dataset counts as a rebuild too: the list empties, and the source follows with no
    // rows.
    deactivate();
    EXPECT_EQ(rebuilds, 2);
    EXPECT_TRUE(list->getStructures().empty());
    EXPECT_EQ(source->numberOfRows(), 0u);
    // With no rows left even row 0 is past the end, and its text is empty.
    EXPECT_EQ(source->getText(IndexPath(0), 3), cString());
}

TEST_F(cMorphidexListTest, RelaysStateEventsWithoutRebuilding) {
    start(u"en", true);
    activate();
    makeList();
    int rebuilds = 0;
    int relayed = 0;
    int refreshed = 0;
    list->listChanged.addHandler([&] { ++rebuilds; });
    list->stateChanged.addHandler([&](const zemMorphidex::cMorphidexStateModelEvent&) { ++relayed; });
    source->contentChanged.addHandler([&] { ++refreshed; });
    // A visibility change leaves the set of structures alone. It must reach the state and content
    // handlers once each, while listChanged stays silent.
    data->objects().setVisible(22, true);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(relayed, 1);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(cMorphidexListTest, FiltersByTheFormattedNameIgnoringCase) {
    start(u"en", true);
    activate();
    makeList();
    int reloads = 0;
    source->reloaded.addHandler([&] { ++reloads; });

    // A filter that matches nothing still counts as a reload, the first of the three counted
    // below.
    source->setSearchText(u"zzz");
    EXPECT_EQ(source->numberOfRows(), 0u);
    // The case differs from the stored name on purpose. The two matches keep their order from the
    // full list, 32 before 31.
    source->setSearchText(u"gray SUBSTANCE");
    EXPECT_EQ(structureIds(source->getRows()), (std::vector<std::uint16_t>{32, 31}));
    // The side word is part of the formatted name.
    source->setSearchText(u"kidney - l");
    EXPECT_EQ(structureIds(source->getRows()), (std::vector<std::uint16_t>{238}));
    EXPECT_EQ(reloads, 3);
    // The same text again must not reload. Clearing it is a change, so it brings the fourth reload
    // and the full list in its old order.
    source->setSearchText(u"kidney - l");
    EXPECT_EQ(reloads, 3);
    source->setSearchText(u"");
    EXPECT_EQ(structureIds(source->getRows()), kListOrder);
    EXPECT_EQ(reloads, 4);
}

TEST_F(cMorphidexListTest, MatchesTheEnglishHalfOfATranslatedRow) {
    start(u"ja", true);
    activate();
    makeList(true);
    // The shown name is Japanese, yet the English text finds the row, because a two-line row is
    // searched in both halves.
    source->setSearchText(u"KIDNEY - RIGHT");
    ASSERT_EQ(structureIds(source->getRows()), (std::vector<std::uint16_t>{239}));
    const cString text = source->getText(IndexPath(0), 3);
    // The translated name must start the text at position 0, and the English half must follow a
    // line break, at a position above 0.
    EXPECT_EQ(text.indexOf(cString(u"腎臓")), 0) << text.toStdString();
    EXPECT_GT(text.indexOf(cString(u"\r\nKidney - Right")), 0) << text.toStdString();
}

TEST_F(cMorphidexListTest, AppendsTheIdentifiersWhenAsked) {
    start(u"en", true);
    activate();
    makeList();
    int reloads = 0;
    source->reloaded.addHandler([&] { ++reloads; });
    source->setShowIdentifiers(true);
    // The repeated call changes nothing, so only the first one reloads.
    source->setShowIdentifiers(true);
    EXPECT_EQ(reloads, 1);
    // The structure and mask identifiers are separate numbers: structure 238 has mask 38, and
    // structure 6, which has no object, shows mask 0.
    EXPECT_EQ(source->getText(IndexPath(rowOf(238)), 3), cString(u"Kidney - Left (Structure Id: 238, Mask Id: 38)"));
    EXPECT_EQ(source->getText(IndexPath(rowOf(6)), 3),
              cString(u"Cartilage of the Metatarsal [IV] - Left (Structure Id: 6, Mask Id: 0)"));
    source->setShowIdentifiers(false);
    EXPECT_EQ(source->getText(IndexPath(rowOf(238)), 3), cString(u"Kidney - Left"));
}

TEST_F(cMorphidexListTest, TogglesAStructureWithItsParts) {
    start(u"en", true);
    activate();
    makeList();
    // Lower Limb: itself, Foot, Metatarsus, Metatarsal [IV] and [III]; the
    // cartilage has no object.
    EXPECT_EQ(toggle(2, kVisibleColumn), 0);
    click(2, kVisibleColumn);
    EXPECT_EQ(toggle(2, kVisibleColumn), 1);
    for (const std::uint16_t object : {2u, 3u, 4u, 5u, 9u}) EXPECT_TRUE(data->objects().isVisible(object)) << object;
    EXPECT_FALSE(data->objects().isVisible(22));

    // With one of the five objects off, Lower Limb reads mixed (2), while Metatarsal [IV] still
    // has its own object on and reads 1.
    click(9, kVisibleColumn);
    EXPECT_FALSE(data->objects().isVisible(9));
    EXPECT_EQ(toggle(2, kVisibleColumn), 2);
    EXPECT_EQ(toggle(5, kVisibleColumn), 1);
    // A mixed cell turns the whole branch on, then off.
    click(2, kVisibleColumn);
    EXPECT_EQ(toggle(2, kVisibleColumn), 1);
    EXPECT_TRUE(data->objects().isVisible(9));
    click(2, kVisibleColumn);
    EXPECT_EQ(toggle(2, kVisibleColumn), 0);
    for (const std::uint16_t object : {2u, 3u, 4u, 5u, 9u}) EXPECT_FALSE(data->objects().isVisible(object)) << object;

    click(22, kPinnedColumn);
    // Pinning shows in the object's state as the bit of value 8. The mask leaves the other state
    // bits out of the comparison.
    EXPECT_EQ(data->objects().getState(22) & 8, 8);
    EXPECT_EQ(toggle(22, kPinnedColumn), 1);
}

TEST_F(cMorphidexListTest, APartWithoutAnObjectReadsOffAndChangesNothing) {
    start(u"en", true);
    activate();
    makeList();
    int events = 0;
    // Listens on the object model itself, so a write that leaves the cell reading off would still
    // be counted.
    data->objects().stateChanged.addHandler([&](const zemMorphidex::cIdentifiableObjectStateModelEvent&) { ++events; });
    for (const int column : {kVisibleColumn, kHighlightedColumn, kPinnedColumn}) {
        EXPECT_EQ(toggle(6, column), 0);
        click(6, column);
        EXPECT_EQ(toggle(6, column), 0);
    }
    EXPECT_EQ(events, 0);
    // Highlighting can also set colours, so the colour of structure 5 is checked as well as the
    // event count.
    EXPECT_EQ(data->colors().getColor(5, false), cStructureListDataset::kPartColor);
}

TEST_F(cMorphidexListTest, OneClickIsOneEventAndOneUndoStep) {
    start(u"en", true);
    activate();
    makeList();
    const auto producer = std::make_shared<zemMorphidex::cIdentifiableObjectStateModelUndoableProducer>();
    // The producer must watch the model before the first click, as it can only turn changes it
    // hears of into undo steps.
    producer->setStateModel(data->stateModel()->getObjectStateModel());
    int undoSteps = 0;
    producer->undoableCreated.addHandler([&](std::shared_ptr<zemUtilities::cUndoable>) { ++undoSteps; });
    int events = 0;
    data->objects().stateChanged.addHandler([&](const zemMorphidex::cIdentifiableObjectStateModelEvent&) { ++events; });

    for (const int column : {kVisibleColumn, kHighlightedColumn, kPinnedColumn}) {
        SCOPED_TRACE(column);
        events = undoSteps = 0;
        // Structure 2 has five objects in its branch. They must change as one batch, or a single
        // click would need several undos.
        click(2, column);
        EXPECT_EQ(events, 1);
        EXPECT_EQ(undoSteps, 1);
    }
    // Detaches the producer from the model before the producer goes out of scope.
    producer->setStateModel(nullptr);
}

TEST_F(cMorphidexListTest, HighlightingUnderTheNoColourValueKeepsThePresentColours) {
    start(u"en", true);
    activate();
    makeList();
    const zemMath::Color4<unsigned char> custom{1, 2, 3, 255};
    data->colors().setCustomColor(5, custom);
    click(4, kHighlightedColumn);
    EXPECT_TRUE(data->objects().isHighlighted(4));
    EXPECT_TRUE(data->objects().isHighlighted(5));
    // Metatarsus keeps its default colour and Metatarsal [IV] its custom
    // one, both now as custom colours.
    EXPECT_EQ(data->colors().getColor(4, false), cStructureListDataset::kWholeColor);
    EXPECT_EQ(data->colors().getColor(5, false), custom);
    // The colour alone would not show the difference, since the custom colour equals the default.
    // The entry in the custom colours does.
    EXPECT_EQ(data->colors().getCustomColors().count(4), 1u);

    // Un-highlighting leaves the colours; a colour of
    // KVRProperty::HighlightColor goes to the whole branch.
    click(4, kHighlightedColumn);
    EXPECT_FALSE(data->objects().isHighlighted(4));
    EXPECT_EQ(data->colors().getColor(5, false), custom);
    const zemMath::Color4<unsigned char> yellow{255, 255, 0, 255};
    // The new value is set while the branch is not highlighted, so the next click is the one that
    // applies it.
    store().setValue(Lumivor::KVRProperty::HighlightColor, yellow);
    click(4, kHighlightedColumn);
    EXPECT_EQ(data->colors().getColor(4, false), yellow);
    EXPECT_EQ(data->colors().getColor(5, false), yellow);
    EXPECT_EQ(data->colors().getColor(9, false), yellow);
}

TEST_F(cMorphidexListTest, EnablesPinnedCellsOverDatasetPins) {
    start(u"en", true);
    activate();
    makeList();
    // Structures 5 and 22 carry pins. Structures 4, 3 and 2 are enabled because 5 lies in their
    // branches, while 9, a sibling without pins, is not. The visible column does not depend on
    // pins.
    EXPECT_TRUE(source->getPinsEnabled());
    // Pins on Metatarsal [IV] (a part of Lower Limb) and [T2].
    for (const std::uint16_t id : {5u, 4u, 3u, 2u, 22u})
        EXPECT_TRUE(source->isCellEnabled(IndexPath(rowOf(id)), kPinnedColumn)) << id;
    for (const std::uint16_t id : {23u, 9u, 6u, 238u})
        EXPECT_FALSE(source->isCellEnabled(IndexPath(rowOf(id)), kPinnedColumn)) << id;
    EXPECT_TRUE(source->isCellEnabled(IndexPath(rowOf(23)), kVisibleColumn));

    // Without structure pins when the source is made, every cell is enabled.
    store().setValue(Lumivor::KVRProperty::PinsEnabled, false);
    makeList();
    EXPECT_TRUE(source->isCellEnabled(IndexPath(rowOf(23)), kPinnedColumn));
}

TEST_F(cMorphidexListTest, RowsPastTheCountReadOffAndChangeNothing) {
    start(u"en", true);
    activate();
    makeList();
    // Rows count from 0, so with 13 rows the index 13 is the first one past the end.
    const IndexPath past(kListOrder.size());
    EXPECT_EQ(source->getToggleState(past, kVisibleColumn), 0);
    source->setToggleState(1, past, kVisibleColumn);
    // A row past the end reads as enabled even though pins are on and it has no structure.
    EXPECT_TRUE(source->isCellEnabled(past, kPinnedColumn));
    EXPECT_EQ(source->getText(past, 3), cString());
}

TEST_F(cMorphidexListTest, AListOrSourceGoneReceivesNothing) {
    start(u"en", true);
    activate();
    makeList();
    // The list outlives its source, then goes before the dataset manager
    // and the state model.
    source.reset();
    int relayed = 0;
    // Shows that the list goes on relaying by itself once the source is gone.
    list->stateChanged.addHandler([&](const zemMorphidex::cMorphidexStateModelEvent&) { ++relayed; });
    data->objects().setVisible(23, true);
    EXPECT_EQ(relayed, 1);
    list.reset();
    // No value is checked from here on. The state change and the dataset switches must simply run
    // through with no handler reaching the destroyed list or source.
    data->objects().setVisible(23, false);
    deactivate();
    activate();
}

}  // namespace
