/*
 * Runs the chooser window on a headless display against a real folder tree built for each test.
 * The fixture makes the tree, an owner frame and a chooser with two filters; show puts a window
 * over them without running a modal loop, so a test can press its buttons, pick its rows and type
 * into its field directly. What the window decides is then read from three places: its displayable
 * flag, its result (1 for a choice, 3 for cancel) and the file list of the shared chooser. Replace
 * questions and refusal notices are answered on the spot by a subclass.
 */
#include "platform/win32/installNativePeers.h"
#include "platform/win32/dialogs/cFileChooserWindow.h"

#include "ui/windows/cFrame.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/dialogs/cOKCancelModalFrame.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cTextField.h"

#include "io/cExtensionFileFilter.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/testing/cScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
namespace fs = std::filesystem;

// Keeps the list's order and marks folders with a slash, so one comparison checks sorting,
// filtering and the kind of each entry.
std::vector<std::string> rows(const cFileChooserWindow& window) {
    std::vector<std::string> names;
    for (const auto& entry : window.getList()->getEntries())
        names.push_back(std::string(entry.name.utf8()) + (entry.isFolder ? "/" : ""));
    return names;
}

// Gives the chooser's paths in stored order, which lets a test tell an added file from one that
// replaced the list.
std::vector<std::string> chosen(const cFileChooser& chooser) {
    std::vector<std::string> paths;
    for (const auto& file : chooser.getSelectedFiles()) paths.push_back(file.getPath().toString().utf8());
    return paths;
}

// Compares the bare name, without the slash that rows adds to folders. A name the current filter
// hides gives -1, and the callers pass that straight on to the list.
int rowOf(const cFileChooserWindow& window, const std::string& name) {
    const auto& entries = window.getList()->getEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name.utf8() == name) return static_cast<int>(i);
    return -1;
}

// Answers the question before a replace as soon as it is shown, and keeps
// what it was asked.
class cAnsweringChooserWindow : public cFileChooserWindow {
public:
    using cFileChooserWindow::cFileChooserWindow;

    // Read when the question shows, not when the window is made, so a test may set it any time
    // before it presses OK.
    bool replace = true;
    std::vector<std::string> asked;
    // Not held: the question's owner is this window.
    const cWindow* questionOwner = nullptr;

protected:
    std::shared_ptr<cOKCancelModalFrame> makeReplaceQuestion(const cString& question) override {
        asked.push_back(question.utf8());
        // The real frame comes from the base class, so its owner and wording are those of the
        // chooser window. The handler is attached before the frame is returned, hence before
        // anyone can show it.
        auto frame = cFileChooserWindow::makeReplaceQuestion(question);
        questionOwner = frame->getOwnerWindow().get();
        // A raw pointer, because a shared one captured in the frame's own signal would keep the
        // frame alive for good.
        cOKCancelModalFrame* shown = frame.get();
        frame->displayableChanged.addHandler([this, shown](bool displayable) {
            // The signal also fires when the frame hides; pressing a button then would answer a
            // second time.
            if (!displayable) return;
            (replace ? shown->getOKButton() : shown->getCancelButton())->actionPerformed.fire();
        });
        return frame;
    }
    // Works like the question above, but there is only OK to press, so no test has to dismiss a
    // notice itself.
    std::shared_ptr<cOKCancelModalFrame> makeRefusalNotice(const cString& message) override {
        told.push_back(message.utf8());
        auto frame = cFileChooserWindow::makeRefusalNotice(message);
        cOKCancelModalFrame* shown = frame.get();
        frame->displayableChanged.addHandler([shown](bool displayable) {
            if (displayable) shown->getOKButton()->actionPerformed.fire();
        });
        return frame;
    }

public:
    // The notices of an OK that chose nothing.
    std::vector<std::string> told;
};

