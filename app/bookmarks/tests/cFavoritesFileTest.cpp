/*
 * Tests how the bookmark store is kept on the disk: the JSON text, the chain of .new, current and
 * .bak files that a save goes through, the pictures beside them, and the takeover of older stores.
 * Most tests change the fixture's manager or put files down by hand, then load a second manager
 * and compare its tree as one line of text. A save observer reports the steps of a save, which
 * lets tests count them, look at the disk in between or kill the process there. The migration
 * tests add an older store to the same helpers.
 */
#include "app/bookmarks/cFavoritesManager.h"

#include "app/bookmarks/testing/FavoritesTestSupport.h"

#include "state/cState.h"
#include "io/cFile.h"
#include "io/cURI.h"
#include "io/cBufferOutputStream.h"
#include "io/cByteSpanInputStream.h"
#include "io/cEncodedOutputStreamPassthrough.h"
#include "io/cTextOutput.h"
#include "io/cUNCPath.h"
#include "system/PreferenceLocations.h"
#include "system/cPreferences.h"
#include "io/nativePath.h"
#include "core/cBuffer.h"
#include "core/text/JsonText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lumivor::cFavoritesManager;
using zemIO::cPath;

// As a position it adds the bookmark at the end of the folder.
constexpr std::size_t kEnd = cFavoritesManager::npos;

// Turns stores and trees into short texts, and reads and writes files in the storage folder
// directly, past the manager.
class cFavoritesFileTest : public LumivorTest::cFavoritesFixture {
protected:
    static std::string written(const cFavoritesManager::StateList& states, const cFavoritesManager::Tree* tree,
                               const cFavoritesManager::Tree::DataFilter& filter = {}) {
        // Writing into memory lets a test compare the exact bytes. A failed write is reported
        // here, but the text written so far is still returned.
        auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        zemIO::cTextOutput output(std::make_shared<zemIO::cEncodedOutputStreamPassthrough>(
            std::make_shared<zemIO::cBufferOutputStream>(buffer)));
        EXPECT_TRUE(cFavoritesManager::writeFavoritesJson(states, tree, output, filter));
        return std::string(reinterpret_cast<const char*>(buffer->constData()), static_cast<std::size_t>(buffer->size()));
    }

    static cFavoritesManager::FavoritesFileContent read(const std::string& text) {
        // The stream reads the characters of text in place, so text must live until the reading is
        // done.
        zemIO::cByteSpanInputStream input(std::as_bytes(std::span(text.data(), text.size())));
        return cFavoritesManager::readFavoritesJson(input);
    }

    // name{key=value,...}[bookmark names](sub-folders).
    static std::string treeText(const std::shared_ptr<cFavoritesManager::Node>& node) {
        // Heart with the bookmark Aorta and an empty sub-folder Valves reads
        // "Heart[Aorta](Valves[])". The root of these trees has no name, so an empty store is just
        // "[]".
        std::string text = node->name.utf8();
        if (!node->data.empty()) {
            text += "{";
            for (const auto& [key, value] : node->data) text += std::string(key.utf8()) + "=" + value.utf8() + ",";
            // Replaces the last comma: "{n=,s=t," becomes "{n=,s=t}". The block is entered for
            // non-empty data alone, so there is a comma to replace; the folders below work the
            // same way.
            text.back() = '}';
        }
        text += "[" + names(node->objects) + "]";
        if (!node->directories.empty()) {
            text += "(";
            for (const auto& child : node->directories) text += treeText(child) + ",";
            text.back() = ')';
        }
        return text;
    }

    // The folder of the user's preferences, made.
    std::filesystem::path folder() const {
        const auto path = std::filesystem::path(*zemIO::nativePath(manager->getStorageLocation())).parent_path();
        // Made again on each call, so a test can delete the whole folder and put a file into it
        // straight away.
        std::filesystem::create_directories(path);
        return path;
    }
    // The temporary stream closes at the end of the statement, so the text is on the disk before
    // the next line runs. An existing file is replaced; a sub-folder in the name must exist
    // already.
    void put(const std::string& name, const std::string& text) const { std::ofstream(folder() / name) << text; }
    std::string get(const std::string& name) const {
        std::ifstream file(folder() / name);
        std::stringstream text;
        text << file.rdbuf();
        // A missing file reads "(none)" and an empty one "": copying no characters marks text as
        // failed, not file.
        return file ? text.str() : std::string("(none)");
    }
    // A new manager loads the files.
    std::shared_ptr<cFavoritesManager> loaded() const {
        // Shares no memory with the fixture's manager, so what it holds came from the disk.
        // Loading can change the folder as well: it may copy, set aside or remove files.
        auto again = std::make_shared<cFavoritesManager>();
        again->load();
        return again;
    }
    static std::string storeText(const std::shared_ptr<cFavoritesManager>& store) {
        return treeText(store->getTree()->root);
    }

