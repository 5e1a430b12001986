/*
 * Checks the naming rules for folders and bookmarks, the wording of delete questions, and the
 * chain of questions asked about import conflicts. The naming and wording tests run tables of
 * cases against one small tree built before each test, so the expected names and numbers depend on
 * that tree. The conflict test replaces the user with a scripted presenter that answers each
 * question inside the call that shows it. Since later questions arrive on another thread, the
 * presenter records under a mutex and the test waits for the final result before reading anything.
 */
#include "app/bookmarks/cFavoritesManager.h"

#include "app/bookmarks/testing/FavoritesTestSupport.h"

#include "state/cState.h"
#include "ui/UserOption.h"
#include "ui/overlay/cOptionPaneOptions.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lumivor::cFavoritesManager;
using Lumivor::cState;
using zemIO::cPath;

// Passed as an index, this value puts the bookmark last in its folder.
constexpr std::size_t kAppend = cFavoritesManager::npos;

// Root: folders Heart (bookmarks Valve and Atrium, sub-folder Chambers),
// "untitled folder 1" and "untitled folder 3"; bookmark Aorta.
class cFavoritesNamesTest : public LumivorTest::cFavoritesFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the calls below already use the manager.
        cFavoritesFixture::SetUp();
        // Number 2 is left out on purpose: the tests for default names rely on this gap.
        for (const char* name : {"Heart", "untitled folder 1", "untitled folder 3"})
            manager->addDirectory(cPath("/"), name);
        manager->addDirectory(cPath("/Heart/"), "Chambers");
        manager->addFavorite(aorta, cPath("/"), kAppend);
        manager->addFavorite(valve, cPath("/Heart/"), kAppend);
        manager->addFavorite(named("Atrium"), cPath("/Heart/"), kAppend);
    }

    // Created together with the fixture object, before SetUp stores them, and kept as fields so
    // that tests can pass the same bookmark objects back to the manager.
    std::shared_ptr<cState> aorta = named("Aorta");
    std::shared_ptr<cState> valve = named("Valve");
};

// The path is the folder to be renamed and the name is the one proposed for it. The message is a
// string, not a pointer, because some are put together at run time.
struct sNameCase {
    const char* what;
    const char* path;
    const char* name;
    std::string message;
    bool ok;
};

// The proposed name is compared with what lies beside the folder, that is, in its parent. Other
// folders clash only on an exact match, bookmarks in any case: "heart" is fine for Heart, while
// "aORTA" meets Aorta.
TEST_F(cFavoritesNamesTest, FolderNamesAreExactAndMeetBookmarksIgnoringCase) {
    const auto taken = [](const char* name) {
        return "The name \"" + std::string(name) + "\" is already taken. Please choose a different name.";
    };
    const sNameCase cases[] = {
        {"missing folder", "/Missing/", "Lungs", "", false},
        {"empty", "/Heart/", "", "Invalid directory name", false},
        {"three blanks", "/Heart/", "   ", "Invalid directory name", false},
        {"a sibling's name", "/Heart/", "untitled folder 1", taken("untitled folder 1"), false},
        {"a bookmark's name in other case", "/Heart/", "aORTA", taken("aORTA"), false},
        {"its own name", "/Heart/", "Heart", taken("Heart"), false},
        {"its own name in other case", "/Heart/", "heart", "", true},
        {"a free name", "/Heart/", "Lungs", "", true},
        {"a bookmark's name beside it", "/Heart/Chambers/", "Valve", taken("Valve"), false},
    };
    for (const sNameCase& example : cases) {
        SCOPED_TRACE(example.what);
        const auto check = manager->validateDirectoryName(cPath(example.path), example.name);
        EXPECT_EQ(std::string(check.message.utf8()), example.message);
        EXPECT_EQ(check.ok, example.ok);
    }
    // The pending folder does not meet itself.
    manager->beginNewDirectory(cPath("/"));
    // The pending folder was given this very name, filling the gap between 1 and 3. It may keep
    // it, unlike a stored folder, whose unchanged name is refused.
    EXPECT_TRUE(manager->validateDirectoryName(cPath("/untitled folder 2/"), "untitled folder 2").ok);
    EXPECT_FALSE(manager->nameExists("untitled folder 2", cPath("/"), false));
    // The last argument makes the pending folder count.
    EXPECT_TRUE(manager->nameExists("untitled folder 2", cPath("/"), true));
}

