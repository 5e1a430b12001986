/*
 * Tests how bookmarks leave the manager as an HTML page or a pack, from the cutting of the
 * template to the bytes on the disk. The helper page() renders a tiny template straight to a
 * string, while exported() goes through sharing, the built-in template and a real file. The
 * fixture registers a recording sharing manager whose answer and service flags decide whether an
 * export may go on. The dialog test swaps the file chooser's peer for one that logs its call and
 * hands back a prepared file. Saves and errors are read from the base fixture's log and errors,
 * cleared before the step under test.
 */
#include "app/bookmarks/cFavoritesManager.h"

#include "app/bookmarks/cSharedStateManager.h"
#include "app/bookmarks/testing/FavoritesTestSupport.h"

#include "ui/UserOption.h"
#include "ui/dialogs/cFileChooser.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/time/cDate.h"
#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"
#include "io/cURI.h"
#include "io/cUNCPath.h"
#include "state/cState.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using Lumivor::cFavoritesManager;
using Lumivor::cState;
using zemIO::cPath;

// Shares by giving each bookmark without a link one under the web site's
// share address, and answers as told.
class cRecordingSharedStateManager : public Lumivor::cSharedStateManager {
public:
    bool shareCurrentView() override { return false; }
    void openSharedState(const zemIO::cURI&, unsigned, OpenCompletion) override {}
    bool shareState(std::shared_ptr<cState>) override { return false; }
    bool hasService() const override { return service; }
    // A refused call is recorded too, so shared counts the attempts and not the successes. Links
    // are handed out before the answer returns, and a state that already has one keeps it.
    bool shareStates(std::vector<std::shared_ptr<cState>> states) override {
        std::string names;
        for (const auto& state : states) {
            names += (names.empty() ? "" : ",") + std::string(state->getName().utf8());
            if (answer && state->getLink().toString().isEmpty())
                state->setLink(zemIO::cURI(zemCore::cString("https://www.korvane.example/share/") +
                                               state->getIdentifier(),
                                           false));
        }
        shared.push_back(names);
        return answer;
    }
    void promptForSharedState(PromptCompletion, bool) override {}

    // What shareStates returns; false also leaves the states without links.
    bool answer = true;
    // What hasService reports. shareStates does not look at it, so a test can switch the two
    // separately.
    bool service = true;
    // One entry for each shareStates call: the states' names in the order given, joined by commas.
    std::vector<std::string> shared;
};

// A save dialog that logs its filters and initial path and chooses the file
// it was given, or cancels without one.
class cSavingPeer : public zemUI::cFileChooserPeer {
public:
    cSavingPeer(std::weak_ptr<zemUI::cFileChooser> chooser, std::optional<zemIO::cFile> choice, std::string& log)
        : mChooser(std::move(chooser)), mChoice(std::move(choice)), mLog(log) {}

    zemCore::ExitStatus runOpenDialog(zemUI::cWindow*) override { return 3; }
    zemCore::ExitStatus runSaveDialog(zemUI::cWindow*, const zemIO::cUNCPath& initialPath) override {
        // The peer holds the chooser weakly, so the chooser has to stay alive for as long as the
        // dialog runs.
        const auto chooser = mChooser.lock();
        // Each extension is logged with its filter's description, so one filter with two
        // extensions gives "html HTML Files;htm HTML Files;".
        for (const auto& filter : chooser->getFilters())
            for (const auto& extension : filter->getExtensions())
                mLog += std::string(extension.utf8()) + " " + filter->getDescription().utf8() + ";";
        mLog += "from '" + std::string(initialPath.toString().utf8()) + "'";
        // The log is complete before this point, so a cancelled dialog leaves the same text as one
        // that was answered.
        if (!mChoice) return zemUI::kUserOptionCancel;
        // The chosen file travels back through the chooser; the return value tells just OK from
        // cancel.
        chooser->addSelectedFile(*mChoice);
        return zemUI::kUserOptionOK;
    }
    zemCore::ExitStatus runFolderDialog(const zemCore::cString&, zemUI::cWindow*) override { return 3; }
    int getSelectedFilterIndex() const override { return 0; }

private:
    std::weak_ptr<zemUI::cFileChooser> mChooser;
    std::optional<zemIO::cFile> mChoice;
    // Refers to a string of the test, which must outlive the peer.
    std::string& mLog;
};

