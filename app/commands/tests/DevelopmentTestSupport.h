/*
 * Lets tests run developer commands without real dialogs, by scripting the answers beforehand and
 * recording what was asked. SetUp installs a maker of file chooser peers and a task dialog
 * handler, then creates the developer object; commands that open a dialog end up in these hooks. A
 * hook notes the dialog or question first and then takes the next entry from choices or answers,
 * so a test fills those queues before the command and reads dialogs, questions and errors after
 * it. TearDown removes the hooks, which refer to the fixture.
 */
#pragma once

#include "app/commands/cDevelopment.h"
#include "app/core/cPropertyStore.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "termdb/cMorphidex.h"
#include "ui/UserOption.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/cOptionPaneOptions.h"
#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"
#include "core/text/cString.h"

#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LumivorTest {

// One dialog as the developer commands showed it: its kind ("open",
// "open several", "save", "folder"), its filter ("json JSON File") or title.
struct sShownDialog {
    std::string kind;
    std::string filterOrTitle;
    // Compares both texts, so a test can check the whole list of dialogs against an expected one.
    bool operator==(const sShownDialog&) const = default;
};

// One question or error box: message, title, option set and icon.
struct sShownQuestion {
    std::string message;
    std::string title;
    // The value 2 is the set that the fixture answers with Yes when no answer is scripted.
    int optionSet = 0;
    int messageType = 0;
};

// The file dialogs and the task dialog of a developer command's test: each
// dialog takes the next scripted choice (none: cancelled), each question the
// next scripted answer (none left: Yes for a Yes/No question, else OK). A
// developer object on a store of the test's own, in a scratch folder.
class cDevelopmentFixture : public ::testing::Test {
protected:
    class cScriptedChooserPeer : public zemUI::cFileChooserPeer {
    public:
        cScriptedChooserPeer(std::weak_ptr<zemUI::cFileChooser> chooser, cDevelopmentFixture& test)
            : mChooser(std::move(chooser)), mTest(test) {}
        zemCore::ExitStatus runOpenDialog(zemUI::cWindow*) override {
            // Held weakly by the peer, so the chooser itself must stay alive until its dialog
            // returns.
            const auto chooser = mChooser.lock();
            return answer(chooser->getMultipleSelection() ? "open several" : "open", filterText(*chooser), true);
        }
        zemCore::ExitStatus runSaveDialog(zemUI::cWindow*, const zemIO::cUNCPath& initialPath) override {
            // The save dialog is expected to open without a suggested path; another path fails the
            // test but the dialog still answers.
            EXPECT_TRUE(initialPath.isEmpty());
            return answer("save", filterText(*mChooser.lock()), false);
        }
        zemCore::ExitStatus runFolderDialog(const zemCore::cString& title, zemUI::cWindow*) override {
            return answer("folder", title.toStdString(), false);
        }
        int getSelectedFilterIndex() const override { return 0; }

    private:
        // Each extension is followed by the description of its filter, with nothing between
        // entries: one filter with the extensions a and b and the description X gives "a Xb X".
        static std::string filterText(const zemUI::cFileChooser& chooser) {
            std::string text;
            for (const auto& filter : chooser.getFilters())
                for (const auto& extension : filter->getExtensions())
                    text += extension.toStdString() + " " + filter->getDescription().toStdString();
            return text;
        }
        // Recorded before the choice is looked at, so cancelled dialogs are listed too. With
        // replaces set, the chosen files take the place of the chooser's selection; otherwise they
        // are added to it.
        zemCore::ExitStatus answer(const std::string& kind, const std::string& filter, bool replaces) {
            mTest.dialogs.push_back({kind, filter});
            // An empty queue cancels every further dialog, while an empty entry cancels just one
            // and is used up. With the choices {} and {"a.json"} the first dialog is cancelled and
            // the second returns a.json.
            if (mTest.choices.empty() || mTest.choices.front().empty()) {
                if (!mTest.choices.empty()) mTest.choices.pop_front();
                return zemUI::kUserOptionCancel;
            }
            std::vector<zemIO::cFile> files;
            for (const std::string& path : mTest.choices.front())
                files.emplace_back(zemIO::cUNCPath(zemCore::cString(path)));
            mTest.choices.pop_front();
            const auto chooser = mChooser.lock();
            if (replaces) {
                chooser->replaceSelectedFiles(files);
            } else {
                for (const auto& file : files) chooser->addSelectedFile(file);
            }
            return zemUI::kUserOptionOK;
        }