    static std::string stateText(const char* identifier, const char* name) {
        // The smallest bookmark these tests need. The values go into the JSON unescaped, so they
        // must not contain quotes or backslashes.
        return std::string(R"({"identifier": ")") + identifier + R"(", "version": "3.0", "name": ")" + name + "\"}";
    }
};

TEST_F(cFavoritesFileTest, WritesIndentedSortedUtf8WithoutByteOrderMark) {
    // An empty root is an empty object (the indenting writer leaves one
    // blank line in it); data goes through the filter.
    cFavoritesManager::Tree tree;
    EXPECT_EQ(written({}, &tree), "{\n  \"directory\": {\n\n  },\n  \"favorites\": [],\n  \"version\": \"2.0\"\n}");
    EXPECT_EQ(written({}, nullptr), "{\n  \"favorites\": [],\n  \"version\": \"2.0\"\n}");

    // One state is put into the root and into Heart. Its body is written once, in the outer
    // favorites, and the folders name it by its identifier "A1".
    const auto aorta = Lumivor::cState::constructFromJson(zemCore::parseJsonUtf8(stateText("A1", "Aorta")));
    tree.root->objects.push_back(aorta);
    const auto heart = tree.addDirectory(cPath("/"), "Heart").node;
    heart->data["pack"] = "P1";
    // The filter below keeps "pack" alone, so this entry must not show up in the text.
    heart->data["hash"] = "";
    heart->objects.push_back(aorta);
    tree.addDirectory(cPath("/Heart/"), "Valves");
    const std::string text = written({aorta}, &tree, [](const zemCore::cString& key, const zemCore::cString&) {
        return key == "pack";
    });
    // Taking the state's own output as the expectation keeps this test apart from changes to the
    // format of a single bookmark.
    const std::string state = zemCore::dumpJSONPretty(aorta->toJson(Lumivor::StateType::All));
    // The state's own lines, two levels in; blank lines stay blank.
    std::string indented;
    // Four spaces follow each line break unless another break or the end comes next. The first
    // line gets its four from the expected text below.
    for (std::size_t at = 0; at < state.size(); ++at) {
        indented += state[at];
        if (state[at] == '\n' && at + 1 < state.size() && state[at + 1] != '\n') indented += "    ";
    }
    // The keys of each object stand in alphabetical order. A folder leaves out empty lists, so
    // Valves has just its name, while the outer favorites is written even when empty.
    EXPECT_EQ(text, "{\n"
                    "  \"directory\": {\n"
                    "    \"directories\": [\n"
                    "      {\n"
                    "        \"data\": {\n"
                    "          \"pack\": \"P1\"\n"
                    "        },\n"
                    "        \"directories\": [\n"
                    "          {\n"
                    "            \"name\": \"Valves\"\n"
                    "          }\n"
                    "        ],\n"
                    "        \"favorites\": [\n"
                    "          \"A1\"\n"
                    "        ],\n"
                    "        \"name\": \"Heart\"\n"
                    "      }\n"
                    "    ],\n"
                    "    \"favorites\": [\n"
                    "      \"A1\"\n"
                    "    ]\n"
                    "  },\n"
                    "  \"favorites\": [\n"
                    "    " + indented + "\n"
                    "  ],\n"
                    "  \"version\": \"2.0\"\n"
                    "}");
}

TEST_F(cFavoritesFileTest, ReadsEveryFormOfTheFile) {
    const std::string a = stateText("A1", "Aorta");
    const std::string b = stateText("B1", "Brain");
    const std::string c = stateText("C1", "Colon");
    struct sCase {
        const char* what;
        std::string text;
        const char* version;
        std::size_t states;
        // "none" for no tree.
        const char* tree;
    };
    // A text that gives no object counts as version 1.0 without a tree, and so does a version that
    // is not a string, though its bookmarks are read. In the last case C1 is in no folder and goes
    // first into the root, the unknown Z9 is dropped, both slashes become "-", the two folders
    // named A-B stay apart, and the number 5 reads as empty text.
    const sCase cases[] = {
        {"empty file", "", "1.0", 0, "none"},
        {"garbage", "{not json", "1.0", 0, "none"},
        {"no object", "[1, 2]", "1.0", 0, "none"},
        {"version 1 without version or directory", "{\"favorites\": [" + a + ", " + b + "]}", "1.0", 2,
         "[Aorta,Brain]"},
        {"version of another type", "{\"version\": 2, \"favorites\": [" + a + "]}", "1.0", 1, "[Aorta]"},
        {"empty favorites with folders", R"({"version": "2.0", "favorites": [], "directory": {"directories": [{"name": "X"}]}})",
         "2.0", 0, "none"},
        {"orphans first, twice in one folder, in two folders, slashes, a numeric data member",
         "{\"version\": \"2.0\", \"favorites\": [" + a + ", " + b + ", " + c +
             R"(], "directory": {"favorites": ["B1", "Z9"], "directories": [
                {"name": "A/B", "favorites": ["A1", "A1"]}, {"name": "A\\B", "favorites": ["B1"]},
                {"name": "D", "data": {"n": 5, "s": "t"}}]}})",
         "2.0", 3, "[Colon,Brain](A-B[Aorta,Aorta],A-B[Brain],D{n=,s=t}[])"},
    };
    for (const sCase& example : cases) {
        SCOPED_TRACE(example.what);
        const auto content = read(example.text);
        EXPECT_EQ(content.version.toString(2).utf8(), std::string(example.version));
        // Counts the bookmarks of the file, not their places: the last case has 3 states, although
        // A1 is listed twice in one folder.
        EXPECT_EQ(content.states.size(), example.states);
        EXPECT_EQ(content.tree ? treeText(content.tree->root) : std::string("none"), example.tree);
    }
}

