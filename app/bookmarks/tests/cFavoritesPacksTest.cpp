/*
 * Checks how bookmark packs are imported into and exported from the favorites manager. A test
 * builds a zip in memory, writes it to the scratch folder and imports it, then compares the
 * resulting tree as text, the completion count, the number of questions asked and the thumbnail
 * files on disk. Table-driven tests call restart() for every row so that no row sees what an
 * earlier one stored. Identifiers tie the parts together: a bookmark's thumbnail file is named
 * after its identifier, and an identifier already in use is replaced on import.
 */
#include "app/bookmarks/cFavoritesManager.h"

#include "app/bookmarks/testing/FavoritesTestSupport.h"
#include "app/bookmarks/testing/PackTestSupport.h"

#include "state/cState.h"
#include "ui/UserOption.h"
#include "ui/dialogs/cFileChooser.h"
#include "io/cExtensionFileFilter.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "io/cBufferOutputStream.h"
#include "io/cEncodedOutputStreamPassthrough.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cTextOutput.h"
#include "io/cURI.h"
#include "io/cUNCPath.h"
#include "io/cZipEntryCollection.h"
#include "io/nativePath.h"
#include "core/cBuffer.h"
#include "core/text/JsonText.h"
#include "testing/SampleDataTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lumivor::cFavoritesManager;
using LumivorTest::packJson;
using LumivorTest::sPackEntry;
using LumivorTest::stateJson;
using zemIO::cPath;

class cFavoritesPacksTest : public LumivorTest::cFavoritesFixture {
protected:
    // The folder of the bookmarks file, made.
    std::filesystem::path folder() const {
        // The folder is derived from the manager's storage location and created on demand, so
        // callers may list it or write into it even when nothing has been saved yet.
        const auto path = std::filesystem::path(*zemIO::nativePath(manager->getStorageLocation())).parent_path();
        std::filesystem::create_directories(path);
        return path;
    }
    std::filesystem::path thumbnail(const std::shared_ptr<Lumivor::cState>& state) const {
        // The name follows the bookmark's present identifier. A path needed after the bookmark has
        // been removed is therefore taken beforehand.
        return folder() / "thumbnails-v6" / (std::string(state->getIdentifier().utf8()) + ".png");
    }

    zemIO::cFile pack(const std::string& name, const std::vector<sPackEntry>& entries) const {
        // Packs are kept in a folder of their own under the scratch folder, and the name tells
        // apart packs that one test needs together.
        const std::filesystem::path file = std::filesystem::path(mScratch.path()) / "packs" / name;
        LumivorTest::writeBytes(file, LumivorTest::zipBytes(entries));
        return zemIO::cFile(zemIO::cUNCPath(zemCore::cString(file.string())));
    }

    // Imports with every question answered the same way for all that remain;
    // the completion's count, or none when it was not called.
    std::optional<int> import(const zemIO::cFile& file, const cPath& destination,
                              zemUI::UserOption answer = zemUI::kUserOptionCancel) {
        std::optional<int> completed;
        // The completion writes to a local variable of this function, so the helper relies on the
        // import finishing before importPackFile returns.
        manager->importPackFile(
            destination, file,
            [this, answer](std::shared_ptr<zemUI::cOptionPaneOptions> options) {
                ++questions;
                // The box is ticked before the answer is handed over, so that the one answer can
                // stand for later conflicts too. The counter in questions shows how often the
                // manager really asked.
                options->setVerificationChecked(true);
                options->getCompletionHandler()(answer);
            },
            nullptr, [&](int count) { completed = count; });
        return completed;
    }

    // name[bookmark names](sub-folders), bookmarks and folders in order.
    static std::string treeText(const std::shared_ptr<cFavoritesManager::Node>& node) {
        std::string text = node->name.utf8();
        // A folder without bookmarks still prints its brackets, as in "Lungs[]", and the unnamed
        // root begins directly with "[".
        text += "[" + names(node->objects) + "]";
        if (!node->directories.empty()) {
            text += "(";
            for (const auto& child : node->directories) text += treeText(child) + ",";
            // Every child leaves a comma behind it, and the last comma becomes the closing
            // bracket: "[Heart](Again[Heart]," ends up as "[Heart](Again[Heart])". This needs at
            // least one child, which the check above ensures.
            text.back() = ')';
        }
        return text;
    }
    std::string storeText() const { return treeText(manager->getTree()->root); }