// A template of one character per piece, so that a page reads as its
// structure.
const char* const kSmallTemplate =
    "H<!--#startDirectoryTemplate -->[<!--#directoryName --><!--#startDirectoryList -->("
    "<!--#startBookmarkTemplate -->{<!--#name -->|<!--#description -->|<!--#bookmarkLink -->|<!--#image -->}"
    "<!--#endBookmarkTemplate -->)<!--#endDirectoryList -->]<!--#endDirectoryTemplate -->T<!--#copyrightYear -->";

// Gives the tests a store whose sharing manager they control, and two ways to look at a page:
// rendered in memory or exported to a file.
class cFavoritesExportTest : public LumivorTest::cFavoritesFixture {
protected:
    void SetUp() override {
        cFavoritesFixture::SetUp();
        // The store gets the same object that sharing points to, so a test can change its flags
        // later and the next export sees them.
        store().setValue(Lumivor::KVRProperty::SharedStateManager,
                         std::static_pointer_cast<Lumivor::cSharedStateManager>(sharing));
    }

    // Adds the bookmark at the end of the folder. The description is set first because a change to
    // a bookmark the manager already holds saves the store again.
    std::shared_ptr<cState> stored(const char* name, const char* folder, const char* description = "") {
        auto state = named(name);
        state->setDescription(description);
        manager->addFavorite(state, cPath(folder), cFavoritesManager::npos);
        return state;
    }

    std::string page(const std::vector<std::any>& items) const {
        // No file, no sharing and no built-in template are involved here, so bookmarks without
        // links can be rendered as they are.
        return manager->makeHtmlPage(cFavoritesManager::splitHtmlTemplate(kSmallTemplate), items).utf8();
    }