TEST_F(cFavoritesFileTest, KeepsAStateOfANewerVersionWholeAndWritesItBack) {
    const std::string newer = R"({"identifier": "N1", "version": "9.0", "future": {"x": [1, 2]}, "name": "Later"})";
    const auto content = read("{\"version\": \"2.0\", \"favorites\": [" + newer + "]}");
    ASSERT_EQ(content.states.size(), 1u);
    // The state is held without being interpreted, which is what lets its unknown member "future"
    // survive the round trip.
    EXPECT_EQ(content.states[0]->getStatus(), Lumivor::StateStatus::NotTakenOver);
    const auto again = zemCore::parseJsonUtf8(written(content.states, content.tree.get()));
    // Parsed values are compared, so indentation and the order of the keys do not matter.
    EXPECT_EQ(again["favorites"][0], zemCore::parseJsonUtf8(newer));
    // The file had no directory; the bookmark was placed in the root as an orphan, and that place
    // is now written out.
    EXPECT_EQ(again["directory"]["favorites"][0].string_value(), "N1");
}

TEST_F(cFavoritesFileTest, EachSaveKeepsThePreviousFileAndLoadReadsTheLast) {
    manager->addDirectory(cPath("/"), "Heart");
    manager->addFavorite(named("Aorta"), cPath("/Heart/"), kEnd);
    // The first bookmark's save finds no earlier file to keep.
    EXPECT_EQ(get("bookmarks-v6.json.bak"), "(none)");
    manager->addFavorite(named("Brain"), cPath("/"), kEnd);
    // The copy is one save behind: it holds Aorta alone, while the current file holds both
    // bookmarks.
    EXPECT_EQ(zemCore::parseJsonUtf8(get("bookmarks-v6.json.bak"))["favorites"].array_items().size(), 1u);
    EXPECT_EQ(zemCore::parseJsonUtf8(get("bookmarks-v6.json"))["favorites"].array_items().size(), 2u);
    EXPECT_EQ(get("bookmarks-v6.json.new"), "(none)");
    EXPECT_TRUE(errors.empty());

    const auto again = loaded();
    EXPECT_EQ(storeText(again), "[Brain](Heart[Aorta])");
    EXPECT_EQ(again->getFileVersion().toString(2), "2.0");
    // The copy for version 1 is not made when the file already has version 2.0.
    EXPECT_EQ(get("bookmarks-v1.json"), "(none)");
    // The loaded bookmarks save on a change.
    again->getAllFavorites()[0]->setName("Aorta valve");
    EXPECT_NE(get("bookmarks-v6.json").find("Aorta valve"), std::string::npos);
}

// The start's save of the store the file already holds writes nothing (no
// sync, no renames); a change, or a ".new" left by a stopped save, writes
// as a save does.
TEST_F(cFavoritesFileTest, ASaveIfChangedOfTheStoreTheFileHoldsWritesNothing) {
    using Step = cFavoritesManager::SaveStep;
    manager->addFavorite(named("Aorta"), cPath("/"), kEnd);
    const std::string stored = get("bookmarks-v6.json");
    ASSERT_EQ(get("bookmarks-v6.json.bak"), "(none)");
    std::vector<Step> steps;
    // Set after the first save, so that steps holds just what the calls below do.
    manager->setSaveObserver([&](Step step) { steps.push_back(step); });

    manager->saveIfChanged();
    // The save begins, compares and ends there; none of the steps that touch the disk is reported.
    EXPECT_EQ(steps, std::vector<Step>{Step::Started});
    EXPECT_EQ(get("bookmarks-v6.json"), stored);
    EXPECT_EQ(get("bookmarks-v6.json.bak"), "(none)") << "the file was not rotated";

    // The current file still matches the store here, so the leftover alone has to be enough to
    // cause a full save.
    put("bookmarks-v6.json.new", "{");
    steps.clear();
    manager->saveIfChanged();
    // A full save reports five steps: started, new file written, old backup removed, current file
    // kept as backup, new file in place.
    EXPECT_EQ(steps.size(), 5u) << "a stopped save's file is replaced";
    EXPECT_EQ(get("bookmarks-v6.json"), stored);
    EXPECT_EQ(get("bookmarks-v6.json.new"), "(none)");

    // A file that differs from the store by one byte is written over.
    std::string edited = stored;
    // The closing brace becomes a space. The length stays the same, so comparing sizes would not
    // notice the difference.
    edited.back() = ' ';
    put("bookmarks-v6.json", edited);
    steps.clear();
    manager->saveIfChanged();
    EXPECT_EQ(steps.size(), 5u);
    EXPECT_EQ(get("bookmarks-v6.json"), stored);
    // The file found on the disk is what becomes the backup, with its changed byte and all.
    EXPECT_EQ(get("bookmarks-v6.json.bak"), edited);
    EXPECT_TRUE(errors.empty());
}