// A folder of two sub-folders (one holding a picture), pictures, a text
// file and hidden entries; the chooser filters pictures, then text.
class cFileChooserWindowTest : public testing::Test {
protected:
    void SetUp() override {
        installNativePeers();
        owner = cFrame::create(u"Owner");
        root = fs::path(scratch.path()) / "chooser";
        // Folders come before files, since an ofstream creates no missing folder and
        // b-scans/slice.png needs its parent. "A-atlas/inner" makes both levels in one call.
        for (const char* folder : {"b-scans", "A-atlas/inner", ".cache"}) fs::create_directories(root / folder);
        for (const char* file : {"z.png", "a.JPG", "notes.txt", ".hidden.png", "b-scans/slice.png"})
            std::ofstream(root / file) << "x";
        // The order of the two calls fixes the filter indexes the tests use: 0 for Images, 1 for
        // Notes.
        chooser->addFilter(std::make_shared<zemUtilities::cExtensionFileFilter>(u"png,jpg", u"Images"));
        chooser->addFilter(std::make_shared<zemUtilities::cExtensionFileFilter>(u"txt", u"Notes"));
        owner->setBounds({0, 0, 300, 200});
        owner->setDisplayable(true);
    }
    void TearDown() override {
        owner->setDisplayable(false);
        fs::remove_all(root);
    }
    std::shared_ptr<cAnsweringChooserWindow> show(FileChooserMode mode, const std::string& start) {
        // Built directly instead of through the chooser's own show calls, so the test holds the
        // window and gets control back while it is still open.
        auto window = std::make_shared<cAnsweringChooserWindow>(chooser, mode, u"Choose", owner, start);
        window->ensurePeer();
        window->setDisplayable(true);
        return window;
    }
    std::string in(const std::string& name) const { return (root / name).string(); }

    // Declared first and therefore destroyed last, after the owner and the chooser.
    host::cHeadlessDisplay display;
    // Its own folder, so that test runs side by side never share one.
    lumivorTesting::cScratchFolder scratch;
    fs::path root;
    std::shared_ptr<cFileChooser> chooser = cFileChooser::create();
    std::shared_ptr<cFrame> owner;
};

TEST_F(cFileChooserWindowTest, ListsFoldersFirstThenTheFilesTheFilterKeeps) {
    auto window = show(FileChooserMode::Open, root.string());
    EXPECT_EQ(window->getFolder(), root.string());
    EXPECT_EQ(std::string(window->getPathField()->getText().utf8()), root.string() + "/");
    // The first filter leaves out notes.txt but keeps a.JPG, so extensions match in any case. The
    // dot entries .cache and .hidden.png are missing too, and slice.png stays out because it lies
    // one level down.
    EXPECT_EQ(rows(*window), (std::vector<std::string>{"A-atlas/", "b-scans/", "a.JPG", "z.png"}));
    EXPECT_EQ(std::string(window->getFilterButton()->getText().utf8()), "Images (*.png; *.jpg)");
    // With two filters, one press goes from index 0 to 1 and the next wraps to 0; the list is
    // rebuilt at once.
    window->getFilterButton()->actionPerformed.fire();
    EXPECT_EQ(window->getFilterIndex(), 1);
    EXPECT_EQ(rows(*window), (std::vector<std::string>{"A-atlas/", "b-scans/", "notes.txt"}));
    window->getFilterButton()->actionPerformed.fire();
    EXPECT_EQ(window->getFilterIndex(), 0) << "the filter button steps round";

    // Choosing a folder lists no files and offers no filters.
    auto folders = show(FileChooserMode::Folder, root.string());
    EXPECT_EQ(rows(*folders), (std::vector<std::string>{"A-atlas/", "b-scans/"}));
    EXPECT_EQ(folders->getFilterButton(), nullptr);
    folders->cancel();
    window->cancel();
}