        std::weak_ptr<zemUI::cFileChooser> mChooser;
        cDevelopmentFixture& mTest;
    };

    void SetUp() override {
        // A failure here ends SetUp at once, so the hooks are not installed and development stays
        // null.
        ASSERT_TRUE(scratch.isValid());
        zemUI::installFileChooserPeerMaker([this](std::weak_ptr<zemUI::cFileChooser> chooser) {
            return std::make_shared<cScriptedChooserPeer>(std::move(chooser), *this);
        });
        zemUI::installTaskDialog([this](std::shared_ptr<zemUI::cOptionPaneOptions> options) {
            questions.push_back({options->getMessage().toStdString(), options->getTitle().toStdString(),
                                 options->getOptionSet(), options->getMessageType()});
            // Scripted answers are used in order whatever the option set, so a surplus one is
            // taken by the next question, even if that is a plain error box.
            if (!answers.empty()) {
                const zemUI::UserOption next = answers.front();
                answers.pop_front();
                return next;
            }
            return options->getOptionSet() == 2 ? zemUI::kUserOptionYes : zemUI::kUserOptionOK;
        });
        development = std::make_shared<Lumivor::cDevelopment>();
    }

    void TearDown() override {
        // The developer object goes first, while the hooks are still in place; after that the
        // hooks go, so no lambda holding this fixture outlives it.
        development.reset();
        zemUI::installTaskDialog(nullptr);
        zemUI::installFileChooserPeerMaker(nullptr);
    }

    Lumivor::cPropertyStore& store() { return scopedStore.store(); }

    // A term database of the structures (JSON array text), as
    // KVRProperty::TermDatabase.
    std::shared_ptr<zemMorphidex::cMorphidex> installDatabase(const std::string& structures) {
        std::string error;
        auto database = zemMorphidex::cMorphidex::create(json11::Json::parse(structures, error));
        // A parse error fails the test without stopping it, so the database is published even
        // then.
        EXPECT_TRUE(error.empty()) << error;
        store().setValue(Lumivor::KVRProperty::TermDatabase, database);
        return database;
    }

    std::string path(const std::string& name) const { return scratch / name; }
    zemIO::cFile file(const std::string& name) const {
        return zemIO::cFile(zemIO::cUNCPath(zemCore::cString(path(name))));
    }

    // Missing folders are created, so a name such as "sub/a.json" works. Binary mode keeps line
    // ends as given, and the temporary stream closes with the statement, so a following read sees
    // the whole text.
    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Tells a file that cannot be opened (nullopt) from an empty one (an empty string).
    std::optional<std::string> read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Malformed text fails the test and gives a null JSON value.
    static json11::Json parse(const std::string& text) {
        std::string error;
        json11::Json value = json11::Json::parse(text, error);
        EXPECT_TRUE(error.empty()) << error;
        return value;
    }

    // Handler of the conversions that keeps every error text.
    Lumivor::cDevelopment::ErrorHandler keepErrors() {
        // The handler refers to the fixture and must not be called after the test. Texts are
        // appended in the order they arrive.
        return [this](const zemCore::cString& text) { errors.push_back(text.toStdString()); };
    }

    lumivorTesting::cScratchFolder scratch;
    cScopedPropertyStore scopedStore;
    // One entry for each dialog, holding all paths chosen in it; several paths stand for a
    // multiple selection.
    std::deque<std::vector<std::string>> choices;
    std::deque<zemUI::UserOption> answers;
    std::vector<sShownDialog> dialogs;
    std::vector<sShownQuestion> questions;
    std::vector<std::string> errors;
    std::shared_ptr<Lumivor::cDevelopment> development;
};

}  // namespace LumivorTest