// The bookmark itself is passed in, so that the check can leave it out when looking for clashes.
// That is why "VALVE" is accepted for Valve, while "atrium" meets the other bookmark. Sub-folders
// of the same folder clash as well.
TEST_F(cFavoritesNamesTest, BookmarkNamesIgnoreCaseAndMayKeepTheirOwn) {
    struct sCase {
        const char* what;
        std::shared_ptr<cState> state;
        const char* name;
        const char* message;
        bool ok;
    };
    const sCase cases[] = {
        {"no bookmark", nullptr, "Valve", "", false},
        {"blank", valve, " \t", "Invalid bookmark name", false},
        {"its own name in other case", valve, "VALVE", "", true},
        {"another bookmark's name in other case", valve, "atrium",
         "The name \"atrium\" is already taken. Please choose a different name.", false},
        {"a sub-folder's name", valve, "Chambers",
         "The name \"Chambers\" is already taken. Please choose a different name.", false},
        {"a free name", valve, "Ventricle", "", true},
    };
    for (const sCase& example : cases) {
        SCOPED_TRACE(example.what);
        const auto check = manager->validateBookmarkName(example.state, cPath("/Heart/"), example.name);
        EXPECT_EQ(std::string(check.message.utf8()), example.message);
        EXPECT_EQ(check.ok, example.ok);
    }
    // The pending bookmark counts only when asked.
    const auto pending = manager->beginNewFavorite(cPath("/")).second;
    pending->setName("Draft");
    EXPECT_FALSE(manager->nameExists("draft", cPath("/"), false));
    EXPECT_TRUE(manager->nameExists("draft", cPath("/"), true));
}

TEST_F(cFavoritesNamesTest, MakesUniqueFolderNamesAndCleansTypedOnes) {
    // Takes the lowest free number: 1 and 3 are in use, so the result is 2 and not 4.
    EXPECT_EQ(manager->makeUniqueDirectoryName(cPath("/"), ""), "untitled folder 2");
    // Default names are numbered within the given folder, and Heart has no untitled folder of its
    // own, so counting starts at 1.
    EXPECT_EQ(manager->makeUniqueDirectoryName(cPath("/Heart/"), ""), "untitled folder 1");
    // With a suffix, the result is built from the folder's own name and is meant to stand beside
    // it. Clashes are therefore looked for in the parent, and a number is added without a space:
    // Heart-User, then Heart-User1, then Heart-User2.
    EXPECT_EQ(manager->makeUniqueDirectoryName(cPath("/Heart/"), "-User"), "Heart-User");
    manager->addDirectory(cPath("/"), "Heart-User");
    EXPECT_EQ(manager->makeUniqueDirectoryName(cPath("/Heart/"), "-User"), "Heart-User1");
    manager->addDirectory(cPath("/"), "Heart-User1");
    EXPECT_EQ(manager->makeUniqueDirectoryName(cPath("/Heart/"), "-User"), "Heart-User2");

    // Each slash or backslash is handled by itself, so the two at the end become two hyphens; with
    // false they are dropped.
    EXPECT_EQ(Lumivor::sanitizeDirectoryName("A/B\\C//", true), "A-B-C--");
    EXPECT_EQ(Lumivor::sanitizeDirectoryName("A/B\\C//", false), "ABC");
}

