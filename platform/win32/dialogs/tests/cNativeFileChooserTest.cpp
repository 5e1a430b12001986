/*
 * Checks how the chooser turns the answer of a native file dialog into its own file list. Each
 * test queues answers on the headless display, and each show call uses up one of them; with none
 * queued the dialog counts as cancelled. The calls return 4 for a choice and 3 for a cancel. An
 * open replaces the chooser's list, while saves and folders add to it. Filters are numbered from 1
 * in an answer but from 0 in the chooser.
 */
#include "platform/win32/installNativePeers.h"

#include "ui/dialogs/cFileChooser.h"

#include "io/cExtensionFileFilter.h"

#include "host/window/headless/cHeadlessDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zemUI;

std::vector<std::string> names(const cFileChooser& chooser) {
    std::vector<std::string> result;
    for (const auto& file : chooser.getSelectedFiles()) result.push_back(file.getPath().toString().utf8());
    return result;
}

class cNativeFileChooserTest : public testing::Test {
protected:
    void SetUp() override {
        installNativePeers();
        chooser->addFilter(std::make_shared<zemUtilities::cExtensionFileFilter>(u"png,jpg", u"Images"));
        chooser->addFilter(std::make_shared<zemUtilities::cExtensionFileFilter>(u"kbm", u"Bookmark packs"));
    }

    // Declared before the chooser, so it is still there when the chooser is destroyed.
    host::cHeadlessDisplay display;
    std::shared_ptr<cFileChooser> chooser = cFileChooser::create();
};

TEST_F(cNativeFileChooserTest, OpenReplacesTheListAndCancelKeepsIt) {
    display.answerFileDialog({{u"/data/a.png"}, 1});
    EXPECT_EQ(chooser->showOpenDialog(nullptr), 4);
    // Filter number 2 in the answer is the second filter added, which the chooser reports below as
    // index 1.
    display.answerFileDialog({{u"/data/b.kbm"}, 2});
    EXPECT_EQ(chooser->showOpenDialog(nullptr), 4);
    // Only b.kbm is left: the second open dropped a.png instead of adding to it.
    EXPECT_EQ(names(*chooser), (std::vector<std::string>{"/data/b.kbm"}));
    EXPECT_EQ(chooser->getSelectedFilterIndex(), 1);

    EXPECT_EQ(chooser->showOpenDialog(nullptr), 3) << "no answer waiting cancels";
    EXPECT_EQ(names(*chooser), (std::vector<std::string>{"/data/b.kbm"}));
    // A cancel keeps the files but not the filter index, so -1 has to be expected by whoever reads
    // the index after a dialog.
    EXPECT_EQ(chooser->getSelectedFilterIndex(), -1);
}

TEST_F(cNativeFileChooserTest, MultipleSelectionJoinsFolderAndNames) {
    chooser->setMultipleSelection(1);
    display.answerFileDialog({{u"/data/c.png", u"/data/a.png", u"/data/b.jpg"}, 1});
    EXPECT_EQ(chooser->showOpenDialog(nullptr), 4);
    // c, a, b is deliberately unsorted, so sorting the names anywhere on the way would fail here.
    EXPECT_EQ(names(*chooser), (std::vector<std::string>{"/data/c.png", "/data/a.png", "/data/b.jpg"}))
        << "in the dialog's order";
    // Multiple selection is still on, and a single file must come back whole, not split into a
    // folder and a name.
    display.answerFileDialog({{u"/data/c.png"}, 1});
    EXPECT_EQ(chooser->showOpenDialog(nullptr), 4);
    EXPECT_EQ(names(*chooser), (std::vector<std::string>{"/data/c.png"})) << "one file keeps its full path";
}

TEST_F(cNativeFileChooserTest, SaveAddsTheFilterExtensionAndKeepsOlderChoices) {
    struct sCase {
        const char16_t* chosen;
        std::uint32_t filter;
        const char* saved;
    };
    // An ending dot is completed, so "view." gives view.png and not view..png. "view.JPG" already
    // fits the filter and keeps its case. "pack.png" does not fit the second filter, which appends
    // its extension instead of swapping the old one: pack.png.kbm.
    const sCase cases[] = {
        {u"/out/view", 1, "/out/view.png"},
        {u"/out/view.", 1, "/out/view.png"},
        {u"/out/view.JPG", 1, "/out/view.JPG"},
        {u"/out/pack.png", 2, "/out/pack.png.kbm"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        display.answerFileDialog({{c.chosen}, c.filter});
        // The start path is the same each time and never turns up in the results; what is stored
        // comes from the answer alone.
        EXPECT_EQ(chooser->showSaveDialog(nullptr, zemIO::cUNCPath("/out/start.png")), 4);
        expected.push_back(c.saved);
    }
    // Compared once after the loop, which shows that all four saves are kept in order.
    EXPECT_EQ(names(*chooser), expected);
    EXPECT_EQ(chooser->showSaveDialog(nullptr, zemIO::cUNCPath("/out/start.png")), 3);
    EXPECT_EQ(names(*chooser).size(), expected.size());
}

// The export command's filter, and a chooser without any.
TEST(cNativeFileChooserSaveNameTest, TakesTheFilterExtensionOrTheNameAsTyped) {
    // This test has no fixture, so it installs the peers and makes the display itself before any
    // dialog is shown.
    installNativePeers();
    host::cHeadlessDisplay display;
    struct sCase {
        bool htmlFilter;
        const char16_t* typed;
        const char* saved;
    };
    // With the filter, "page" and "page." both get html, the first of its extensions, and
    // "page.HTM" is accepted through the second. Without a filter the name is left alone, down to
    // its ending dot.
    const sCase cases[] = {
        {true, u"/out/page", "/out/page.html"},
        {true, u"/out/page.", "/out/page.html"},
        {true, u"/out/page.HTM", "/out/page.HTM"},
        {false, u"/out/page", "/out/page"},
        {false, u"/out/page.", "/out/page."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(zemCore::cString(c.typed).utf8());
        // A new chooser for each case, because saves add up and the check below expects exactly
        // one file.
        auto chooser = cFileChooser::create();
        if (c.htmlFilter)
            chooser->addFilter(std::make_shared<zemUtilities::cExtensionFileFilter>(u"html,htm", u"HTML Files"));
        display.answerFileDialog({{c.typed}, c.htmlFilter ? 1u : 0u});
        EXPECT_EQ(chooser->showSaveDialog(nullptr, zemIO::cUNCPath()), 4);
        EXPECT_EQ(names(*chooser), (std::vector<std::string>{c.saved}));
    }
}

TEST_F(cNativeFileChooserTest, FolderIsAddedAndAPlaceWithoutPathIsChosenWithNothingAdded) {
    display.answerFileDialog({{u"/data/atlas"}, 1});
    EXPECT_EQ(chooser->showFolderDialog(u"Choose the dataset folder", nullptr), 4);
    EXPECT_EQ(names(*chooser), (std::vector<std::string>{"/data/atlas"}));
    display.answerFileDialog({{u""}, 1});
    EXPECT_EQ(chooser->showFolderDialog(u"Choose the dataset folder", nullptr), 4);
    // The call returned 4 and the list still has its one entry, so a 4 from a folder dialog does
    // not prove that a folder was added.
    EXPECT_EQ(names(*chooser).size(), 1u);
    EXPECT_EQ(chooser->showFolderDialog(u"Choose the dataset folder", nullptr), 3);
    EXPECT_EQ(names(*chooser).size(), 1u);
}

}  // namespace
