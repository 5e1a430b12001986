/*
 * Drives the favorites manager through adding, renaming, removing, moving, finding and applying,
 * and checks returned values together with a text log. The log is shared through the fixture and
 * holds events and saves in the order they happen, so the expected vectors fix the order of steps
 * as well as their content. It is cleared wherever set-up calls would otherwise show up in a
 * comparison. A begun item stays pending until it is committed or cancelled, and beginning another
 * of its kind is refused meanwhile. Bookmark rows count the sub-folders ahead of them, which
 * explains many of the numbers expected here.
 */
#include "app/bookmarks/cFavoritesManager.h"

#include "app/bookmarks/testing/FavoritesTestSupport.h"

#include "state/cState.h"
#include "state/cUndoManager.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/cGroupUndoable.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lumivor::cFavoritesManager;
using Lumivor::cState;
using LumivorTest::cFavoritesFixture;
using zemIO::cPath;

// Serves two ways: as an index argument it appends, and as a result it means not found or refused.
constexpr std::size_t end = cFavoritesManager::npos;

class cFavoritesManagerTest : public cFavoritesFixture {};

TEST_F(cFavoritesManagerTest, AddsBookmarksAtTheirIndexOnceAndRefusesAMissingFolder) {
    const auto a = named("A");
    const auto b = named("B");
    const auto c = named("C");
    manager->addDirectory(cPath("/"), "Heart");
    // The root's bookmarks grow as A, then B,A, then B,A,C, because index 99 lies past the end and
    // is treated as an append.
    manager->addFavorite(a, cPath("/"), end);
    manager->addFavorite(b, cPath("/"), 0);
    manager->addFavorite(c, cPath("/"), 99);
    // A is already stored, so this call leaves no event and no save in the log.
    manager->addFavorite(a, cPath("/Heart/"), 0);
    EXPECT_EQ(names(manager->getFavorites(cPath("/"), false)), "B,A,C");
    // This list follows the order of adding, not the order within a folder.
    EXPECT_EQ(names(manager->getAllFavorites()), "A,B,C");
    // The folder Heart takes row 0, so B, A and C stand at rows 1, 2 and 3.
    EXPECT_EQ(manager->rowOfFavorite(c, cPath("/")), 3u);
    // Adding a folder logs an event without a save, while each new bookmark is saved before its
    // event goes out. A and B both report row 1 because B was put in front of A later.
    EXPECT_EQ(log, (std::vector<std::string>{"added folder /Heart/ 0 false", "save", "added A / 1 false", "save",
                                             "added B / 1 false", "save", "added C / 3 false"}));

    const auto d = named("D");
    try {
        manager->addFavorite(d, cPath("/Lungs/"), end);
        ADD_FAILURE() << "no exception";
    } catch (const zemCore::cExceptionBase& error) {
        EXPECT_EQ(error.message, "Trying to add favorite to invalid directory");
    }
    // The refused bookmark must not stay behind in the overall list after the exception.
    EXPECT_EQ(manager->indexOfFavorite(d), end);
}

TEST_F(cFavoritesManagerTest, APendingBookmarkHoldsBackEverySaveUntilItIsCommitted) {
    const auto stored = named("Stored");
    manager->addFavorite(stored, cPath("/"), end);
    log.clear();

    const auto [row, pending] = manager->beginNewFavorite(cPath("/"));
    ASSERT_TRUE(pending);
    // Stored holds row 0, so the pending bookmark gets row 1.
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(manager->beginNewFavorite(cPath("/")).first, end);
    // The pending bookmark is already counted here, although nothing has been saved for it.
    EXPECT_EQ(manager->getAllFavorites().size(), 2u);
    EXPECT_EQ(manager->getThumbnail(pending), services->thumbnail);
    EXPECT_EQ(services->thumbnails, 1);

    // Stored would save on this change by itself, but with a bookmark pending the save is held
    // back. Both renames therefore leave the log as it was.
    stored->setName("Renamed");
    pending->setName("New");
    // The gap of two spaces is the pending bookmark's name, still empty when the event was sent.
    EXPECT_EQ(log, (std::vector<std::string>{"added  / 1 false"}));
    manager->commitNewItem();
    // Committing writes one save, which covers the held-back rename too, and then repeats the
    // added event with its last value true instead of false.
    EXPECT_EQ(log, (std::vector<std::string>{"added  / 1 false", "save", "added New / 1 true"}));

    // Now stored, its changes save.
    log.clear();
    pending->setDescription("Valves");
    EXPECT_EQ(log, (std::vector<std::string>{"save"}));
}

