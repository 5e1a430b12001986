/*
 * Checks the list view that puts the list, its data source, the table pane and the search field
 * together. The data source exists as soon as the view is made, while the pane comes only with the
 * peer, so tests of the pane first attach the view to a parent that has one. Language and pins are
 * set through start before the view is made, because they decide its lines and columns. The
 * identifiers option and the search text are followed while the view lives.
 */
#include "app/views/cMorphidexListView.h"

#include "app/views/cMorphidexList.h"
#include "app/views/cMorphidexListDataSource.h"
#include "app/views/tests/StructureListTestSupport.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/overlay/table/IndexPath.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "ui/widgets/cSearchField.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using zemCore::cString;
using zemUI::IndexPath;

// Members are made in order, so scope is in place before parent is made and goes after it.
class cMorphidexListViewTest : public LumivorTest::cStructureListTest {
protected:
    void SetUp() override {
        cStructureListTest::SetUp();
        // The parent needs its own peer first, so that a view inserted later gets one at once.
        parent->ensurePeerIfMissing();
    }
    void TearDown() override {
        // A test may leave its view in the parent. Releasing the parent first drops that hold on
        // the view before the base fixture takes the dataset down.
        parent.reset();
        cStructureListTest::TearDown();
    }
    // Gives the view its peer, which makes the pane.
    void attach(const std::shared_ptr<Lumivor::cMorphidexListView>& view) {
        parent->insertComponent(view, zemUI::cContainer::kAppend);
        // The assertion leaves only this helper. The test itself goes on after a failure here.
        ASSERT_NE(view->getPane(), nullptr);
    }

    zemUITest::cRecordingPeerScope scope;
    std::shared_ptr<zemUITest::cTestContainer> parent = std::make_shared<zemUITest::cTestContainer>("parent", true);
};

TEST_F(cMorphidexListViewTest, ShowsTwoLinesInEveryLanguageButExactlyEnglish) {
    struct sCase {
        const char16_t* code;
        bool multiLine;
    };
    // Only the exact code "en" gives one line. "en-US" already counts as another language and gets
    // two, like Japanese.
    for (const sCase& each : {sCase{u"en", false}, sCase{u"en-US", true}, sCase{u"ja", true}}) {
        SCOPED_TRACE(cString(each.code).toStdString());
        start(each.code, true);
        auto view = std::make_shared<Lumivor::cMorphidexListView>();
        EXPECT_EQ(view->isMultiLine(), each.multiLine);
        // The separator joins the two halves of a name, so it is a line break where the row has
        // two lines and a dash where it has one.
        EXPECT_EQ(view->getDataSource()->getSeparator(), cString(each.multiLine ? u"\r\n" : u" - "));
        attach(view);
        EXPECT_EQ(view->getPane()->getLinesPerRow(), each.multiLine ? 2 : 1);
        // Takes the view out again, so that the next round starts with an empty parent.
        parent->removeComponent(view);
    }
}

TEST_F(cMorphidexListViewTest, BuildsTheColumnsAndThePaneWithItsPeer) {
    for (const bool pinsEnabled : {true, false}) {
        SCOPED_TRACE(pinsEnabled);
        start(u"en", pinsEnabled);
        auto view = std::make_shared<Lumivor::cMorphidexListView>();
        // Before the peer there is no pane, so code that uses getPane must wait until the view is
        // attached.
        EXPECT_EQ(view->getPane(), nullptr);
        attach(view);
        const auto& columns = view->getPane()->getColumns();
        std::vector<cString> titles;
        for (const auto& column : columns) titles.push_back(column->title);
        std::vector<cString> expected{u"Visible", u"Highlighted"};
        // With pins there are four columns and without them three. The text column comes last in
        // both cases.
        if (pinsEnabled) expected.push_back(u"Pinned");
        expected.push_back(u"Anatomy");
        EXPECT_EQ(titles, expected);
        // Writing i + 1 < size() leaves out the last column and stays correct for an empty list,
        // where size() - 1 would wrap around.
        for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
            EXPECT_EQ(columns[i]->type, 2);
            EXPECT_EQ(columns[i]->imageSets.size(), 1u) << "the toggle pictures load";
            EXPECT_TRUE(columns[i]->hidesDisabledCells);
        }
        EXPECT_EQ(columns.back()->type, 3);
        for (const auto& column : columns) EXPECT_EQ(column->width, -1.0f);
        // The pane must show the view's own source, as the filter and the identifiers option act
        // on that one.
        EXPECT_EQ(view->getPane()->getDataSource(), view->getDataSource());
        EXPECT_EQ(view->getPane()->getTextCellTrimming(), zemGraphics::TextTrimming::EllipsisPath)
            << "names cut in the middle: the sides of a pair differ at their ends";
        EXPECT_FALSE(view->getPane()->getIndexTitles().empty()) << "the letter index";
        ASSERT_NE(view->getGraphicsView(), nullptr);
        EXPECT_EQ(view->getGraphicsView()->getContent(), view->getPane());
        const auto layout = std::dynamic_pointer_cast<zemUI::cBorderLayoutManager>(view->getLayoutManager());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->getGap(), 8);
        EXPECT_EQ(layout->getRegionComponent(zemUI::cBorderLayoutManager::kCentre), view->getGraphicsView());
        parent->removeComponent(view);
    }
}

