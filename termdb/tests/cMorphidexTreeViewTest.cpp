/*
 * Checks how the tree view builds its data source and table pane and how later changes reach them.
 * Both objects exist once the view has been inserted into a parent that has a peer; a database and
 * view set earlier are held by the tree and handed over then. Changes made after that go straight
 * to the source, whose reload event is counted. The fixture supplies the English locale, a small
 * database and the parent.
 */
#include "termdb/cMorphidexTreeView.h"

#include "termdb/cMorphidexTableTreeDataSource.h"
#include "termdb/tests/MorphidexTreeTestSupport.h"

#include "ui/overlay/table/cOverlayControlTableTreePane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"

#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using zemUI::IndexPath;
using zemTest::treeRow;

class cMorphidexTreeViewTest : public zemTest::cLocaleFixture {
protected:
    // The base fixture is set up before the language is switched, and the language before the body
    // is built.
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        database = zemTest::makeSmallBody();
        parent->ensurePeerIfMissing();
    }
    // Gives the panel its peer, which makes the source and the pane.
    void attach(const std::shared_ptr<zemMorphidex::cMorphidexTreeView>& tree) {
        parent->insertComponent(tree, zemUI::cContainer::kAppend);
        ASSERT_NE(tree->getDataSource(), nullptr);
    }

    // Declared first so that it is destroyed last: the parent and the trees inserted into it go
    // away while the recording peers are still in force.
    zemUITest::cRecordingPeerScope scope;
    std::shared_ptr<zemUITest::cTestContainer> parent = std::make_shared<zemUITest::cTestContainer>("parent", true);
    std::shared_ptr<zemMorphidex::cMorphidex> database;
};

// The flag is fixed at construction and shows up in the source as a line break or a dash between
// the two languages of a row. Both trees end up in the same parent.
TEST_F(cMorphidexTreeViewTest, SeparatesTheLanguagesByTheMultiLineFlag) {
    for (const bool multiLine : {false, true}) {
        auto tree = std::make_shared<zemMorphidex::cMorphidexTreeView>(multiLine);
        attach(tree);
        EXPECT_EQ(tree->getDataSource()->getLanguageSeparator(),
                  zemCore::cString(multiLine ? u"\r\n" : u" - "));
    }
}

TEST_F(cMorphidexTreeViewTest, MakesTheSourceAndPaneWithItsPeer) {
    auto tree = std::make_shared<zemMorphidex::cMorphidexTreeView>(false);
    const auto view = zemTest::makeTreeView(database, zemTest::kSmallBodyRegions);
    tree->setMorphidex(database);
    tree->setView(view);
    // Setting the database and view does not create anything by itself; both getters stay null
    // until the tree is attached.
    EXPECT_EQ(tree->getDataSource(), nullptr);
    EXPECT_EQ(tree->getTablePane(), nullptr);
    attach(tree);

    const auto source = tree->getDataSource();
    EXPECT_EQ(source->getMorphidex(), database);
    EXPECT_EQ(source->getView(), view);
    const auto pane = tree->getTablePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->getDataSource(), source);
    EXPECT_FALSE(pane->getShowsRoot());
    ASSERT_EQ(pane->getColumns().size(), 1u);
    EXPECT_EQ(pane->getColumns()[0]->type, 3);
    EXPECT_EQ(pane->getColumns()[0]->title, zemCore::cString(u"Anatomy"));
    // Index 0 is the one column there is, so asking for the next one gives null.
    EXPECT_EQ(tree->createColumn(1), nullptr);
    // The top rows, collapsed.
    EXPECT_EQ(pane->numberOfRows(), 2);
    EXPECT_EQ(source->getText(pane->indexPathForRow(1), 0), zemCore::cString(u"Leg"));
    ASSERT_NE(tree->getGraphicsView(), nullptr);
    EXPECT_EQ(tree->getGraphicsView()->getContent(), pane);
    ASSERT_EQ(tree->getComponents().size(), 1u);
    EXPECT_EQ(tree->getComponents()[0], tree->getGraphicsView());
}

// The tree is attached empty here, the reverse of the test before, so each setter acts on a source
// that already exists.
TEST_F(cMorphidexTreeViewTest, PassesLaterChangesOnAndReloadsOnTheSameView) {
    auto tree = std::make_shared<zemMorphidex::cMorphidexTreeView>(false);
    attach(tree);
    const auto source = tree->getDataSource();
    int reloads = 0;
    source->reloaded.addListener(1, [&] { ++reloads; });
    tree->setMorphidex(database);
    EXPECT_EQ(source->getMorphidex(), database);
    EXPECT_EQ(reloads, 0) << "no view yet";
    const auto view = zemTest::makeTreeView(database, zemTest::kSmallBodySystems);
    tree->setView(view);
    // Setting the same view again must still reload: two calls give two reloads. Setting the same
    // database again, below, leaves the count at 2.
    tree->setView(view);
    EXPECT_EQ(reloads, 2);
    tree->setMorphidex(database);
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(tree->getTablePane()->numberOfRows(), 2);
    EXPECT_EQ(source->getText(tree->getTablePane()->indexPathForRow(0), 0), zemCore::cString(u"Skeletal System"));
}

}  // namespace