TEST_F(cFileChooserWindowTest, NavigatesIntoFoldersAndUp) {
    auto window = show(FileChooserMode::Open, root.string());
    // Activating a folder row moves into it and leaves the window open, while activating a file
    // row, as in the last test here, ends the window with that file.
    window->getList()->activateRow(rowOf(*window, "b-scans"));
    EXPECT_EQ(window->getFolder(), in("b-scans"));
    EXPECT_EQ(rows(*window), (std::vector<std::string>{"slice.png"}));
    EXPECT_TRUE(window->isDisplayable());
    window->getUpButton()->actionPerformed.fire();
    EXPECT_EQ(window->getFolder(), root.string());
    EXPECT_EQ(std::string(window->getPathField()->getText().utf8()), root.string() + "/");

    // A folder typed into the field opens on OK; a folder that is not there
    // changes nothing.
    static_cast<void>(window->getPathField()->setText(u"A-atlas"));
    window->getOKButton()->actionPerformed.fire();
    EXPECT_EQ(window->getFolder(), in("A-atlas"));
    EXPECT_EQ(rows(*window), (std::vector<std::string>{"inner/"}));
    // A failed showFolder returns false and keeps the folder it had, so the window never stands on
    // a path that is not there.
    EXPECT_FALSE(window->showFolder(in("missing")));
    EXPECT_EQ(window->getFolder(), in("A-atlas"));
    window->cancel();
    EXPECT_EQ(window->getResult(), 3);
    EXPECT_TRUE(chooser->getSelectedFiles().empty());
}