TEST_F(cFavoritesFileTest, AFailedSaveReportsOnceAndChangesNothingAndTheNextOneSucceeds) {
    const std::string error =
        "Error saving Bookmarks. Please contact Korvane Technical Support (" LUMIVOR_TEST_SUPPORT_EMAIL ") for assistance.";
    manager->addFavorite(named("Aorta"), cPath("/"), kEnd);
    const std::string first = get("bookmarks-v6.json");
    struct sCase {
        const char* what;
        // A folder where the save needs a file.
        const char* blocker;
    };
    for (const sCase example : {sCase{"the new file cannot be written", "bookmarks-v6.json.new"},
                                sCase{"the old copy cannot go", "bookmarks-v6.json.bak"}}) {
        SCOPED_TRACE(example.what);
        // The first round's successful save leaves a real backup file, and the second round needs
        // a folder in its place.
        std::filesystem::remove_all(folder() / "bookmarks-v6.json.bak");
        // The folder inside makes the blocker non-empty, so it cannot be removed or replaced as
        // simply as an empty folder.
        std::filesystem::create_directories(folder() / example.blocker / "inside");
        errors.clear();
        manager->save();
        ASSERT_EQ(errors.size(), 1u);
        // A failed save has severity 2, while an unreadable file that load sets aside is reported
        // with 1.
        EXPECT_EQ(errors[0]->severity(), 2);
        EXPECT_EQ(errors[0]->message(), error);
        EXPECT_FALSE(errors[0]->isSuppressed());
        // The failure comes before the current file is touched, so the disk and the manager both
        // keep the one bookmark.
        EXPECT_EQ(get("bookmarks-v6.json"), first);
        EXPECT_EQ(manager->getAllFavorites().size(), 1u);

        std::filesystem::remove_all(folder() / example.blocker);
        errors.clear();
        // Unlike saveIfChanged, save writes an unchanged store too, which is why the file and its
        // backup end up with the same text.
        manager->save();
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(get("bookmarks-v6.json"), first);
        EXPECT_EQ(get("bookmarks-v6.json.bak"), first);
    }
}

TEST_F(cFavoritesFileTest, LoadRecoversFromAStoppedSaveAndKeepsAnUnreadableFile) {
    const std::string one = "{\"version\": \"2.0\", \"favorites\": [" + stateText("A1", "Aorta") + "]}";
    const std::string two = "{\"version\": \"2.0\", \"favorites\": [" + stateText("A1", "Aorta") + ", " +
                            stateText("B1", "Brain") + "]}";
    struct sCase {
        const char* what;
        // bookmarks-v6.json, ".new", ".bak"; null for no file.
        const char* current;
        const char* newFile;
        const char* backup;
        const char* store;
        // The file kept aside, or null.
        const char* unreadable;
    };
    // Without a current file a complete .new wins over .bak, and one that was cut off falls back
    // to .bak. Garbage in the current file is set aside before the backup is used, and reported.
    // An empty file is no failure: it loads as an empty store without an error.
    const sCase cases[] = {
        {"stopped between the renames: the whole new file", nullptr, "two", "one", "[Aorta,Brain]", nullptr},
        {"stopped while writing: the previous copy", nullptr, "{\"version\": \"2.0\", \"favo", "one", "[Aorta]",
         nullptr},
        {"an unreadable file is kept aside", "garbage", nullptr, "two", "[Aorta,Brain]",
         "bookmarks-v6.json.unreadable"},
        {"an empty file is an empty store", "", nullptr, nullptr, "[]", nullptr},
    };
    // The words "one" and "two" stand for the stores above with one and two bookmarks; other texts
    // are written as they are.
    const auto text = [&](const char* name) -> std::string {
        const std::string value(name);
        return value == "one" ? one : value == "two" ? two : value;
    };
    for (const sCase& example : cases) {
        SCOPED_TRACE(example.what);
        // Removes what the case before left, including files that were set aside.
        std::filesystem::remove_all(folder());
        if (example.current) put("bookmarks-v6.json", text(example.current));
        if (example.newFile) put("bookmarks-v6.json.new", text(example.newFile));
        if (example.backup) put("bookmarks-v6.json.bak", text(example.backup));
        errors.clear();
        EXPECT_EQ(storeText(loaded()), example.store);
        if (!example.unreadable) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        EXPECT_EQ(get(example.unreadable), "garbage");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0]->severity(), 1);
        EXPECT_NE(std::string(errors[0]->message().utf8()).find(example.unreadable), std::string::npos);
    }
    // A later unreadable file takes the next name.
    put("bookmarks-v6.json", "garbage");
    loaded();
    put("bookmarks-v6.json", "more garbage");
    loaded();
    EXPECT_EQ(get("bookmarks-v6.json.unreadable"), "garbage");
    EXPECT_EQ(get("bookmarks-v6.json.unreadable-2"), "more garbage");
}