    std::shared_ptr<Lumivor::cState> add(const char* name, const char* path) {
        auto state = named(name);
        manager->addFavorite(state, cPath(path), cFavoritesManager::npos);
        return state;
    }

    std::string exported(const cFavoritesManager::Items& items) const {
        auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        zemIO::cTextOutput output(std::make_shared<zemIO::cEncodedOutputStreamPassthrough>(
            std::make_shared<zemIO::cBufferOutputStream>(buffer)));
        // The writer gets the items as they are and no options, so the text can hold folder data
        // that an exported pack leaves out.
        const auto written = manager->writeItemsJson(items, output, {});
        EXPECT_TRUE(written.written);
        // The length comes from the buffer, since its bytes have no terminating zero to rely on.
        return std::string(reinterpret_cast<const char*>(buffer->constData()), static_cast<std::size_t>(buffer->size()));
    }

    // A new manager over an empty storage folder, for the next row.
    void restart() {
        // The files must go before the new manager is made, and folder() still asks the old
        // manager where they are.
        std::filesystem::remove_all(folder() / "thumbnails-v6");
        // The prefix match also removes files whose names continue after the bookmarks file's
        // name, so none of them can bring back an earlier row's bookmarks.
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            if (entry.path().filename().string().rfind("bookmarks-v6.json", 0) == 0) std::filesystem::remove(entry);
        manager = std::make_shared<cFavoritesManager>();
        questions = 0;
    }

    int questions = 0;
};

// A pack of two bookmarks in the root and a folder "Brain" with a third.
std::vector<sPackEntry> brainPack(const char* jsonName = "bookmarks-v6.json") {
    // The JSON is the first entry, and one test replaces the bytes of entry 0 while keeping the
    // thumbnails. The identifiers P1 to P3 are fixed so that tests can look the imported bookmarks
    // up.
    return {{jsonName, packJson({stateJson("P1", "Heart", "P1.png"), stateJson("P2", "Lungs", "P2.png"),
                                 stateJson("P3", "Cortex", "P3.png")},
                                R"({"favorites": ["P1", "P2"], "directories": [{"name": "Brain", "favorites": ["P3"]}]})")},
            {"P1.png", "heart-png", false},
            {"P2.png", "lungs-png", false},
            {"P3.png", "cortex-png", false}};
}