TEST_F(cMorphidexListViewTest, ShowsTheDatasetCurrentBeforeTheViewWasMade) {
    start(u"en", true);
    activate();
    // The dataset became current before this view existed, so the view must fetch it by itself and
    // cannot wait for a change event.
    auto view = std::make_shared<Lumivor::cMorphidexListView>();
    attach(view);
    EXPECT_EQ(view->getList()->getStateModel(), data->stateModel());
    EXPECT_EQ(view->getPane()->numberOfRows(), 13);
}

TEST_F(cMorphidexListViewTest, FollowsTheIdentifiersOption) {
    start(u"en", true);
    auto view = std::make_shared<Lumivor::cMorphidexListView>();
    EXPECT_FALSE(view->getDataSource()->getShowIdentifiers());
    activate();
    store().setValue(Lumivor::KVRProperty::DisplayIds, true);
    // The suffix must start exactly where the plain name ends, so its position equals the length
    // of that name. Row 0 is structure 22.
    EXPECT_EQ(view->getDataSource()->getText(IndexPath(0), 3).indexOf(cString(u" (Structure Id: 22, Mask Id: 22)")),
              cString(u"Anterior Ramus (Intercostal Nerve) [T2] - Left").length());
    // Turning the option off must reach the living view and take the suffix away again.
    store().setValue(Lumivor::KVRProperty::DisplayIds, false);
    EXPECT_EQ(view->getDataSource()->getText(IndexPath(0), 3),
              cString(u"Anterior Ramus (Intercostal Nerve) [T2] - Left"));
    // A view made while the option is on shows the identifiers at once.
    store().setValue(Lumivor::KVRProperty::DisplayIds, true);
    EXPECT_TRUE(std::make_shared<Lumivor::cMorphidexListView>()->getDataSource()->getShowIdentifiers());
}

TEST_F(cMorphidexListViewTest, FiltersByTheSearchFieldItFollows) {
    start(u"en", true);
    activate();
    auto view = std::make_shared<Lumivor::cMorphidexListView>();
    auto field = std::make_shared<zemUI::cSearchField>();
    // The text is there before the view gets the field, so setSearchField must apply it at once:
    // three rows, the kidney and its two sides.
    field->setText(u"kidney");
    view->setSearchField(field);
    EXPECT_EQ(view->getDataSource()->numberOfRows(), 3u);
    field->setText(u"gray");
    EXPECT_EQ(view->getDataSource()->numberOfRows(), 2u);

    // A replaced field is left; an empty one clears the filter.
    auto other = std::make_shared<zemUI::cSearchField>();
    view->setSearchField(other);
    EXPECT_EQ(view->getDataSource()->numberOfRows(), 13u);
    // The first field still exists and changes, but the view no longer follows it, so all 13 rows
    // stay.
    field->setText(u"kidney");
    EXPECT_EQ(view->getDataSource()->numberOfRows(), 13u);
    other->setText(u"foot");
    EXPECT_EQ(view->getDataSource()->numberOfRows(), 1u);
    // Passing null both clears the filter and ends the link to the field. The later text in other
    // therefore changes nothing.
    view->setSearchField(nullptr);
    EXPECT_EQ(view->getDataSource()->getSearchText(), cString());
    EXPECT_EQ(view->getDataSource()->numberOfRows(), 13u);
    other->setText(u"gray");
    EXPECT_EQ(view->getDataSource()->numberOfRows(), 13u);
}

TEST_F(cMorphidexListViewTest, FiresTitleChangedOnlyForANewTitle) {
    start(u"en", true);
    auto view = std::make_shared<Lumivor::cMorphidexListView>();
    std::vector<cString> titles;
    view->titleChanged.addHandler([&](const cString& title) { titles.push_back(title); });
    view->setTitle(u"Index");
    // The repeated title must not fire, while the empty one below differs from it and does. Two
    // events come from three calls.
    view->setTitle(u"Index");
    view->setTitle(u"");
    EXPECT_EQ(titles, (std::vector<cString>{u"Index", u""}));
}

}  // namespace