TEST_F(cFavoritesFileTest, AVersion1FileIsCopiedOnceAndSavedAsVersion2) {
    const std::string first = "{\"favorites\": [" + stateText("A1", "Aorta") + "]}";
    put("bookmarks-v6.json", first);
    const auto store = loaded();
    // The manager reports the version it read; loading alone does not raise it.
    EXPECT_EQ(store->getFileVersion().toString(2), "1.0");
    EXPECT_EQ(get("bookmarks-v1.json"), first);
    put("bookmarks-v6.json", "{\"version\": \"1.0\", \"favorites\": []}");
    // A second version 1 file must not replace the copy made from the first, which still holds
    // Aorta.
    loaded();
    EXPECT_EQ(get("bookmarks-v1.json"), first);
    // This manager was loaded from the first file and writes its bookmarks as version 2.0 over the
    // empty store put there since.
    store->save();
    EXPECT_EQ(zemCore::parseJsonUtf8(get("bookmarks-v6.json"))["version"].string_value(), "2.0");
}

// Every file below the folder, by its path there.
std::vector<std::string> filesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
    // A directory iterator gives no fixed order, so the list is sorted to make two of them
    // comparable.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(cFavoritesFileTest, ThumbnailsStayInTheirFolder) {
    // One level above the storage folder, so that a picture written through ".." would be noticed
    // too.
    const auto root = folder().parent_path();
    struct sCase {
        const char* thumbnail;
        const char* uri;
        // Below the storage folder, or "(none)".
        const char* file;
    };
    // An empty thumbnail falls back to the identifier, T1.png. "../x.png" resolves to "x.png",
    // which is no longer in thumbnails-v6 and so gets no file, while the absolute path is placed
    // below that folder and does get one.
    const sCase cases[] = {
        {"", "thumbnails-v6/T1.png", "thumbnails-v6/T1.png"},
        {"bare.png", "thumbnails-v6/bare.png", "thumbnails-v6/bare.png"},
        {"https://pictures.example/t.png", "https://pictures.example/t.png", "(none)"},
        // The address's path is normalised: ".." takes the folder away.
        {"../x.png", "x.png", "(none)"},
        {"../../../x.png", "../../x.png", "(none)"},
        {"/tmp/absolute.png", "thumbnails-v6/tmp/absolute.png", "thumbnails-v6/tmp/absolute.png"},
        {"file:///tmp/outside.png", "thumbnails-v6/file:/tmp/outside.png", "(none)"},
    };
    const auto before = filesBelow(root);
    const auto image = services->thumbnail;
    for (const sCase& example : cases) {
        SCOPED_TRACE(example.thumbnail);
        auto state = Lumivor::cState::constructFromJson(zemCore::parseJsonUtf8(R"({"identifier": "T1", "version": "3.0"})"));
        state->setThumbnail(zemIO::cURI(example.thumbnail, true));
        EXPECT_EQ(manager->getThumbnailUri(state).toString().utf8(), std::string(example.uri));
        const zemIO::cFile file = manager->getThumbnailFile(state);
        const std::string expected = example.file;
        if (expected == "(none)") {
            EXPECT_TRUE(file.getPath().isEmpty());
            EXPECT_FALSE(manager->writeThumbnail(state, *image));
            // A refused write leaves the bookmark's thumbnail as it was.
            EXPECT_EQ(state->getThumbnail().toString().utf8(), std::string(example.thumbnail));
            continue;
        }
        EXPECT_EQ(std::filesystem::path(*zemIO::nativePath(file.getPath())), folder() / expected);
        EXPECT_TRUE(manager->writeThumbnail(state, *image));
        // Writing names the picture after the identifier, whatever the thumbnail was called
        // before: "bare.png" becomes "T1.png" as well.
        EXPECT_EQ(state->getThumbnail().toString(), "T1.png");
        // Takes the case's picture away again, so that the folder can be compared with its state
        // before the loop.
        std::filesystem::remove_all(folder() / "thumbnails-v6");
    }
    // Nothing was written anywhere else.
    EXPECT_EQ(filesBelow(root), before);
    // This path lies outside the folder compared above and needs a check of its own.
    EXPECT_FALSE(std::filesystem::exists("/tmp/outside.png"));
}