TEST_F(cFavoritesPacksTest, ImportFollowsTheConflictRules) {
    struct sRow {
        const char* what;
        // Fills the store before the import; left empty for rows that start with nothing.
        std::function<void()> prepare;
        std::vector<sPackEntry> entries;
        zemUI::UserOption answer;
        std::string store;
        // No value means that the completion is never called, while 0 means that it was called and
        // nothing was imported.
        std::optional<int> completion;
        int questions;
    };
    // Both names are taken, so keeping both has to pass over "Heart 1" and settle on "Heart 2".
    const auto heartAndHeart1 = [this] {
        add("Heart", "/");
        add("Heart 1", "/");
    };
    // With Heart and Heart 1 stored, only the pack's Heart conflicts, so one question is expected.
    // Skipping it still imports Lungs and Cortex, a count of 2, whereas cancelling drops these two
    // as well and gives 0. Folders of the same name merge without a question. Two names inside one
    // pack that differ only in case, Heart and heart, also raise no question: the first is taken
    // and the second is left out.
    const sRow rows[] = {
        {"an empty store takes everything", {}, brainPack(), zemUI::kUserOptionCancel,
         "[Heart,Lungs](Brain[Cortex])", 3, 0},
        {"only favorites.json", {}, brainPack("favorites.json"), zemUI::kUserOptionCancel,
         "[Heart,Lungs](Brain[Cortex])", 3, 0},
        {"keep both takes the first free number", heartAndHeart1, brainPack(), zemUI::kUserOptionKeepBoth,
         "[Heart,Heart 1,Heart 2,Lungs](Brain[Cortex])", 3, 1},
        {"replace puts the pack's bookmark at the end", heartAndHeart1, brainPack(), zemUI::kUserOptionReplace,
         "[Heart 1,Heart,Lungs](Brain[Cortex])", 3, 1},
        {"another answer skips the conflicting bookmark", heartAndHeart1, brainPack(), zemUI::kUserOptionIgnore,
         "[Heart,Heart 1,Lungs](Brain[Cortex])", 2, 1},
        {"cancel imports nothing", heartAndHeart1, brainPack(), zemUI::kUserOptionCancel, "[Heart,Heart 1]", 0, 1},
        {"a folder of the same name merges",
         [this] {
             manager->addDirectory(cPath("/"), "Brain");
             add("Stem", "/Brain/");
         },
         brainPack(), zemUI::kUserOptionCancel, "[Heart,Lungs](Brain[Stem,Cortex])", 3, 0},
        {"a bookmark named like a folder conflicts",
         [this] { manager->addDirectory(cPath("/"), "Lungs"); }, brainPack(),
         zemUI::kUserOptionKeepBoth, "[Heart,Lungs 1](Lungs[],Brain[Cortex])", 3, 1},
        {"a later bookmark of a name taken within the pack is skipped", {},
         {{"bookmarks-v6.json",
           packJson({stateJson("P1", "Heart"), stateJson("P2", "heart")}, R"({"favorites": ["P1", "P2"]})")}},
         zemUI::kUserOptionCancel, "[Heart]", 1, 0},
        {"a pack without bookmarks completes with 0", {},
         {{"bookmarks-v6.json", packJson({}, R"({"favorites": []})")}}, zemUI::kUserOptionCancel, "[]", 0, 0},
        {"JSON that does not read completes with 0", {}, {{"bookmarks-v6.json", "{ not json"}},
         zemUI::kUserOptionCancel, "[]", 0, 0},
        {"an archive without a bookmarks entry does nothing", {}, {{"other.json", "{}"}},
         zemUI::kUserOptionCancel, "[]", std::nullopt, 0},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        restart();
        // Calling an empty std::function throws, so rows without a preparation are passed over.
        if (row.prepare) row.prepare();
        const auto completion = import(pack("row.kbm", row.entries), cPath("/"), row.answer);
        EXPECT_EQ(storeText(), row.store);
        EXPECT_EQ(completion, row.completion);
        EXPECT_EQ(questions, row.questions);
        // Whatever way the import ended, the batch it opened must be closed again; otherwise later
        // changes would still count as part of it.
        EXPECT_EQ(manager->getBatchDepth(), 0);
    }
}

TEST_F(cFavoritesPacksTest, ImportedBookmarksCarryTheirThumbnailsAndLoseLinksOnlyWhenRenamed) {
    const auto heart = add("Heart", "/");
    heart->setLink(zemIO::cURI("https://share.example/old", true));
    ASSERT_TRUE(manager->writeThumbnail(heart, *services->thumbnail));
    const std::filesystem::path oldThumbnail = thumbnail(heart);
    ASSERT_TRUE(std::filesystem::exists(oldThumbnail));

    std::vector<sPackEntry> entries = brainPack();
    // Only the JSON changes: both bookmarks now carry a link, and P3 is no longer listed. Its
    // thumbnail stays in the archive without a bookmark, so the count is 2.
    entries[0].bytes = packJson({R"({"identifier": "P1", "version": "3.0", "name": "Heart", "thumbnail": "P1.png",
                                    "url": "https://share.example/p1"})",
                                 R"({"identifier": "P2", "version": "3.0", "name": "Lungs", "thumbnail": "P2.png",
                                    "url": "https://share.example/p2"})"},
                                R"({"favorites": ["P1", "P2"]})");
    EXPECT_EQ(import(pack("keep.kbm", entries), cPath("/"), zemUI::kUserOptionKeepBoth), 2);
    const auto kept = manager->findFavorite("P1", "");
    const auto lungs = manager->findFavorite("P2", "");
    ASSERT_TRUE(kept && lungs);
    EXPECT_EQ(std::string(kept->getName().utf8()), "Heart 1");
    // P1 met the stored Heart and became "Heart 1", which costs it its link. Lungs kept its name
    // and with it the link from the pack.
    EXPECT_TRUE(kept->getLink().toString().isEmpty());
    EXPECT_EQ(std::string(lungs->getLink().toString().utf8()), "https://share.example/p2");
    EXPECT_EQ(LumivorTest::readBytes(thumbnail(kept)), "heart-png");
    EXPECT_EQ(LumivorTest::readBytes(thumbnail(lungs)), "lungs-png");
    // Neither identifier was in use, so P1 stays P1 despite the new name, and the thumbnail's name
    // follows the identifier.
    EXPECT_EQ(std::string(kept->getThumbnail().toString().utf8()), "P1.png");

    // Replacing removes the old bookmark with its thumbnail file.
    restart();
    const auto old = add("Heart", "/");
    ASSERT_TRUE(manager->writeThumbnail(old, *services->thumbnail));
    // Taken before the import, while the old bookmark still exists, to look for its file
    // afterwards.
    const std::filesystem::path replacedThumbnail = thumbnail(old);
    EXPECT_EQ(import(pack("replace.kbm", brainPack()), cPath("/"), zemUI::kUserOptionReplace), 3);
    EXPECT_FALSE(std::filesystem::exists(replacedThumbnail));
    // The stored bookmark itself must be gone, and not merely overwritten: the pack's Heart is a
    // different object, found under P1.
    EXPECT_EQ(manager->indexOfFavorite(old), cFavoritesManager::npos);
    EXPECT_EQ(LumivorTest::readBytes(thumbnail(manager->findFavorite("P1", ""))), "heart-png");
}