    std::string exported(const std::vector<std::any>& items) {
        const std::filesystem::path path = mScratch / "export.html";
        manager->exportHtml(zemIO::cFile(zemIO::cUNCPath(zemCore::cString(path.string()))), items);
        // A file that does not open reads as "", which is how a refused export shows. The name is
        // the same for each call, so the share test makes its refused export first, while no
        // earlier page is there to be read.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Taken from today's date so that the expected pages hold in whatever year the tests run.
    const std::string year = std::to_string(zemCore::cDate::today().getYear());
    std::shared_ptr<cRecordingSharedStateManager> sharing = std::make_shared<cRecordingSharedStateManager>();
};

TEST_F(cFavoritesExportTest, CutsTheTemplateIntoItsPieces) {
    const cFavoritesManager::HtmlTemplate pieces = cFavoritesManager::splitHtmlTemplate(kSmallTemplate);
    EXPECT_EQ(std::string(pieces.head.utf8()), "H");
    // Splitting fills nothing in: the year's marker is still there and is replaced when the page
    // is made.
    EXPECT_EQ(std::string(pieces.tail.utf8()), "T<!--#copyrightYear -->");
    // The folder template is cut around its bookmark template. What stands before it is the
    // opening, "[", the name marker and "("; what stands after it is the closing, ")]".
    EXPECT_EQ(std::string(pieces.fragments.folderOpening.utf8()), "[<!--#directoryName -->(");
    EXPECT_EQ(std::string(pieces.fragments.folderClosing.utf8()), ")]");
    // The empty form leaves out the whole list part, so the parentheses inside the list markers go
    // with it.
    EXPECT_EQ(std::string(pieces.fragments.emptyFolder.utf8()), "[<!--#directoryName -->]");
    EXPECT_EQ(std::string(pieces.fragments.bookmark.utf8()),
              "{<!--#name -->|<!--#description -->|<!--#bookmarkLink -->|<!--#image -->}");
}

TEST_F(cFavoritesExportTest, WritesFoldersAndBookmarksInOrderWithTheirTextsEscaped) {
    manager->addDirectory(cPath("/"), "Empty");
    manager->addDirectory(cPath("/"), "Chest");
    manager->addDirectory(cPath("/Chest/"), "Ribs");
    // A single line break becomes <br> within one paragraph, and the ampersands of the name and of
    // the link become &amp;.
    const auto heart = stored("Heart & Lungs", "/Chest/", "Left\nright");
    heart->setLink(zemIO::cURI(zemCore::cString("https://www.korvane.example/share/a?b=1&c=2"), false));
    // A blank line separates paragraphs, also when the lines end in CR LF, so this text gives two
    // <p> elements.
    const auto paragraphs = stored("Paragraphs", "/", "One\r\n\r\nTwo");
    ASSERT_TRUE(manager->writeThumbnail(
        paragraphs, zemImaging::cImage(zemMath::Dimension2<unsigned>(2, 2), zemImaging::PixelFormat::BGRA, 0, nullptr)));
    struct sPageCase {
        const char* what;
        std::vector<std::any> items;
        std::string page;
    };
    // A bookmark without a thumbnail keeps the image marker in the page unreplaced.
    const std::string image = "<!--#image -->";
    // The Chest page is the opening "[Chest(", then the empty folder "[Ribs]", then the bookmark
    // in braces, then ")]". A path that names no folder and an int add nothing, which leaves head
    // and tail: "HT" and the year.
    const sPageCase cases[] = {
        {"one empty folder", {std::any(cPath("/Empty/"))}, "H[Empty]T" + year},
        {"a folder with a folder and a bookmark",
         {std::any(cPath("/Chest/"))},
         "H[Chest([Ribs]{Heart &amp; Lungs|<p>Left<br>right</p>|https://www.korvane.example/share/a?b=1&amp;c=2|" +
             image + "})]T" + year},
        {"a missing folder and an item of no kind", {std::any(cPath("/Gone/")), std::any(42)}, "HT" + year},
    };
    for (const sPageCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(page(c.items), c.page);
    }
    const std::string withThumbnail = page({std::any(paragraphs)});
    // rfind from position 0 can match at the beginning alone, so this asks whether the page starts
    // with the text. The nothing between the two bars is the missing link, and the rest of the
    // picture's data is left open.
    EXPECT_EQ(withThumbnail.rfind("H{Paragraphs|<p>One</p><p>Two</p>||data:image/png;base64,iVBORw0KGgo", 0), 0u)
        << withThumbnail;
}

TEST_F(cFavoritesExportTest, HostileTextsCannotPutScriptIntoThePage) {
    struct sHostileCase {
        const char* name;
        const char* description;
        const char* link;
    };
    const sHostileCase cases[] = {
        {"<script>alert(1)</script>", "", ""},
        {"Link", "", "javascript:alert(1)"},
        {"Quote", "", "https://x.example/\"onmouseover=\"alert(1)"},
        {"Image", "<img src=x onerror=alert(1)>", ""},
    };
    for (const sHostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto state = stored(c.name, "/", c.description);
        if (*c.link) state->setLink(zemIO::cURI(zemCore::cString(c.link), false));
        const std::string html = exported({std::any(state)});
        // The checks below look for things that must be absent, and an empty page would pass most
        // of them.
        ASSERT_FALSE(html.empty());
        // The template's own script, and no other; no tag with an event
        // attribute; no script address in a link.
        const std::regex script("<script", std::regex::icase);
        EXPECT_EQ(std::distance(std::sregex_iterator(html.begin(), html.end(), script), std::sregex_iterator()), 1);
        // The pattern needs a real "<" before the attribute. The description's <img src=x
        // onerror=...> would match if it were copied as it is, but not once its "<" is written as
        // &lt;.
        EXPECT_FALSE(std::regex_search(html, std::regex(R"(<[a-z][^>]*\son[a-z]+\s*=)", std::regex::icase)));
        // Escaping HTML characters would leave this word readable, so the address has to be
        // missing from the page altogether.
        EXPECT_EQ(html.find("javascript:"), std::string::npos);
        manager->removeFavorite(state, cPath("/"));
    }
}

TEST_F(cFavoritesExportTest, ThePageOfTheBuiltInTemplateFollowsTheShare) {
    const auto heart = stored("Heart", "/", "Chambers");
    sharing->answer = false;
    // Adding the bookmark has saved the store already; the log is emptied so that it shows the
    // export's saves.
    log.clear();
    EXPECT_EQ(exported({std::any(heart)}), "");
    EXPECT_EQ(log, std::vector<std::string>{}) << "nothing saved";

    sharing->answer = true;
    const std::string html = exported({std::any(heart)});
    // The first entry comes from the refused export and the second from this one.
    EXPECT_EQ(sharing->shared, (std::vector<std::string>{"Heart", "Heart"}));
    // The new link saves the store as it comes, and the export once more.
    EXPECT_EQ(log, (std::vector<std::string>{"save", "save"}));
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u) << "UTF-8 without a byte-order mark";
    EXPECT_NE(html.find("<title>Lumivor Bookmarks</title>"), std::string::npos);
    // The link is the share address followed by the bookmark's identifier, as the recording
    // manager builds it. Heart has no thumbnail, so the image marker stays.
    EXPECT_NE(html.find("<li class=\"bookmark\"><a href=\"https://www.korvane.example/share/" +
                        std::string(heart->getIdentifier().utf8()) + "\"><img src=\"<!--#image -->\""),
              std::string::npos);
    EXPECT_NE(html.find("<h2>Heart</h2><p>Chambers</p>"), std::string::npos);
    EXPECT_NE(html.find("Copyright &copy; " + year + " Korvane"), std::string::npos);
    EXPECT_EQ(html.find("startDirectoryTemplate"), std::string::npos);