TEST_F(cFavoritesFileTest, ANewBookmarksThumbnailIsWrittenReadBackAndRemovedWithIt) {
    const auto pending = manager->beginNewFavorite(cPath("/")).second;
    pending->setName("Heart");
    // A pending bookmark has no picture on the disk; committing it writes one.
    EXPECT_FALSE(manager->hasThumbnailFile(pending));
    manager->commitNewItem();
    EXPECT_TRUE(manager->hasThumbnailFile(pending));
    EXPECT_EQ(pending->getThumbnail().toString(), pending->getIdentifier() + ".png");
    const auto image = manager->getThumbnail(pending);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 4u);
    // The same object comes back the second time, so the picture is kept in memory after the first
    // read.
    EXPECT_EQ(manager->getThumbnail(pending), image);

    manager->recaptureFavorite(pending);
    EXPECT_EQ(services->thumbnails, 2);
    EXPECT_TRUE(manager->hasThumbnailFile(pending));
    // Recapturing has to drop the picture in memory, or the old one would go on being shown.
    EXPECT_NE(manager->getThumbnail(pending), image);

    // A file that does not read gives no picture and is tried again.
    put("thumbnails-v6/" + std::string(pending->getIdentifier().utf8()) + ".png", "not a picture");
    // A manager with nothing in memory has to read the broken file. It does not need the store
    // loaded, since the bookmark itself leads to the file.
    const auto other = std::make_shared<cFavoritesManager>();
    EXPECT_FALSE(other->getThumbnail(pending));
    EXPECT_TRUE(manager->writeThumbnail(pending, *services->thumbnail));
    // The failed read was not remembered: once the file is good, the same manager finds the
    // picture.
    EXPECT_TRUE(other->getThumbnail(pending));

    manager->removeFavorite(pending, cPath("/"));
    EXPECT_FALSE(manager->hasThumbnailFile(pending));
}

// A picture goes only once a save no longer lists its bookmark, and a new
// one takes the old one's place in one rename: a crash at any point keeps a
// picture for every bookmark the store on the disk lists.
TEST_F(cFavoritesFileTest, APictureOutlivesEveryStoreThatNamesIt) {
    const auto pictureOf = [this](const Lumivor::cFavoritesManager::StatePointer& state) {
        return folder() / "thumbnails-v6" / (std::string(state->getIdentifier().utf8()) + ".png");
    };
    const auto first = manager->beginNewFavorite(cPath("/")).second;
    manager->commitNewItem();
    const auto second = manager->beginNewFavorite(cPath("/")).second;
    manager->commitNewItem();
    ASSERT_TRUE(std::filesystem::is_regular_file(pictureOf(first)));

    std::vector<std::string> seen;
    // Looks at the disk at the moment a save starts, when the stored file still lists the
    // bookmark.
    manager->setSaveObserver([&](cFavoritesManager::SaveStep step) {
        if (step == cFavoritesManager::SaveStep::Started)
            seen.push_back(std::filesystem::exists(pictureOf(first)) ? "picture" : "none");
    });
    const std::string firstName = "thumbnails-v6/" + std::string(first->getIdentifier().utf8()) + ".png";
    std::string atCapture;
    // Runs while the new picture is being captured. The old file must still be whole at that time,
    // because a stop there would otherwise leave the bookmark without a picture.
    services->capturing = [&] { atCapture = get(firstName); };
    const std::string before = get(firstName);
    manager->recaptureFavorite(first);
    EXPECT_EQ(atCapture, before);
    EXPECT_TRUE(std::filesystem::is_regular_file(pictureOf(first)));
    // The new picture is first written beside the old one under this name; the rename that puts it
    // in place leaves nothing behind.
    EXPECT_FALSE(std::filesystem::exists(pictureOf(first).string() + ".new"));

    // Drops whatever the recapture recorded, so that the removal's saves are counted alone.
    seen.clear();
    manager->removeItems({std::any(first), std::any(second)}, cPath("/"));
    // One entry means one save for both bookmarks, and the picture was still there when it began.
    EXPECT_EQ(seen, std::vector<std::string>{"picture"});
    EXPECT_FALSE(std::filesystem::exists(pictureOf(first)));
    EXPECT_FALSE(std::filesystem::exists(pictureOf(second)));
}