TEST_F(cFavoritesPacksTest, ImportIsSavedOnceAndCancelLeavesSavingWorking) {
    add("Heart", "/");
    // Adding Heart has logged a save of its own, so the log is emptied before the import is
    // counted.
    log.clear();
    EXPECT_EQ(import(pack("one.kbm", brainPack()), cPath("/"), zemUI::kUserOptionKeepBoth), 3);
    // Three bookmarks and a folder arrive, yet there is a single save, because the changes are
    // gathered in one batch.
    EXPECT_EQ(std::count(log.begin(), log.end(), "save"), 1);

    log.clear();
    EXPECT_EQ(import(pack("two.kbm", brainPack()), cPath("/"), zemUI::kUserOptionCancel), 0);
    // The cancelled import closes its batch too, which writes once although nothing was added.
    EXPECT_EQ(std::count(log.begin(), log.end(), "save"), 1);
    log.clear();
    add("Later", "/");
    // A batch left open by the cancelled import would hold this save back and the count would be
    // 0.
    EXPECT_EQ(std::count(log.begin(), log.end(), "save"), 1);
}

TEST_F(cFavoritesPacksTest, ReimportedBookmarksTakeNewIdentities) {
    manager->addDirectory(cPath("/"), "Brain");
    const auto cortex = add("Cortex", "/Brain/");
    ASSERT_TRUE(manager->writeThumbnail(cortex, *services->thumbnail));
    const zemIO::cFile file(zemIO::cUNCPath(zemCore::cString(mScratch / "own.kbm")));
    // The pack is made from the store itself, so it carries the identifier that cortex is still
    // using.
    manager->exportPack(file, {std::any(cPath("/Brain/"))});

    manager->addDirectory(cPath("/"), "Copy");
    EXPECT_EQ(import(file, cPath("/Copy/")), 1);
    const auto first = manager->getFavorites(cPath("/Copy/Brain/"), false);
    ASSERT_EQ(first.size(), 1u);
    // Two bookmarks of one store may not share an identifier, so the copy takes a new one and
    // remembers the pack's as extra data.
    EXPECT_NE(first[0]->getIdentifier(), cortex->getIdentifier());
    EXPECT_EQ(first[0]->getExtraData("importIdentifier"), cortex->getIdentifier());
    EXPECT_EQ(first[0]->getThumbnail().toString(), first[0]->getIdentifier() + ".png");
    // Both files must exist for this comparison, so it comes before cortex is removed.
    EXPECT_EQ(LumivorTest::readBytes(thumbnail(first[0])), LumivorTest::readBytes(thumbnail(cortex)));

    // Found again by its recorded identifier, the second copy is new too.
    manager->removeFavorite(cortex, cPath("/Brain/"));
    manager->addDirectory(cPath("/"), "Again");
    EXPECT_EQ(import(file, cPath("/Again/")), 1);
    const auto second = manager->getFavorites(cPath("/Again/Brain/"), false);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0]->getIdentifier(), cortex->getIdentifier());
    EXPECT_NE(second[0]->getIdentifier(), first[0]->getIdentifier());
    // The record names the identifier in the pack, not that of the first copy, so copies of one
    // bookmark share the same origin.
    EXPECT_EQ(second[0]->getExtraData("importIdentifier"), cortex->getIdentifier());
}