TEST_F(cFavoritesManagerTest, ThumbnailsAreRenderedOnlyWhileSwitchedOn) {
    // The switch is read from the store, so it has to be off before the bookmark is begun for the
    // render count to stay at 0.
    store().setValue(Lumivor::KVRProperty::ThumbnailsEnabled, false);
    const auto pending = manager->beginNewFavorite(cPath("/")).second;
    EXPECT_FALSE(manager->getThumbnail(pending));
    EXPECT_FALSE(manager->makeThumbnailWhenEnabled());
    EXPECT_EQ(services->thumbnails, 0);
    manager->cancelNewItem();
    EXPECT_TRUE(manager->getAllFavorites().empty());
    // Cancelling a pending bookmark sends removal events but no save, since the bookmark was never
    // saved.
    EXPECT_EQ(log, (std::vector<std::string>{"added  / 0 false", "removing  / 0", "removed  /"}));
}

TEST_F(cFavoritesManagerTest, NewFoldersAreNamedCommittedOrCancelled) {
    manager->addDirectory(cPath("/"), "untitled folder 1");
    log.clear();
    // A missing parent gives the same refusal value as a folder that is already pending, two lines
    // below.
    EXPECT_EQ(manager->beginNewDirectory(cPath("/Missing/")), end);
    EXPECT_EQ(manager->beginNewDirectory(cPath("/")), 1u);
    EXPECT_EQ(manager->beginNewDirectory(cPath("/")), end);
    // The second argument decides whether the pending folder counts. Its name takes the next
    // number, because "untitled folder 1" exists.
    EXPECT_TRUE(manager->directoryExists(cPath("/untitled folder 2/"), true));
    EXPECT_FALSE(manager->directoryExists(cPath("/untitled folder 2/"), false));
    // With the last argument true, the pending folder is renamed, and the path passed in does not
    // have to name it.
    EXPECT_EQ(manager->setDirectoryName(cPath(), "Brain", true), cPath("/Brain/"));
    manager->cancelNewItem();
    EXPECT_EQ(manager->getDirectoryPaths(cPath("/"), true), (std::vector<cPath>{cPath("/untitled folder 1/")}));

    // Cancelling has freed both the pending slot and the number 2, so the same row and default
    // name come up again.
    EXPECT_EQ(manager->beginNewDirectory(cPath("/")), 1u);
    manager->commitNewItem();
    // Unlike a bookmark, a cancelled folder does cause a save after its removal events. The commit
    // at the end saves first and then announces the folder by its full path.
    EXPECT_EQ(log, (std::vector<std::string>{"added folder / 1 false", "removing folder /Brain/ 0",
                                             "removed folder /Brain/", "save", "added folder / 1 false", "save",
                                             "added folder /untitled folder 2/ 1 true"}));

    log.clear();
    // Renaming a folder that does not exist returns the given path unchanged and touches nothing.
    EXPECT_EQ(manager->setDirectoryName(cPath("/Lungs/"), "Heart", false), cPath("/Lungs/"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager->setDirectoryName(cPath("/untitled folder 2/"), "Heart", false), cPath("/Heart/"));
    // Renaming a stored folder saves once and sends no event to the log.
    EXPECT_EQ(log, (std::vector<std::string>{"save"}));
}

TEST_F(cFavoritesManagerTest, RemovingAFolderGoesBottomUpWithItsEventsOnceAndOneSave) {
    manager->addDirectory(cPath("/"), "Heart");
    manager->addDirectory(cPath("/Heart/"), "Valves");
    manager->addDirectory(cPath("/"), "Lungs");
    const auto h1 = named("h1");
    const auto h2 = named("h2");
    const auto v1 = named("v1");
    const auto l1 = named("l1");
    manager->addFavorite(h1, cPath("/Heart/"), end);
    manager->addFavorite(h2, cPath("/Heart/"), end);
    manager->addFavorite(v1, cPath("/Heart/Valves/"), end);
    manager->addFavorite(l1, cPath("/Lungs/"), end);
    log.clear();

    // The contents go before the folder that holds them, deepest first, and bookmarks go from last
    // to first so that the rows of those still waiting stay valid. Valves is row 0 of Heart, hence
    // h2 at 2 and h1 at 1. Valves gets no folder event of its own; the single save comes after
    // everything is gone.
    manager->removeDirectory(cPath("/Heart/"));
    EXPECT_EQ(log, (std::vector<std::string>{"removing v1 /Heart/Valves/ 0", "removed v1 /Heart/Valves/",
                                             "removing h2 /Heart/ 2", "removed h2 /Heart/", "removing h1 /Heart/ 1",
                                             "removed h1 /Heart/", "removing folder /Heart/ 0",
                                             "removed folder /Heart/", "save"}));
    EXPECT_EQ(names(manager->getAllFavorites()), "l1");
    // A removed bookmark no longer saves on a change.
    log.clear();
    h1->setName("gone");
    EXPECT_TRUE(log.empty());

    // The form taking a parent and a name ignores an unknown folder: no exception, event or save.
    manager->removeDirectory(cPath("/"), "Missing");
    EXPECT_TRUE(log.empty());
}

TEST_F(cFavoritesManagerTest, BatchesOfRemovalsAndMovesSaveOnce) {
    manager->addDirectory(cPath("/"), "A");
    manager->addDirectory(cPath("/"), "B");
    manager->addDirectory(cPath("/"), "C");
    const auto x = named("x");
    const auto y = named("y");
    manager->addFavorite(x, cPath("/"), end);
    manager->addFavorite(y, cPath("/"), end);
    log.clear();

    // Items are told apart by the type they hold, so the number 7 is skipped.
    manager->moveItems(cPath("/"), {std::any(x), std::any(cPath("/C/")), std::any(7)}, cPath("/B/"));
    // Moves count positions within the item's own kind, not rows: x is bookmark 0 although three
    // folders stand before it, and C is folder 2. In B each arrives as 0 of its kind.
    EXPECT_EQ(log, (std::vector<std::string>{"moved x / 0 /B/ 0", "moved folder /C/ 2 /B/ 0", "save"}));
    log.clear();
    // A path without a leading slash is still found under the root, and /B/C/ is removed although
    // it lies deeper than the parent given.
    manager->removeItems({std::any(y), std::any(cPath("A/")), std::any(cPath("/B/C/"))}, cPath("/"));
    // Removals do report rows: with C and x moved away, the root holds A, B and y, which puts y at
    // row 2.
    EXPECT_EQ(log, (std::vector<std::string>{"removing y / 2", "removed y /", "removing folder /A/ 0",
                                             "removed folder /A/", "removing folder /B/C/ 0",
                                             "removed folder /B/C/", "save"}));
    EXPECT_EQ(manager->getBatchDepth(), 0);

    // A refused move still ends the batch.
    log.clear();
    // The target folder does not exist. The depth must fall back to 0 even when the exception
    // passes through, or later saves would stay held back.
    EXPECT_THROW(manager->moveItems(cPath("/"), {std::any(cPath("/B/"))}, cPath("/Q/")), zemCore::cExceptionBase);
    EXPECT_EQ(manager->getBatchDepth(), 0);
    manager->moveFavorite(x, cPath("/B/"), cPath("/B/"), end);
    // The first save comes from ending the refused batch. The other two entries are the single
    // move, which may stay within one folder and saves by itself.
    EXPECT_EQ(log, (std::vector<std::string>{"save", "moved x /B/ 0 /B/ 0", "save"}));
}

TEST_F(cFavoritesManagerTest, AChangeClearsTheLinkOfAStoredBookmarkAndANewLinkIsKept) {
    const auto state = named("Heart");
    manager->addFavorite(state, cPath("/"), end);
    // Setting a link is itself a change, yet it must not clear the link it has just set.
    state->setLink(zemIO::cURI("https://share.example/s/ABC", false));
    EXPECT_EQ(state->getLink().toString(), "https://share.example/s/ABC");
    log.clear();
    state->setName("Heart valves");
    EXPECT_TRUE(state->getLink().toString().isEmpty());
    // The cleared link saves too.
    EXPECT_EQ(log, (std::vector<std::string>{"save", "save"}));
}

TEST_F(cFavoritesManagerTest, FindsBookmarksAndFolders) {
    manager->addDirectory(cPath("/"), "Heart");
    manager->addDirectory(cPath("/Heart/"), "Valves");
    manager->addDirectory(cPath("/"), "Pack");
    // Set directly on the tree node. Inside, added below it, counts as not editable too, though
    // its own flag is never touched.
    manager->getTree()->getDirectory(cPath("/Pack/"))->editable = false;
    manager->addDirectory(cPath("/Pack/"), "Inside");
    const auto a = named("Aorta");
    const auto b = named("Brain");
    b->setExtraData("importIdentifier", "PACK-1");
    manager->addFavorite(a, cPath("/Heart/"), end);
    manager->addFavorite(b, cPath("/Heart/Valves/"), end);

    EXPECT_EQ(manager->getEditableDirectoryPaths(),
              (std::vector<cPath>{cPath("/"), cPath("/Heart/"), cPath("/Heart/Valves/")}));
    EXPECT_FALSE(manager->isDirectoryEditable(cPath("/Pack/Inside/")));
    // A path that leads nowhere counts as editable, so a true answer does not prove that the
    // folder exists.
    EXPECT_TRUE(manager->isDirectoryEditable(cPath("/Missing/Deeper/")));
    // A search goes by the bookmark's own identifier unless an extra-data key is named; the import
    // identifier is found only through its key.
    EXPECT_EQ(manager->findFavorite(a->getIdentifier(), ""), a);
    EXPECT_EQ(manager->findFavorite("PACK-1", "importIdentifier"), b);
    EXPECT_FALSE(manager->findFavorite("PACK-1", ""));
    // Bookmark names match in any case, but only inside the given folder, whereas the folder names
    // looked up below must match exactly.
    EXPECT_EQ(manager->findFavoriteNamed("aORTA", cPath("/Heart/"), false), a);
    EXPECT_FALSE(manager->findFavoriteNamed("Aorta", cPath("/"), false));
    EXPECT_EQ(manager->rowOfFavorite(a, cPath("/Heart/")), 1u);
    EXPECT_EQ(manager->rowOfFavorite(a, cPath("/")), end);
    EXPECT_EQ(manager->indexOfDirectoryNamed("Pack", cPath("/")), 1u);
    EXPECT_EQ(manager->indexOfDirectoryNamed("pack", cPath("/")), end);
    // A folder expands to its own bookmarks and then those of its sub-folders. Brain comes up
    // twice, once by itself and once through Heart, as duplicates are kept; the number is skipped.
    EXPECT_EQ(names(manager->collectFavorites({std::any(b), std::any(cPath("/Heart/")), std::any(1)})),
              "Brain,Aorta,Brain");
}

// Answers a scripted result instead of applying itself.
class cScriptedState : public cState {
public:
    explicit cScriptedState(Lumivor::StateApplyResult answer) : mAnswer(answer) {}
    // The completion runs before this call returns, so the tests can check the results straight
    // away without waiting.
    void apply(Completion completion, std::uint32_t, bool) override {
        ++applications;
        completion(mAnswer);
    }
    int applications = 0;

private:
    Lumivor::StateApplyResult mAnswer;
};

TEST_F(cFavoritesManagerTest, ApplyingABookmarkIsOneUndoGroupAndReportsAMissingDataset) {
    const auto applied = std::make_shared<cScriptedState>(Lumivor::StateApplyResult::Applied);
    applied->setName("Heart");
    applied->setStatus(Lumivor::StateStatus::Content);
    manager->addFavorite(applied, cPath("/"), end);
    log.clear();

    manager->applyFavoriteWithIdentifier(applied->getIdentifier());
    EXPECT_EQ(applied->applications, 1);
    // The log shows the bookmark when applying starts and null once it has finished.
    EXPECT_EQ(log, (std::vector<std::string>{"applied Heart", "applied null"}));
    EXPECT_EQ(undo->getHistory().size(), 1u);
    // Depth 0 shows that the completion closed the group, which leaves a single history entry
    // labelled with the bookmark's name.
    EXPECT_EQ(undo->getGroupDepth(), 0);
    EXPECT_EQ(undo->getUndoLabel(), "Undo Bookmark Heart");
    EXPECT_EQ(undo->getHistory()[0]->getRedoLabel(), "Redo Bookmark Heart");

    const auto missing = std::make_shared<cScriptedState>(Lumivor::StateApplyResult::DatasetUnavailable);
    missing->setName("Lungs");
    missing->setStatus(Lumivor::StateStatus::Content);
    missing->setDatasetReference(zemImaging::cDatasetReference("org.lumivor.sample.colin27", zemCore::cVersion("1.0")));
    log.clear();
    // This bookmark was never added to the manager; applying does not need it to be stored.
    manager->applyFavorite(missing);
    EXPECT_EQ(log, (std::vector<std::string>{"applied Lungs", "applied null"}));
    // A failed application still closes its group and leaves an entry in the history.
    EXPECT_EQ(undo->getHistory().size(), 2u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->severity(), 2);
    // The message names the dataset's identifier but leaves out its version.
    EXPECT_EQ(errors[0]->message(), "The dataset for this bookmark is not currently loaded "
                                    "(org.lumivor.sample.colin27). Please contact Korvane Technical Support (" LUMIVOR_TEST_SUPPORT_EMAIL
                                    ") for assistance.");
    EXPECT_TRUE(errors[0]->detail().isEmpty());
    EXPECT_FALSE(errors[0]->isSuppressed());

    // Kept whole from a newer version: answers "not applied" and would
    // never close a group, so none is opened.
    const auto newer = std::make_shared<cScriptedState>(Lumivor::StateApplyResult::NotApplied);
    newer->setStatus(Lumivor::StateStatus::NotTakenOver);
    log.clear();
    manager->applyFavorite(newer);
    // An unknown identifier and a null bookmark are both ignored without an error.
    manager->applyFavoriteWithIdentifier("NO-SUCH-BOOKMARK");
    manager->applyFavorite(nullptr);
    EXPECT_EQ(newer->applications, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(undo->getGroupDepth(), 0);
    EXPECT_EQ(undo->getHistory().size(), 2u);
}

}  // namespace