// What OK does with what the user picked or typed, per mode: the choice the
// chooser holds afterwards, or the window left open.
TEST_F(cFileChooserWindowTest, OKStoresTheChoiceByTheChoosersRules) {
    struct sCase {
        const char* name;
        FileChooserMode mode;
        const char* row;    // selected when set
        const char* typed;  // typed into the field when set
        int filter;
        const char* expected;  // in the folder; empty: still open, nothing chosen
    };
    // "view" under filter 0 becomes view.png, the first extension of "png,jpg", and "list" under
    // filter 1 becomes list.txt. The a.JPG case saves over an existing file and gets through
    // because replace starts as true.
    const sCase cases[] = {
        {"openSelected", FileChooserMode::Open, "z.png", nullptr, 0, "z.png"},
        {"openTyped", FileChooserMode::Open, nullptr, "notes.txt", 0, "notes.txt"},
        {"openMissing", FileChooserMode::Open, nullptr, "gone.png", 0, ""},
        {"saveGetsTheFilterExtension", FileChooserMode::Save, nullptr, "view", 0, "view.png"},
        {"saveSecondFilter", FileChooserMode::Save, nullptr, "list", 1, "list.txt"},
        {"saveExistingReplaced", FileChooserMode::Save, "a.JPG", nullptr, 0, "a.JPG"},
        {"saveNoFolder", FileChooserMode::Save, nullptr, "missing/view.png", 0, ""},
        {"folderSelected", FileChooserMode::Folder, "b-scans", nullptr, 0, "b-scans"},
        {"folderShown", FileChooserMode::Folder, nullptr, nullptr, 0, "."},
        {"folderNotAFile", FileChooserMode::Folder, nullptr, "z.png", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The chooser is shared by all cases, so each one starts from the same single entry. That
        // entry also tells a replaced list from an extended one, and an untouched list from an
        // emptied one.
        chooser->replaceSelectedFiles({zemIO::cFile(zemIO::cUNCPath("/earlier"))});
        auto window = show(c.mode, root.string());
        // Set before the row is looked up, because the filter decides which rows exist and at
        // which index.
        window->setFilterIndex(c.filter);
        if (c.row) window->getList()->selectRow(rowOf(*window, c.row));
        if (c.typed) static_cast<void>(window->getPathField()->setText(cString(c.typed)));
        window->getOKButton()->actionPerformed.fire();
        const std::string expected = c.expected;
        if (expected.empty()) {
            EXPECT_TRUE(window->isDisplayable());
            EXPECT_EQ(chosen(*chooser), (std::vector<std::string>{"/earlier"}));
            // An OK that chooses nothing says why.
            ASSERT_EQ(window->told.size(), 1u);
            // Uses typed without a null check, so a case that expects nothing must set typed, as
            // the three present ones do.
            EXPECT_NE(window->told[0].find(c.typed), std::string::npos) << window->told[0];
            window->cancel();
            continue;
        }
        EXPECT_TRUE(window->told.empty());
        EXPECT_FALSE(window->isDisplayable());
        EXPECT_EQ(window->getResult(), 1);
        // A folder's path, as the chooser's files give it, ends in "/".
        const std::string path = c.mode == FileChooserMode::Folder
                                     ? (expected == "." ? root.string() : in(expected)) + "/"
                                     : in(expected);
        // An open replaces the list; a save or a folder adds to it.
        const auto expectedFiles = c.mode == FileChooserMode::Open ? std::vector<std::string>{path}
                                                                   : std::vector<std::string>{"/earlier", path};
        EXPECT_EQ(chosen(*chooser), expectedFiles);
    }
}

// The checks of a save go to the name with the filter's extension, the one
// stored; an existing file is replaced only after the user agreed.
TEST_F(cFileChooserWindowTest, SaveChecksAndAsksAboutTheNameItStores) {
    // Turns the harmless name "scan" into a clash: only after the filter's extension is added does
    // it meet this folder.
    fs::create_directories(root / "scan.png");
    struct sCase {
        const char* name;
        const char* typed;
        bool replace;
        const char* expected;  // in the folder; empty: still open, nothing chosen
        const char* question;  // asked when set
    };
    // "scan" becomes scan.png, a folder, and is refused without a question. "z" becomes z.png,
    // which exists, so the question names z.png and not "z". "fresh" runs with replace false: a
    // needless question would be refused and leave the window open, so its success shows that none
    // was asked.
    const sCase cases[] = {
        {"extensionMakesAFolder", "scan", true, "", nullptr},
        {"extensionMakesAnExistingFile", "z", true, "z.png", "z.png already exists. Do you want to replace it?"},
        {"replaceRefused", "z.png", false, "", "z.png already exists. Do you want to replace it?"},
        {"newName", "fresh", false, "fresh.png", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chooser->replaceSelectedFiles({});
        auto window = show(FileChooserMode::Save, root.string());
        window->replace = c.replace;
        static_cast<void>(window->getPathField()->setText(cString(c.typed)));
        window->getOKButton()->actionPerformed.fire();
        // Compares the whole list, so a question asked twice fails as well as one that is missing.
        EXPECT_EQ(window->asked, c.question ? std::vector<std::string>{c.question} : std::vector<std::string>{});
        if (c.question) {
            // The question belongs to the chooser window, not to the frame that owns the chooser.
            EXPECT_EQ(window->questionOwner, window.get());
        }
        const std::string expected = c.expected;
        if (expected.empty()) {
            EXPECT_TRUE(window->isDisplayable());
            EXPECT_TRUE(chooser->getSelectedFiles().empty());
            window->cancel();
            continue;
        }
        EXPECT_FALSE(window->isDisplayable());
        EXPECT_EQ(chosen(*chooser), (std::vector<std::string>{in(expected)}));
    }
}

TEST_F(cFileChooserWindowTest, SaveStartsInTheFolderOfTheInitialFile) {
    // next.png does not exist; the start path is split into the folder to list and a proposed
    // name, and the field shows the full path.
    auto window = show(FileChooserMode::Save, in("b-scans/next.png"));
    EXPECT_EQ(window->getFolder(), in("b-scans"));
    EXPECT_EQ(std::string(window->getPathField()->getText().utf8()), in("b-scans/next.png"));
    // A double click on a file chooses it.
    window->getList()->activateRow(rowOf(*window, "slice.png"));
    // slice.png exists and this is a save, but replace is still true, so a question about it would
    // be answered with yes.
    EXPECT_EQ(window->getResult(), 1);
    EXPECT_EQ(chosen(*chooser), (std::vector<std::string>{in("b-scans/slice.png")}));
}

}  // namespace