TEST_F(cFavoritesPacksTest, ExportShapesAndArchiveLayout) {
    manager->addDirectory(cPath("/"), "Brain");
    // Data placed on the folder by hand, to tell the two ways out apart: writing the items as JSON
    // keeps it and exporting a pack does not.
    manager->getTree()->root->directories[0]->data["packIdentifier"] = "kept out";
    const auto cortex = add("Cortex", "/Brain/");
    const auto heart = add("Heart", "/");
    const auto document = [](const std::string& text) { return zemCore::parseJsonUtf8(text); };

    // A folder is written under "directories" with its bookmarks listed by identifier. The outer
    // object has no "favorites" key, as no bookmark was chosen on its own.
    const auto folderOnly = document(exported({std::any(cPath("/Brain/"))}));
    EXPECT_EQ(folderOnly["directory"].dump(), R"({"directories": [{"data": {"packIdentifier": "kept out"}, )"
                                              R"("favorites": [")" + std::string(cortex->getIdentifier().utf8()) +
                                                  R"("], "name": "Brain"}]})");
    const auto bookmarkOnly = document(exported({std::any(heart)}));
    EXPECT_EQ(bookmarkOnly["directory"].dump(),
              R"({"favorites": [")" + std::string(heart->getIdentifier().utf8()) + R"("]})");
    // Cortex is chosen both directly and through its folder, and it is written once for each: two
    // entries with the same identifier.
    const auto twice = document(exported({std::any(cortex), std::any(cPath("/Brain/"))}));
    ASSERT_EQ(twice["favorites"].array_items().size(), 2u);
    EXPECT_EQ(twice["favorites"][0]["identifier"], twice["favorites"][1]["identifier"]);

    // The archive: the JSON first, deflated and without folder data; then
    // each thumbnail stored under its file's own name.
    ASSERT_TRUE(manager->writeThumbnail(cortex, *services->thumbnail));
    const zemIO::cFile file(zemIO::cUNCPath(zemCore::cString(mScratch / "export.kbm")));
    manager->exportPack(file, {std::any(cPath("/Brain/")), std::any(heart)});
    const auto archive = zemIO::makeZipEntryCollection(std::make_shared<zemIO::cFileInputStream>(file));
    // Two bookmarks are exported but only cortex has a thumbnail, so the archive holds the JSON
    // and one picture, not three entries.
    ASSERT_EQ(archive->getEntries().size(), 2u);
    EXPECT_EQ(archive->getEntries()[0].name, zemCore::cString("bookmarks-v6.json"));
    // In the zip format, method 8 is deflate and method 0 is stored without compression. A PNG is
    // compressed already, so deflating it again would gain little.
    EXPECT_EQ(archive->getEntries()[0].method, 8);
    EXPECT_EQ(archive->getEntries()[1].name, cortex->getIdentifier() + ".png");
    EXPECT_EQ(archive->getEntries()[1].method, 0);
    const auto content = cFavoritesManager::readPackStream(std::make_shared<zemIO::cFileInputStream>(file));
    ASSERT_TRUE(content.tree);
    EXPECT_TRUE(content.tree->root->directories[0]->data.empty());
    EXPECT_EQ(names(content.states), "Cortex,Heart");
}

TEST_F(cFavoritesPacksTest, PackNamingOneBookmarkTwiceImportsTwoBookmarks) {
    // The pack has one bookmark but lists P1 in the root and again in a folder. The equal names
    // raise no question because they lie in different folders.
    const std::vector<sPackEntry> entries{
        {"bookmarks-v6.json",
         packJson({stateJson("P1", "Heart", "P1.png")},
                  R"({"favorites": ["P1"], "directories": [{"name": "Again", "favorites": ["P1"]}]})")},
        {"P1.png", "heart-png", false}};
    EXPECT_EQ(import(pack("twice.kbm", entries), cPath("/")), 2);
    EXPECT_EQ(storeText(), "[Heart](Again[Heart])");
    const auto all = manager->getAllFavorites();
    ASSERT_EQ(all.size(), 2u);
    // Two separate objects are needed, otherwise renaming or editing one would change the other as
    // well. The first keeps P1 and the second takes a new identifier with its own copy of the
    // thumbnail.
    EXPECT_NE(all[0], all[1]);
    EXPECT_EQ(std::string(all[0]->getIdentifier().utf8()), "P1");
    EXPECT_NE(all[1]->getIdentifier(), all[0]->getIdentifier());
    EXPECT_EQ(LumivorTest::readBytes(thumbnail(all[0])), "heart-png");
    EXPECT_EQ(LumivorTest::readBytes(thumbnail(all[1])), "heart-png");
}