TEST_F(cFavoritesNamesTest, DeleteQuestionsCountFoldersAndBookmarks) {
    const char* bookmarkExplanation = "Deleting a bookmark permanently removes it. This action cannot be undone.";
    const char* folderExplanation =
        "Deleting a folder permanently removes it and any bookmarks it contains. This action cannot be undone.";
    // The held type decides how an item is counted: a path is a folder, a shared state pointer is
    // a bookmark, and anything else is skipped.
    const std::any heart = cPath("/Heart/");
    const std::any chambers = cPath("/Heart/Chambers/");
    struct sCase {
        const char* what;
        cFavoritesManager::Items items;
        const char* question;
        const char* explanation;
    };
    // A single item is named, several are counted. An empty selection falls into the folder
    // wording, and one folder among the items is enough for the folder explanation. Only the items
    // passed in count: Heart's two bookmarks are not mentioned, and Chambers counts beside Heart
    // although it lies inside it.
    const sCase cases[] = {
        {"nothing", {}, "Delete 0 folders?", folderExplanation},
        {"one bookmark, other items skipped", {std::any(7), std::any(aorta)}, "Delete the bookmark Aorta?",
         bookmarkExplanation},
        {"two bookmarks", {std::any(aorta), std::any(valve)}, "Delete 2 bookmarks?", bookmarkExplanation},
        {"one folder", {chambers}, "Delete the folder Chambers?", folderExplanation},
        {"two folders", {heart, chambers}, "Delete 2 folders?", folderExplanation},
        {"two folders and a bookmark", {heart, std::any(valve), chambers}, "Delete 2 folders and 1 bookmark?",
         folderExplanation},
        {"a folder and two bookmarks", {std::any(aorta), heart, std::any(valve)}, "Delete 1 folder and 2 bookmarks?",
         folderExplanation},
    };
    for (const sCase& example : cases) {
        SCOPED_TRACE(example.what);
        const auto confirmation = manager->getDeleteConfirmation(example.items);
        EXPECT_EQ(std::string(confirmation.question.utf8()), example.question);
        EXPECT_EQ(std::string(confirmation.explanation.utf8()), example.explanation);
    }
}

// Answers each conflict question from a script, inside the presenter's call,
// and records each question; the next one comes on the main thread's queue,
// which here is a timer thread of its own.
class cScriptedPresenter {
public:
    explicit cScriptedPresenter(std::vector<std::pair<zemUI::UserOption, bool>> script) : mScript(std::move(script)) {}

    cFavoritesManager::QuestionPresenter presenter() {
        // The function holds a bare pointer to this object, so the presenter has to outlive the
        // whole chain of questions.
        return [this](std::shared_ptr<zemUI::cOptionPaneOptions> options) {
            // If more questions come than the script has answers, the reply is Cancel, which ends
            // the chain; the extra question still shows in the recorded list.
            std::pair<zemUI::UserOption, bool> answer{zemUI::kUserOptionCancel, false};
            {
                // The lock ends with this block, before the handler is called. The handler may
                // lead to the completion below, which takes the same mutex, and that mutex cannot
                // be locked twice by one thread.
                const std::lock_guard lock(mMutex);
                // A question asked from within the previous one's call.
                if (depth > 0) nested = true;
                questions.push_back(std::string(options->getMessage().utf8()) + " | " + options->getVerificationText().utf8());
                if (questions.size() == 1)
                    firstFrame = std::string(options->getTitle().utf8()) + " " + std::to_string(options->getOptionSet()) + " " +
                                 std::to_string(options->getMessageType());
                // The question was added just above, so the size is at least 1 and question n
                // takes answer n - 1.
                if (questions.size() <= mScript.size()) answer = mScript[questions.size() - 1];
            }
            // The box has to be set before the handler runs, because the handler's decision
            // depends on it.
            options->setVerificationChecked(answer.second);
            // Stays above 0 for as long as the handler runs, so a question asked on this thread in
            // the meantime is noticed as nested.
            ++depth;
            options->getCompletionHandler()(answer.first);
            --depth;
        };
    }

    cFavoritesManager::ConflictCompletion completion() {
        return [this](bool accepted, cFavoritesManager::StateList keep, cFavoritesManager::StateList replace) {
            const std::lock_guard lock(mMutex);
            // Both lists are written out even after a cancel, which lets the test see that they
            // come back empty.
            result = std::string(accepted ? "accepted" : "cancelled") + " keep " +
                     LumivorTest::cFavoritesFixture::names(keep) + " replace " +
                     LumivorTest::cFavoritesFixture::names(replace);
            mDone.notify_all();
        };
    }