    // A file that cannot be written is reported, not thrown.
    const std::string folder = mScratch / "a folder";
    // A folder at the target path cannot be opened as a file for writing. Sharing still answers
    // true, so nothing stops the export before it gets there.
    std::filesystem::create_directories(folder);
    errors.clear();
    manager->exportHtml(zemIO::cFile(zemIO::cUNCPath(zemCore::cString(folder))), {std::any(heart)});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(std::string(errors.front()->message().utf8()).find("a folder"), std::string::npos);
}

TEST_F(cFavoritesExportTest, AsksForTheFileThenWritesTheChosenFormat) {
    // The first page export gives this bookmark a link, so the later cases that need one without a
    // link use Brain.
    const auto heart = stored("Heart", "/");
    const auto linked = stored("Lungs", "/");
    // Without a link until the end: no case shares it.
    const auto unshared = stored("Brain", "/");
    linked->setLink(zemIO::cURI(zemCore::cString("https://www.korvane.example/share/lungs"), false));
    const std::filesystem::path folder = mScratch / "exports";
    std::filesystem::create_directories(folder);
    // format 0 writes a pack and 1 a page. dialog is the peer's expected log, empty when no dialog
    // may open; chosen false cancels the dialog; refused expects exactly one error.
    struct sDialogCase {
        int format;
        std::vector<std::any> items;
        bool chosen;
        std::string dialog;
        bool written;
        bool service = true;
        bool refused = false;
    };
    const std::string page = "html HTML Files;htm HTML Files;from ''";
    // An empty selection ends before the dialog. The root folder is refused like Brain itself,
    // because Brain lies in it without a link.
    const sDialogCase cases[] = {
        {0, {}, true, "", false},
        {0, {std::any(heart)}, false, "kbm Lumivor Bookmarks;from ''", false},
        {0, {std::any(heart)}, true, "kbm Lumivor Bookmarks;from ''", true},
        {1, {std::any(heart)}, true, page, true},
        // Without a sharing service a page whose bookmark has no link is
        // refused before any file is asked for; a pack needs none, nor a
        // page whose bookmarks all have their links.
        {1, {std::any(unshared)}, true, "", false, false, true},
        {1, {std::any(cPath("/"))}, true, "", false, false, true},
        {0, {std::any(heart)}, true, "kbm Lumivor Bookmarks;from ''", true, false},
        {1, {std::any(linked)}, true, page, true, false},
    };
    int index = 0;
    for (const sDialogCase& c : cases) {
        SCOPED_TRACE(index);
        // A name of its own for each case keeps an earlier case's file from passing for this
        // one's. It has no extension, and the export must write to exactly this path.
        const std::filesystem::path path = folder / ("export-" + std::to_string(index++));
        std::string dialog;
        // The maker captures this round's locals by reference, so it is uninstalled again right
        // after the export.
        zemUI::installFileChooserPeerMaker([&](std::weak_ptr<zemUI::cFileChooser> chooser) {
            return std::make_shared<cSavingPeer>(
                std::move(chooser),
                c.chosen ? std::optional(zemIO::cFile(zemIO::cUNCPath(zemCore::cString(path.string())))) : std::nullopt,
                dialog);
        });
        sharing->service = c.service;
        errors.clear();
        manager->exportItems(c.format, c.items, nullptr);
        zemUI::installFileChooserPeerMaker(nullptr);
        EXPECT_EQ(dialog, c.dialog);
        ASSERT_EQ(errors.size(), c.refused ? 1u : 0u);
        if (c.refused)
            EXPECT_NE(std::string(errors.front()->message().utf8()).find("sharing service"), std::string::npos);
        ASSERT_EQ(std::filesystem::exists(path), c.written);
        if (!c.written) continue;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A pack is a zip archive and starts with "PK"; of a page the nine characters of
        // "<!DOCTYPE" are compared.
        EXPECT_EQ(bytes.substr(0, c.format == 0 ? 2 : 9), c.format == 0 ? "PK" : "<!DOCTYPE");
    }
}

}  // namespace