// The open dialog's stand-in: it records the chooser's filters and answers
// with the file it is given, or cancels without one.
class cChoosingPeer : public zemUI::cFileChooserPeer {
public:
    // The filters string is kept by reference and must outlive the peer. An empty choice stands
    // for a dialog that is cancelled.
    cChoosingPeer(std::weak_ptr<zemUI::cFileChooser> chooser, std::optional<zemIO::cFile> choice, std::string& filters)
        : mChooser(std::move(chooser)), mChoice(std::move(choice)), mFilters(filters) {}

    zemCore::ExitStatus runOpenDialog(zemUI::cWindow*) override {
        // The weak reference is locked for the length of the call, so the chooser has to be alive
        // when its dialog runs.
        const auto chooser = mChooser.lock();
        // The filters are recorded before the choice is looked at, so the cancelled dialog reports
        // them too. One filter with one extension gives the extension, a space and the
        // description.
        for (const auto& filter : chooser->getFilters())
            for (const auto& extension : filter->getExtensions())
                mFilters += std::string(extension.utf8()) + " " + filter->getDescription().utf8();
        if (!mChoice) return zemUI::kUserOptionCancel;
        // The selection is replaced before the call returns OK, as the chooser is the only way for
        // the chosen file to reach the caller.
        chooser->replaceSelectedFiles({*mChoice});
        return zemUI::kUserOptionOK;
    }
    zemCore::ExitStatus runSaveDialog(zemUI::cWindow*, const zemIO::cUNCPath&) override { return 3; }
    zemCore::ExitStatus runFolderDialog(const zemCore::cString&, zemUI::cWindow*) override { return 3; }
    int getSelectedFilterIndex() const override { return 0; }

private:
    std::weak_ptr<zemUI::cFileChooser> mChooser;
    std::optional<zemIO::cFile> mChoice;
    std::string& mFilters;
};

TEST_F(cFavoritesPacksTest, DialogImportsTheChosenPackAndCompletesWithZeroOnCancel) {
    const zemIO::cFile file = pack("chosen.kbm", brainPack());
    // The cancelled pass has to come first. Both passes use the same manager, and the store is
    // expected to be empty after a cancel and to hold three bookmarks after the import.
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "cancelled");
        std::string filters;
        zemUI::installFileChooserPeerMaker([&](std::weak_ptr<zemUI::cFileChooser> chooser) {
            return std::make_shared<cChoosingPeer>(std::move(chooser),
                                                   chosen ? std::optional(file) : std::nullopt, filters);
        });
        std::optional<int> completed;
        manager->importPackWithDialog(cPath("/"), {}, nullptr, [&](int count) { completed = count; });
        // The maker refers to variables of this pass of the loop, so it is taken out before they
        // go out of scope.
        zemUI::installFileChooserPeerMaker(nullptr);
        EXPECT_EQ(filters, "kbm Lumivor Bookmarks");
        EXPECT_EQ(completed, chosen ? 3 : 0);
        EXPECT_EQ(manager->getAllFavorites().size(), chosen ? 3u : 0u);
    }
}

TEST_F(cFavoritesPacksTest, DefaultPackIsSkippedForAStoreThatHasBookmarks) {
    const auto kept = add("Mine", "/");
    manager->save();
    // A second manager over the same storage location plays the next start of the program and
    // reads what the first one saved.
    auto restarted = std::make_shared<cFavoritesManager>();
    int loadedEvents = 0;
    restarted->loaded.addListener(1, [&] { ++loadedEvents; });
    restarted->initialize();
    // Only the stored bookmark is there: nothing from a default pack was added, and the loaded
    // event still came, exactly once.
    EXPECT_EQ(treeText(restarted->getTree()->root), "[Mine]");
    EXPECT_EQ(loadedEvents, 1);
}