// Pictures written before a save that was never made are removed by the
// next load, once the store is newer than they are.
TEST_F(cFavoritesFileTest, LoadRemovesThePicturesNoBookmarkNamesOlderThanTheStore) {
    const auto kept = manager->beginNewFavorite(cPath("/")).second;
    manager->commitNewItem();
    const auto thumbnails = folder() / "thumbnails-v6";
    const auto storeTime = std::filesystem::last_write_time(folder() / "bookmarks-v6.json");
    const std::string keptName = std::string(kept->getIdentifier().utf8()) + ".png";
    // The kept picture is made older than the store as well, which shows that age alone does not
    // remove a picture.
    std::filesystem::last_write_time(thumbnails / keptName, storeTime - std::chrono::hours(1));
    for (const char* name : {"orphan.png", "half-written.png.new", "newer.png"}) put(std::string("thumbnails-v6/") + name, "x");
    std::filesystem::create_directories(thumbnails / "folder");
    // The times are set after the files are written, since writing would renew them. The folder is
    // made old too, and yet it must stay.
    for (const char* name : {"orphan.png", "half-written.png.new", "folder"})
        std::filesystem::last_write_time(thumbnails / name, storeTime - std::chrono::hours(1));
    // A picture newer than the store may belong to a save that is still to come, so it stays
    // although no bookmark names it.
    std::filesystem::last_write_time(thumbnails / "newer.png", storeTime + std::chrono::hours(1));

    EXPECT_EQ(loaded()->getAllFavorites().size(), 1u);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(thumbnails)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected{keptName, "folder", "newer.png"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);

    // A store that does not read removes nothing.
    put("bookmarks-v6.json", "{");
    // Without the backup, load has nothing to recover from and ends with no bookmarks. Taking that
    // for a real empty store would remove each picture here.
    std::filesystem::remove(folder() / "bookmarks-v6.json.bak");
    put("thumbnails-v6/orphan.png", "x");
    std::filesystem::last_write_time(thumbnails / "orphan.png", storeTime - std::chrono::hours(2));
    EXPECT_TRUE(loaded()->getAllFavorites().empty());
    EXPECT_TRUE(std::filesystem::exists(thumbnails / "orphan.png"));
    EXPECT_TRUE(std::filesystem::exists(thumbnails / keptName));
}

// A save killed after each of its steps leaves the old store or the new
// one, never none: the child process of each death test saves 501
// bookmarks over 300 and stops itself at the step.
TEST_F(cFavoritesFileTest, ASaveKilledAtAnyStepLeavesTheOldOrTheNewStore) {
    // Forked without a new start, so that the child saves into this test's
    // scratch folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    using Step = cFavoritesManager::SaveStep;
    // Many changes, one save: saves wait while a bookmark is pending.
    const auto fill = [](cFavoritesManager& store, int count) {
        // The pending bookmark is the first of count, so the loop adds count - 1 more. Nothing is
        // saved until commitNewItem.
        store.beginNewFavorite(cPath("/"));
        for (int index = 1; index < count; ++index) store.addFavorite(named("b"), cPath("/"), kEnd);
    };
    // Up to BackupRemoved the old file is still in place, so 300 load. After FileKeptAsBackup
    // there is no current file, but the complete .new is found, which gives 300 + 201 = 501.
    const std::pair<Step, std::size_t> cases[] = {
        {Step::Started, 300},          {Step::NewFileWritten, 300},   {Step::BackupRemoved, 300},
        {Step::FileKeptAsBackup, 501}, {Step::NewFileInPlace, 501},
    };
    for (const auto& [step, stored] : cases) {
        const Step killedAt = step;
        SCOPED_TRACE(static_cast<int>(killedAt));
        std::filesystem::remove_all(folder());
        {
            cFavoritesManager old;
            fill(old, 300);
            old.commitNewItem();
        }
        // Makes sure the old store is complete on the disk; otherwise the counts after the kill
        // would prove nothing.
        ASSERT_EQ(loaded()->getAllFavorites().size(), 300u);
        // If the step were never reached, the child would end through exit(0), and the test would
        // fail because no signal killed it.
        EXPECT_EXIT(
            {
                auto store = loaded();
                fill(*store, 201);
                store->setSaveObserver([killedAt](Step done) {
                    // SIGKILL cannot be handled, so no destructor and no later step of the save
                    // runs in the child.
                    if (done == killedAt) std::raise(SIGKILL);
                });
                store->commitNewItem();
                std::exit(0);
            },
            testing::KilledBySignal(SIGKILL), "");
        // The parent loads what the child left, and so goes through the same recovery as the next
        // start of the program.
        EXPECT_EQ(loaded()->getAllFavorites().size(), stored);
    }
}

// Adds an older store in a folder of the test's choice to the helpers for the current files.
class cFavoritesMigrationTest : public cFavoritesFileTest {
protected:
    // The older store: a version 1 file whose bookmark names its thumbnail
    // in the older folder, and that thumbnail.
    void putOlderStore(const std::filesystem::path& where) const {
        std::filesystem::create_directories(where / "thumbnails");
        std::ofstream(where / "favorites.json") << olderFile;
        // The text is no real picture; the tests check that the bytes arrive, not that they
        // decode.
        std::ofstream(where / "thumbnails" / "A1.png") << "picture";
    }
    // It has no version and so counts as 1.0. The thumbnail is a bare file name, which must be
    // found in the new folder after the takeover.
    const std::string olderFile =
        R"({"favorites": [{"identifier": "A1", "version": "3.0", "name": "Aorta", "thumbnail": "A1.png"}]})";
};