    // A generous guard against a chain that never ends.
    bool waitForResult() {
        std::unique_lock lock(mMutex);
        // The condition is checked before waiting, so a result that arrived earlier is not missed.
        // False means the time ran out.
        return mDone.wait_for(lock, std::chrono::seconds(20), [this] { return result.has_value(); });
    }

    // These fields are written under the mutex from whichever thread asks; the test reads them
    // after waitForResult has returned true.
    std::vector<std::string> questions;
    std::string firstFrame;
    std::optional<std::string> result;
    bool nested = false;

private:
    std::vector<std::pair<zemUI::UserOption, bool>> mScript;
    std::mutex mMutex;
    std::condition_variable mDone;
    // Counted for each thread, because only a question asked on the same thread during the
    // handler's call is nested. It belongs to no single presenter and returns to 0 after each
    // question.
    static thread_local int depth;
};

thread_local int cScriptedPresenter::depth = 0;

TEST_F(cFavoritesNamesTest, AsksAboutEachImportConflictInTurn) {
    const std::vector conflicts{named("c1"), named("c2"), named("c3")};
    // Builds the recorded form of a question: the message, a separator, and the text of the check
    // box.
    const auto question = [](const char* name, const char* box) {
        return std::string("An item named \"") + name +
               "\" already exists at this location. Do you want to replace it with the one you're importing? | " + box;
    };
    struct sCase {
        const char* what;
        std::vector<std::pair<zemUI::UserOption, bool>> script;
        std::vector<std::string> questions;
        const char* result;
    };
    // The box text counts the conflicts after the current one: 2 after c1, the singular after c2,
    // and no text for c3, where nothing remains. A ticked box applies its answer to all that
    // remain, so one Replace at c1 settles three. Answers other than Keep Both, Replace and Cancel
    // leave the bookmark out of both lists.
    const sCase cases[] = {
        {"one by one",
         {{zemUI::kUserOptionKeepBoth, false}, {zemUI::kUserOptionReplace, false}, {zemUI::kUserOptionKeepBoth, false}},
         {question("c1", "Apply to remaining 2 bookmarks"), question("c2", "Apply to remaining bookmark"),
          question("c3", "")},
         "accepted keep c1,c3 replace c2"},
        {"replace with the box set", {{zemUI::kUserOptionReplace, true}}, {question("c1", "Apply to remaining 2 bookmarks")},
         "accepted keep  replace c1,c2,c3"},
        {"another answer skips the bookmark, with the box the rest too",
         {{zemUI::kUserOptionKeepBoth, false}, {zemUI::kUserOptionOK, true}},
         {question("c1", "Apply to remaining 2 bookmarks"), question("c2", "Apply to remaining bookmark")},
         "accepted keep c1 replace "},
        {"cancel drops what was decided",
         {{zemUI::kUserOptionReplace, false}, {zemUI::kUserOptionCancel, false}},
         {question("c1", "Apply to remaining 2 bookmarks"), question("c2", "Apply to remaining bookmark")},
         "cancelled keep  replace "},
    };
    for (const sCase& example : cases) {
        SCOPED_TRACE(example.what);
        cScriptedPresenter presenter(example.script);
        manager->askImportConflicts(nullptr, presenter.presenter(), conflicts, {}, {}, presenter.completion());
        // Stops the test when no result came, since the next line reads the optional's value.
        ASSERT_TRUE(presenter.waitForResult());
        EXPECT_EQ(*presenter.result, example.result);
        EXPECT_EQ(presenter.questions, example.questions);
        EXPECT_EQ(presenter.firstFrame, "Importing Bookmarks 15 3");
        // The next question may come only after the previous handler has returned; otherwise a
        // long list of conflicts would pile up calls on the stack.
        EXPECT_FALSE(presenter.nested);
    }
}

}  // namespace