TEST_F(cFavoritesPacksTest, SampleDefaultPackFillsAnEmptyStoreWithBookmarksOfTheSampleDataset) {
    ASSERT_TRUE(zemTest::sampleDataPresent());
    const std::string plain = "org.lumivor.sample.colin27";
    const auto structureMap = zemCore::parseJsonUtf8(
        LumivorTest::readBytes(zemTest::sampleDataFile("datasets/" + plain + "/structure-map.json")));
    ASSERT_TRUE(structureMap.is_object());
    const zemIO::cFile file(zemIO::cUNCPath(zemCore::cString(zemTest::sampleDataFile("DefaultBookmarks.kbm").string())));
    // The pack is read here without a manager's store, so its content can be checked before the
    // start-up imports it.
    const auto content = cFavoritesManager::readPackStream(std::make_shared<zemIO::cFileInputStream>(file));
    ASSERT_TRUE(content.tree);
    ASSERT_GE(content.states.size(), 4u);
    for (const auto& state : content.states) {
        SCOPED_TRACE(state->getName().utf8());
        EXPECT_EQ(state->getStatus(), Lumivor::StateStatus::Content);
        EXPECT_EQ(std::string(state->getDatasetReference().getIdentifier().utf8()), plain);
        const auto anatomy = state->toJson(Lumivor::StateType::All)["state"]["anatomy"];
        // A bookmark has to highlight something, while its list of visible structures may be
        // empty.
        EXPECT_FALSE(anatomy["highlighted"].array_items().empty());
        // The numbers in the bookmark are looked up as text keys in the dataset's map, so a number
        // that the dataset does not know fails the test and is printed.
        for (const char* list : {"highlighted", "visible"})
            for (const auto& structure : anatomy[list].array_items())
                EXPECT_TRUE(structureMap[std::to_string(structure.int_value())].is_number()) << structure.int_value();
    }

    // The start-up finds the pack beside the program (here the test's).
    int loadedEvents = 0;
    manager->loaded.addListener(2, [&] { ++loadedEvents; });
    manager->initialize();
    EXPECT_EQ(loadedEvents, 1);
    // The pack keeps its five bookmarks in two folders, which leaves the root's own list empty.
    EXPECT_EQ(storeText(), "[](Deep temporal structures[Hippocampi,Amygdalae],"
                           "Lobes and cerebellum[Left occipital lobe,Frontal lobes,Cerebellum])");
    // A PNG file begins with the byte 0x89 followed by the letters "PNG", so the letters are read
    // from position 1.
    for (const auto& state : manager->getAllFavorites())
        EXPECT_EQ(LumivorTest::readBytes(thumbnail(state)).substr(1, 3), "PNG") << state->getName().utf8();
}

// What a hostile pack may do to the files: a listing of every file under the
// scratch folder with its bytes, but the store's own (the bookmarks file and
// its thumbnails).
std::map<std::string, std::string> filesOutsideTheStore(const std::filesystem::path& root,
                                                        const std::filesystem::path& store) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::filesystem::path path = entry.path();
        const std::string relative = std::filesystem::relative(path, store).generic_string();
        // The path is taken relative to the store, so only the store's own entries are left out; a
        // file of the same name elsewhere starts with a different path and is listed.
        if (relative.rfind("thumbnails-v6", 0) == 0 || relative.rfind("bookmarks-v6.json", 0) == 0) continue;
        // Folders are listed as well, so that even an empty folder made outside the store would
        // show up as a difference.
        files[std::filesystem::relative(path, root).generic_string()] =
            entry.is_regular_file() ? LumivorTest::readBytes(path) : std::string("(folder)");
    }
    return files;
}