TEST_F(cFavoritesMigrationTest, TakesTheLegacyFolderOverOnce) {
    const auto legacy = mScratch / "legacy";
    putOlderStore(legacy);
    const auto preferences = zemUtilities::getUserPreferences();
    // The preference names a file, and the older store is looked for in the folder that holds it:
    // legacy/Preferences.xml leads to legacy/favorites.json.
    preferences->setPreference("migrated", zemCore::cString(legacy + "/Preferences.xml"));

    manager->load();
    EXPECT_EQ(storeText(manager), "[Aorta]");
    // The legacy store is saved in the current format at once, unlike an older store found in the
    // storage folder, which keeps its text until the next save.
    EXPECT_EQ(zemCore::parseJsonUtf8(get("bookmarks-v6.json"))["version"].string_value(), "2.0");
    EXPECT_EQ(get("thumbnails-v6/A1.png"), "picture");
    EXPECT_TRUE(preferences->getBool("migratedBookmarks", false));
    // The legacy folder is copied from, not emptied: its store and pictures stay where they were.
    EXPECT_TRUE(std::filesystem::exists(legacy + "/favorites.json"));
    EXPECT_TRUE(std::filesystem::exists(legacy + "/thumbnails/A1.png"));
    EXPECT_TRUE(errors.empty());

    // Once: an empty store later takes nothing.
    for (const char* name : {"bookmarks-v6.json", "bookmarks-v6.json.bak", "thumbnails-v6"})
        std::filesystem::remove_all(folder() / name);
    EXPECT_EQ(storeText(loaded()), "[]");
    EXPECT_FALSE(std::filesystem::exists(folder() / "thumbnails-v6" / "A1.png"));
}

TEST_F(cFavoritesMigrationTest, AnEmptyBookmarksFileRefusesTheLegacyCopyAndIsMarkedMigrated) {
    const auto legacy = mScratch / "legacy";
    putOlderStore(legacy);
    // A valid file without bookmarks is a store of its own, so the legacy bookmarks are not
    // brought in, and the mark is set so that later loads do not ask again.
    put("bookmarks-v6.json", R"({"version": "2.0", "favorites": []})");
    const auto preferences = zemUtilities::getUserPreferences();
    preferences->setPreference("migrated", zemCore::cString(legacy + "/Preferences.xml"));
    manager->load();
    EXPECT_EQ(storeText(manager), "[]");
    EXPECT_TRUE(preferences->getBool("migratedBookmarks", false));
}

TEST_F(cFavoritesMigrationTest, TakesTheStorageFoldersOlderStoreOver) {
    putOlderStore(folder());
    put("favorites.json.bak", "older backup");
    // A picture folder left from before is replaced and not merged, so stale.png must be gone
    // afterwards.
    std::filesystem::create_directories(folder() / "thumbnails-v6");
    put("thumbnails-v6/stale.png", "stale");

    manager->load();
    EXPECT_EQ(storeText(manager), "[Aorta]");
    // The older file takes the new name with its text unchanged, and the version 1 copy is made
    // from it as for other version 1 files.
    EXPECT_EQ(get("bookmarks-v6.json"), olderFile);
    EXPECT_EQ(get("bookmarks-v1.json"), olderFile);
    EXPECT_EQ(get("favorites.json"), "(none)");
    EXPECT_EQ(get("favorites.json.bak"), "(none)");
    EXPECT_EQ(get("thumbnails-v6/A1.png"), "picture");
    EXPECT_EQ(get("thumbnails-v6/stale.png"), "(none)");
    // Within the storage folder the older store is moved, so its file, backup and picture folder
    // are gone under their old names.
    EXPECT_FALSE(std::filesystem::exists(folder() / "thumbnails"));
    EXPECT_EQ(manager->getThumbnailFile(manager->getAllFavorites()[0]).getName(), "A1.png");
    // The change to version 2.0 comes with this save, not with the load.
    manager->save();
    EXPECT_EQ(zemCore::parseJsonUtf8(get("bookmarks-v6.json"))["version"].string_value(), "2.0");
}

TEST_F(cFavoritesMigrationTest, AStoreWithBookmarksTakesNothingOver) {
    putOlderStore(folder());
    put("bookmarks-v6.json", "{\"version\": \"2.0\", \"favorites\": [" + stateText("B1", "Brain") + "]}");
    manager->load();
    EXPECT_EQ(storeText(manager), "[Brain]");
    // The older store stays where it is, unread and unmoved, because the current one already holds
    // a bookmark.
    EXPECT_EQ(get("favorites.json"), olderFile);
}

}  // namespace