TEST_F(cFavoritesPacksTest, HostilePacksChangeNothingOutsideTheStore) {
    struct sRow {
        const char* what;
        std::string bytes;          // the pack file
        // No value is expected where the file has no bookmarks entry to read, and 0 where that
        // entry exists but is refused.
        std::optional<int> imported;
        const char* thumbnailBytes;  // of the imported bookmark; null: no file
    };
    const auto oneBookmark = [](const std::string& identifier, const std::string& thumbnail,
                                std::vector<sPackEntry> more) {
        // The list is taken by value, so the JSON can be put in front of the entries without
        // touching the caller's list.
        more.insert(more.begin(),
                    sPackEntry{"bookmarks-v6.json", packJson({stateJson(identifier, "Heart", thumbnail)},
                                                             R"({"favorites": [")" + identifier + R"("]})")});
        return LumivorTest::zipBytes(more);
    };
    // A file that really exists outside the store. One row names it as its thumbnail, and its
    // content "victim" differs from the pack's "from-pack", which shows where the bytes came from.
    const std::string victim = mScratch / "victim.png";
    // Only the last part of a thumbnail's name is looked up among the pack's entries: "../../x"
    // finds the entry "x". Entries whose own names climb, are absolute or name a drive are not
    // used, though the bookmark is still imported. The oversize rows lie one byte past 32 MiB for
    // a thumbnail, which costs only the picture, and one byte past 64 MiB for the JSON, which ends
    // the import with 0.
    const sRow rows[] = {
        {"an entry climbing out", oneBookmark("P1", "../x.png", {{"../x.png", "bad", false}}), 1, nullptr},
        {"an absolute entry", oneBookmark("P1", "/abs.png", {{"/abs.png", "bad", false}}), 1, nullptr},
        {"an entry on a drive", oneBookmark("P1", "C:x.png", {{"C:x.png", "bad", false}}), 1, nullptr},
        {"a thumbnail name climbing out", oneBookmark("P1", "../../x", {{"x", "root-x", false}}), 1, "root-x"},
        {"a file thumbnail", oneBookmark("P1", "file://" + victim, {{"victim.png", "from-pack", false}}), 1,
         "from-pack"},
        {"an identifier that climbs", oneBookmark("../a", "", {{"a.png", "bad", false}, {"../a.png", "bad", false}}),
         1, nullptr},
        {"a thumbnail declared oversize",
         oneBookmark("P1", "P1.png", {{"P1.png", std::string((32u << 20) + 1, '\0'), true}}), 1, nullptr},
        {"a JSON entry declared oversize",
         LumivorTest::zipBytes({{"bookmarks-v6.json", std::string((64u << 20) + 1, ' '), true}}), 0, nullptr},
        {"no zip", "PK\x03\x04 not a zip archive", std::nullopt, nullptr},
        {"an empty zip", LumivorTest::zipBytes({}), std::nullopt, nullptr},
        {"a missing thumbnail entry", oneBookmark("P1", "P1.png", {}), 1, nullptr},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        restart();
        LumivorTest::writeBytes(victim, "victim");
        const std::filesystem::path file = std::filesystem::path(mScratch.path()) / "hostile.kbm";
        LumivorTest::writeBytes(file, row.bytes);
        // Listed after the pack and the victim file have been written, so that any difference in
        // the second listing comes from the import.
        const auto before = filesOutsideTheStore(mScratch.path(), folder());

        EXPECT_EQ(import(zemIO::cFile(zemIO::cUNCPath(zemCore::cString(file.string()))), cPath("/")), row.imported);
        EXPECT_EQ(filesOutsideTheStore(mScratch.path(), folder()), before);
        const auto& all = manager->getAllFavorites();
        // A failed assertion ends the whole test here, since the checks below read the first
        // bookmark.
        ASSERT_EQ(all.size(), static_cast<std::size_t>(row.imported.value_or(0)));
        if (all.empty()) continue;
        // For the identifier "../a" this means that another one was chosen, as the pack's own
        // would lead out of the thumbnails folder.
        EXPECT_TRUE(cFavoritesManager::isPlainFileName(all[0]->getIdentifier()));
        // The bookmark names a thumbnail after its identifier even when no file was written for
        // it.
        EXPECT_EQ(all[0]->getThumbnail().toString(), all[0]->getIdentifier() + ".png");
        // Reading a file that does not exist gives "(none)", which is what the rows without
        // thumbnail bytes expect.
        EXPECT_EQ(LumivorTest::readBytes(thumbnail(all[0])), row.thumbnailBytes ? row.thumbnailBytes : "(none)");
        // Only the bookmark's own thumbnail lies in the store's folder.
        std::size_t thumbnails = 0;
        // The folder need not exist when no thumbnail was ever written, and iterating over a
        // missing folder would throw.
        if (std::filesystem::exists(folder() / "thumbnails-v6"))
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder() / "thumbnails-v6"))
                ++thumbnails;
        EXPECT_EQ(thumbnails, row.thumbnailBytes ? 1u : 0u);
    }
}

}  // namespace
