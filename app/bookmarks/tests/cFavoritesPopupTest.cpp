/*
 * Runs the favorites popup on a headless display over a sample bookmark pack and checks its modes,
 * its commands and what they leave in the bookmark manager. The fixture loads the pack, registers
 * a recording sharing manager and shows the popup before a test body starts, then takes these down
 * again. Tests act through the popup's own controls, rows, menu items or mode calls. They read the
 * result back as compact strings, one for the visible controls, one for the menu and one for a
 * folder's contents, so a wrong control shows up in a single comparison. Questions, file dialogs
 * and sharing are answered by scripted doubles that log what they were asked.
 */
#include "app/bookmarks/cFavoritesPopup.h"

#include "app/bookmarks/cBookmarkDirectoryTableItem.h"
#include "app/bookmarks/cBookmarkTableItem.h"
#include "app/bookmarks/cMoveBookmarksDataSource.h"
#include "app/bookmarks/cSharedStateManager.h"
#include "app/bookmarks/testing/FolderRowTestSupport.h"

#include "platform/win32/installNativePeers.h"

#include "ui/cNativePeerFactory.h"
#include "ui/dialogs/cFileChooser.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/layout/cCardLayoutManager.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/overlay/table/cTableColumn.h"
#include "ui/overlay/text/cOverlayControlTextField.h"
#include "ui/views/cImageViewer.h"
#include "ui/views/cOverlayControlGraphicsView2D.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cIconLabel.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cSearchField.h"
#include "ui/windows/cMonitorDescriptor.h"

#include "host/gdi/snapshots.h"
#include "host/time/clock.h"
#include "host/window/focus.h"
#include "host/window/messages.h"
#include "host/window/headless/cHeadlessDisplay.h"

#include "core/math/Color3.h"
#include "io/cExtensionFileFilter.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"
#include "io/cURI.h"
#include "state/cState.h"
#include "testing/SampleDataTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lumivor::BookmarkEditAction;
using Lumivor::BookmarkEditReason;
using Lumivor::cFavoritesPopup;
using FavoritesMode = Lumivor::FavoritesPopupMode;
using zemIO::cPath;

// Folder paths begin and end with a slash. The names have to match the folders of the sample pack,
// since the tests pass these paths to the manager and to the list to find them.
const cPath kPopupRoot(zemCore::cString("/"));
const cPath kPopupLobes(zemCore::cString("/Lobes and cerebellum/"));
const cPath kPopupDeep(zemCore::cString("/Deep temporal structures/"));

// Shares and prompts into the log, noting whether the popup was still
// shown; a shared state gets a link of the web site.
class cPopupSharing : public Lumivor::cSharedStateManager {
public:
    // Visibility is read at the moment of the call, so "share view hidden" proves the popup went
    // away before the sharing began and not merely by the end of the command.
    bool shareCurrentView() override {
        log.push_back(std::string("share view") + (shown() ? " shown" : " hidden"));
        return true;
    }
    // The completion is dropped without being called, so a test cannot wait for it.
    void openSharedState(const zemIO::cURI&, unsigned, OpenCompletion) override {}
    bool shareState(std::shared_ptr<Lumivor::cState>) override { return false; }
    bool hasService() const override { return true; }
    // Links are set before the call returns, built from the state's identifier, so the caller can
    // use them at once. One entry is logged per call with the number of states: a folder of two
    // bookmarks gives "share 2".
    bool shareStates(std::vector<std::shared_ptr<Lumivor::cState>> states) override {
        for (const auto& state : states)
            state->setLink(zemIO::cURI(zemCore::cString("https://www.korvane.example/share/") + state->getIdentifier(),
                                       false));
        log.push_back("share " + std::to_string(states.size()));
        return true;
    }
    // The completion is noted but not run. "prompt apply hidden" therefore reads as: apply was
    // true, no completion was passed, and the popup was already hidden.
    void promptForSharedState(PromptCompletion completion, bool apply) override {
        log.push_back(std::string("prompt") + (apply ? " apply" : "") + (completion ? " completion" : "") +
                      (shown() ? " shown" : " hidden"));
    }

    // Answers false while no popup is set, so calls made before SetUp hands the popup over count
    // as hidden.
    bool shown() const { return popup && popup->isVisible(); }

    // This is an owning reference. TearDown has to reset it before the fixture's own pointer, or
    // the popup would outlive popup.reset().
    std::shared_ptr<cFavoritesPopup> popup;
    std::vector<std::string> log;
};

// The open and save dialogs: each logs its kind and filters and chooses
// the file given, or cancels without one.
class cPopupFileChooser : public zemUI::cFileChooserPeer {
public:
    // The chooser is held weakly, so this peer does not keep it alive. The log is held by
    // reference, so the string must outlive the peer; the fixture passes its own member.
    cPopupFileChooser(std::weak_ptr<zemUI::cFileChooser> chooser, std::optional<zemIO::cFile> choice, std::string& log)
        : mChooser(std::move(chooser)), mChoice(std::move(choice)), mLog(log) {}

    zemCore::ExitStatus runOpenDialog(zemUI::cWindow*) override { return run("open", false); }
    zemCore::ExitStatus runSaveDialog(zemUI::cWindow*, const zemIO::cUNCPath&) override { return run("save", true); }
    // Folder dialogs are cancelled whatever file was given, and leave no entry in the log.
    zemCore::ExitStatus runFolderDialog(const zemCore::cString&, zemUI::cWindow*) override {
        return zemUI::kUserOptionCancel;
    }
    int getSelectedFilterIndex() const override { return 0; }

private:
    // The kind and the extensions are logged before the choice is looked at, so a cancelled dialog
    // is recorded too. Filters for html and htm give "save html htm". Nothing separates one run
    // from the next, so a test that opens a second dialog clears the log first if it compares it
    // again. The chooser must still be alive here, as the locked pointer is used directly.
    zemCore::ExitStatus run(const char* kind, bool saving) {
        const auto chooser = mChooser.lock();
        mLog += kind;
        for (const auto& filter : chooser->getFilters())
            for (const auto& extension : filter->getExtensions()) mLog += " " + std::string(extension.utf8());
        // Cancelling leaves the chooser's selection as it was.
        if (!mChoice) return zemUI::kUserOptionCancel;
        if (saving)
            chooser->addSelectedFile(*mChoice);
        else
            chooser->replaceSelectedFiles({*mChoice});
        return zemUI::kUserOptionOK;
    }

    std::weak_ptr<zemUI::cFileChooser> mChooser;
    std::optional<zemIO::cFile> mChoice;
    std::string& mLog;
};

// The popup shown on the headless display over the sample default pack
// (the root holds "Deep temporal structures" with two bookmarks and "Lobes
// and cerebellum" with three), with the native peers, the folder rows'
// scripted questions and a recording shared-state manager.
class cFavoritesPopupTest : public LumivorTest::cFolderRowFixture {
protected:
    // The order matters: clock and peers first, then the base fixture, then the store entries and
    // the pack, and the popup last, so that it finds them in place when it is created. An ASSERT
    // that fails here ends SetUp and skips the test body, but TearDown still runs.
    void SetUp() override {
        // The native peers first: the fixture's own task dialog replaces
        // theirs.
        host::setMessageClock(clock);
        zemUI::installNativePeers();
        zemUI::cMonitorDescriptor::refreshMonitors();
        cFolderRowFixture::SetUp();
        ASSERT_TRUE(zemTest::sampleDataPresent());
        // The cast hands the store a pointer to the base class instead of the recording class.
        store().setValue(Lumivor::KVRProperty::SharedStateManager,
                         std::static_pointer_cast<Lumivor::cSharedStateManager>(sharing));
        // The views' background, behind the thumbnails, as the program starts.
        store().setValue(Lumivor::KVRProperty::BackgroundColor, zemMath::Color3<float>(0.0f, 0.0f, 0.0f));
        const zemIO::cFile file(zemIO::cUNCPath(zemCore::cString(zemTest::sampleDataFile("DefaultBookmarks.kbm").string())));
        // An optional tells "not called" apart from a count of zero. The check follows without
        // running any messages, so the import has to report before it returns. The expected 5 is
        // two bookmarks plus three; the two folders are not counted.
        std::optional<int> imported;
        manager->importPackFile(kPopupRoot, file, {}, nullptr, [&](int count) { imported = count; });
        ASSERT_EQ(imported, 5);
        manager->checkConfiguredPacks();
        manager->completeStartup();
        // What the application captures has content; the tests' captures
        // none, and a row without content cannot be named.
        manager->itemAdded.addListener(2, [](const auto& state, const cPath&, std::size_t, bool committed) {
            if (state && !committed) state->setStatus(Lumivor::StateStatus::Content);
        });
        popup = cFavoritesPopup::create();
        // Set before the popup is first shown, so that visibility is already reported correctly
        // from then on.
        sharing->popup = popup;
        show();
        // Drops what loading and showing may have logged. The sharing manager's log is a separate
        // one and is not touched here.
        log.clear();
    }

    void TearDown() override {
        // The installed maker captures the fixture, so it must be gone before the fixture is
        // destroyed.
        zemUI::installFileChooserPeerMaker(nullptr);
        sharing->popup.reset();
        // Empty when SetUp ended early on a failed ASSERT.
        if (popup) {
            popup->setVisible(false);
            popup->setDisplayable(false);
            // Lets queued messages reach the popup while it still exists; the reset below comes
            // after that.
            display.runUntilIdle();
            popup.reset();
        }
        store().remove(Lumivor::KVRProperty::SharedStateManager);
        cFolderRowFixture::TearDown();
        zemUI::installNativePeerFactory(nullptr);
        host::setMessageClock(nullptr);
    }

    // As the toolbar's button shows it.
    void show() {
        // A popup comes back only some time after it went.
        clock->advance(std::chrono::seconds(1));
        popup->setVisible(true);
        popup->setDisplayable(true);
        // Running the queue here lets the tests look at bounds and focus straight after showing.
        display.runUntilIdle();
    }
    // The popup stays displayable, unlike in TearDown, so show() can bring the same one back.
    void hide() {
        popup->setVisible(false);
        display.runUntilIdle();
    }

    const cFavoritesPopup::sControls& controls() const { return popup->getControls(); }
    std::shared_ptr<zemUI::cOverlayControlTableListPane> table() const { return controls().list->getTablePane(); }
    // Rows count from 0 with folders before bookmarks. At the root, row 0 is "Deep temporal
    // structures" and row 1 "Lobes and cerebellum"; inside the latter, row 1 is "Frontal lobes".
    std::shared_ptr<zemUI::cOverlayControlTableItem> rowItem(std::size_t row) const {
        return table()->itemForIndexPath(zemUI::IndexPath(row));
    }
    // Rows are added one after the other, so choosing several works only in a mode whose list
    // keeps more than one row selected, as Edit does.
    void choose(std::initializer_list<std::size_t> rows) {
        for (const std::size_t row : rows) table()->setIndexPathSelected(zemUI::IndexPath(row), true, 0);
    }

    // Every control that shows, in the popup's order, "-" after a disabled
    // one; then the cards, the list's check marks and drag handles, the
    // closing on deactivation and the focus.
    std::string state() const {
        // For example, "back- add" means Back shows but is disabled and Add shows enabled. A
        // hidden control leaves no trace, which is how "title" giving way to "field" reveals the
        // search header. Both Cancel buttons print as "cancel"; the entries before them tell which
        // one it is.
        const cFavoritesPopup::sControls& c = controls();
        std::string text;
        const auto add = [&text](const std::shared_ptr<zemUI::cComponent>& component, const char* name) {
            if (!component->isEffectivelyVisible()) return;
            text += std::string(text.empty() ? "" : " ") + name + (component->isEnabled() ? "" : "-");
        };
        add(c.back, "back");
        add(c.add, "add");
        add(c.newFolder, "folder");
        add(c.title, "title");
        add(c.searchField, "field");
        add(c.search, "search");
        add(c.home, "home");
        add(c.more, "more");
        add(c.listView, "list");
        add(c.destinationView, "destinations");
        add(c.deleteButton, "delete");
        add(c.moveButton, "move");
        add(c.doneButton, "done");
        add(c.moveCancelButton, "cancel");
        add(c.exportButton, "export");
        add(c.exportToLessonButton, "lesson");
        add(c.exportCancelButton, "cancel");
        // The columns belong to the bookmark list even while the destinations are showing in its
        // place, so MoveSelection still reports "checks".
        text += std::string(table()->getCheckColumn() ? " | checks" : " | no checks") +
                (table()->getDragHandleColumn() ? " handles" : "") +
                (popup->isCloseOnDeactivate() ? " | closes" : " | stays") +
                (focused() ? " | field focused" : "");
        return text;
    }

    bool focused() const {
        // The null test is needed: with no native field and no focus both handles would be null
        // and compare equal.
        const host::HWND field = controls().searchField->getNativeHandle();
        return field && host::getFocus() == field;
    }

    // The More menu's items as they are asked before showing: "-" after a
    // disabled one.
    std::string menu() const {
        std::string text;
        for (const auto& item : controls().moreItems) {
            // Starts as true, so an item that nobody answers for counts as enabled. Listeners
            // switch it off through the reference, while the text printed is the item's own.
            bool enabled = true;
            zemCore::cString label = item->getText();
            item->updateRequested.fire(enabled, label);
            text += std::string(text.empty() ? "" : ", ") + item->getText().utf8() + (enabled ? "" : "-");
        }
        return text;
    }

    void press(const std::shared_ptr<zemUI::cButton>& button) {
        // Firing the event goes past the button's own state, so a disabled button has to be caught
        // here. A failed ASSERT leaves only this helper; the test itself goes on.
        ASSERT_TRUE(button->isEnabled());
        button->actionPerformed.fire();
    }

    // Dialogs that choose the file, or cancel without one, logging into
    // dialogs.
    void chooseFiles(std::optional<std::filesystem::path> path) {
        // The maker runs later, when a dialog is opened, so the path is captured by copy. Calling
        // this again replaces the earlier choice. Entries from the peers gather in the fixture's
        // dialogs string.
        zemUI::installFileChooserPeerMaker([this, path](std::weak_ptr<zemUI::cFileChooser> chooser) {
            std::optional<zemIO::cFile> file;
            if (path) file = zemIO::cFile(zemIO::cUNCPath(zemCore::cString(path->string())));
            return std::make_shared<cPopupFileChooser>(std::move(chooser), file, dialogs);
        });
    }

    // Reads the manager and not the table, so it checks what is stored whatever the list shows.
    // Folders come first and carry a trailing slash, which sets them apart from a bookmark of the
    // same name. Nested contents are not listed.
    std::vector<std::string> names(const cPath& folder) const {
        std::vector<std::string> found;
        for (const auto& path : manager->getDirectoryPaths(folder, false))
            found.push_back(std::string(path.getLastComponent().utf8()) + "/");
        for (const auto& state : manager->getFavorites(folder, false)) found.push_back(state->getName().utf8());
        return found;
    }

    // Moved on by hand in show(), so the tests do not have to wait in real time.
    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
    // Members are built before SetUp and destroyed in reverse order, so the single monitor is
    // there when the descriptors are refreshed, and the display outlives the popup declared below
    // it.
    host::cHeadlessDisplay display{{host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 96}}};
    std::shared_ptr<cPopupSharing> sharing = std::make_shared<cPopupSharing>();
    std::shared_ptr<cFavoritesPopup> popup;
    std::string dialogs;
};

TEST_F(cFavoritesPopupTest, IsMadeAsAFixedPopupOfItsOwn) {
    ASSERT_NE(popup->getPeer(), nullptr);
    EXPECT_EQ(popup->getOwner(), nullptr);
    EXPECT_EQ(popup->getInsets(), zemMath::Inset<int>(4, 4, 4, 4));
    // Equal minimum and maximum sizes are what fix the popup at 580 by 540.
    EXPECT_EQ(popup->getExplicitMinimumSize(), zemMath::Dimension2<int>(580, 540));
    EXPECT_EQ(popup->getExplicitMaximumSize(), zemMath::Dimension2<int>(580, 540));
    const cFavoritesPopup::sControls& c = controls();
    struct sButtonCase {
        std::shared_ptr<zemUI::cImageButton> button;
        const char* text;
        const char* tip;
    };
    const sButtonCase buttons[] = {{c.back, "Back", "Navigate Back"}, {c.add, "Add", "Add Bookmark"},
                                   {c.newFolder, "New Folder", "New Folder"}, {c.search, "Search", "Search"},
                                   {c.home, "Home", "Home"}, {c.more, "More", ""}};
    for (const sButtonCase& b : buttons) {
        SCOPED_TRACE(b.text);
        EXPECT_EQ(std::string(b.button->getText().utf8()), b.text);
        EXPECT_EQ(std::string(b.button->getToolTipText().utf8()), b.tip);
        EXPECT_NE(b.button->getImageSet(), nullptr) << "its template picture loads";
        // The text stays set on the button although only the picture is shown.
        EXPECT_EQ(b.button->getTextLocation(), zemUI::TextLocation::ImageOnly);
        EXPECT_GE(b.button->getBounds().width, 40);
        EXPECT_GE(b.button->getBounds().height, 40);
    }
    EXPECT_EQ(std::string(c.title->getLabel()->getText().utf8()), "Bookmarks");
    EXPECT_LE(c.title->getBounds().width, 394);
    // Other tests perform these items by position, counting from 0: 1 is Add Folder, 3 Share
    // Current View, 4 Apply Bookmark URL and 5 Import. A change of order here breaks them.
    EXPECT_EQ(menu(), "Add Bookmark, Add Folder, Edit Bookmarks, Share Current View, Apply Bookmark URL, Import, Export");
    EXPECT_EQ(c.moreMenu->getText(), zemCore::cString("More"));
    EXPECT_EQ(c.more->getContextMenu(), c.moreMenu);
    // The list fills what the header leaves, with its frame and indicator.
    EXPECT_EQ(table()->numberOfRows(), 2);
    // The popup is 540 high and its insets take 4 at the top and 4 at the bottom, leaving 532.
    // More than 400 for the list means the header gets less than 132.
    EXPECT_GT(c.listView->getBounds().height, 400);
    const auto& columns = c.destinationList->getColumns();
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0]->type, 3);
    EXPECT_EQ(columns[0]->width, -1.0f);
    // No check marks here, because selecting a destination is already the choice and starts the
    // move.
    EXPECT_EQ(c.destinationList->getCheckColumn(), nullptr);
}

// The controls of each mode, entered from Browse at the root.
TEST_F(cFavoritesPopupTest, EachModeSetsEveryControl) {
    struct sModeCase {
        FavoritesMode mode;
        std::string state;
    };
    // Back and Home are off throughout because the popup is at the root. Delete and Move are off
    // in Edit, and the export buttons in ExportSelection, because no row is chosen yet. Only
    // Browse and Search let the popup close when it loses activation.
    const sModeCase cases[] = {
        {FavoritesMode::Browse, "back- add folder title search home- more list | no checks | closes"},
        {FavoritesMode::Busy, "back- add- folder- title search- home- more- list | no checks | stays"},
        {FavoritesMode::Edit, "back- add- folder- title search- home- more- list delete- move- done | checks handles | stays"},
        {FavoritesMode::ExportSelection,
         "back- add- folder- title search home- more- list export- lesson- cancel | checks | stays"},
        {FavoritesMode::MoveSelection, "back- add- folder- title search home- more- destinations cancel | checks | stays"},
        {FavoritesMode::Search, "back- add- folder- field search home- more list | no checks | closes | field focused"},
    };
    for (const sModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Returning to Browse first clears what the case before left behind and makes Browse the
        // previous mode that is checked below.
        popup->setMode(FavoritesMode::Browse);
        display.runUntilIdle();
        popup->setMode(c.mode);
        display.runUntilIdle();
        EXPECT_EQ(popup->getMode(), c.mode);
        EXPECT_EQ(popup->getPreviousMode(), FavoritesMode::Browse);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(controls().search->isSelected(), c.mode == FavoritesMode::Search);
        EXPECT_EQ(controls().list->isNavigationLocked(), c.mode == FavoritesMode::Edit);
    }
}

// At the root the title reads "Bookmarks" without a picture; a folder shows
// its name, a locked one with the building, and only the commands that
// change nothing stay on.
TEST_F(cFavoritesPopupTest, TheTitleAndTheCommandsFollowTheFolder) {
    // Locked before the folder is opened, because the title and the commands are checked right
    // after it is shown.
    manager->getTree()->getDirectory(kPopupDeep)->editable = false;
    const auto& c = controls();
    // Gives the text, with " +icon" added when the picture beside it is visible.
    const auto title = [&c] {
        return std::string(c.title->getLabel()->getText().utf8()) + (c.title->getImageViewer()->isVisible() ? " +icon" : "");
    };
    EXPECT_EQ(title(), "Bookmarks");
    c.list->showDirectory(kPopupLobes);
    EXPECT_EQ(title(), "Lobes and cerebellum");
    EXPECT_EQ(state(), "back add folder title search home more list | no checks | closes");
    EXPECT_EQ(menu(), "Add Bookmark, Add Folder, Edit Bookmarks, Share Current View, Apply Bookmark URL, Import, Export");
    press(c.back);
    EXPECT_EQ(title(), "Bookmarks");
    c.list->showDirectory(kPopupDeep);
    EXPECT_EQ(title(), "Deep temporal structures +icon");
    EXPECT_EQ(state(), "back add- folder- title search home more list | no checks | closes");
    EXPECT_EQ(menu(),
              "Add Bookmark-, Add Folder-, Edit Bookmarks-, Share Current View, Apply Bookmark URL, Import-, Export-");
    press(c.home);
    EXPECT_EQ(c.list->getCurrentPath(), kPopupRoot);
    EXPECT_EQ(title(), "Bookmarks");
    // Home turns Back off as well, although two folders were visited before.
    EXPECT_EQ(state(), "back- add folder title search home- more list | no checks | closes");

    // Search disables the same items as a locked folder does, even though the root can be edited.
    popup->setMode(FavoritesMode::Search);
    EXPECT_EQ(menu(),
              "Add Bookmark-, Add Folder-, Edit Bookmarks-, Share Current View, Apply Bookmark URL, Import-, Export-");
}

TEST_F(cFavoritesPopupTest, SearchIsLeftByEscapeAFolderChangeAndHidingWithoutText) {
    const auto& c = controls();
    // Enters the mode through the toggle, as a user would, instead of calling setMode.
    c.search->setSelected(true);
    display.runUntilIdle();
    EXPECT_EQ(popup->getMode(), FavoritesMode::Search);
    EXPECT_TRUE(focused());
    c.searchField->setText("vermis");
    // From the root, whose own rows are two folders, the text finds one row. It is the
    // "Cerebellum" bookmark inside the lobes folder, whose name lacks the word, so the filter
    // looks below the current folder and beyond the names.
    EXPECT_EQ(table()->numberOfRows(), 1) << "the filter reaches the list";

    // Escape, of any kind, ends it and empties the field.
    zemUI::KeyEventAction action = zemUI::KeyNotConsumed;
    c.searchField->keyEvent.fire(
        zemUI::cKeyEvent(zemUI::KeyEventKind::Released, 0x1B, zemUI::kEscapeKey, 0, true, c.searchField), action);
    EXPECT_EQ(action, zemUI::KeyConsumed);
    EXPECT_EQ(popup->getMode(), FavoritesMode::Browse);
    EXPECT_FALSE(c.search->isSelected());
    EXPECT_TRUE(c.searchField->getText().isEmpty());
    EXPECT_EQ(table()->numberOfRows(), 2);

    // A folder change ends it.
    c.search->setSelected(true);
    c.list->showDirectory(kPopupLobes);
    EXPECT_EQ(popup->getMode(), FavoritesMode::Browse);
    EXPECT_EQ(popup->getPreviousMode(), FavoritesMode::Search);
    EXPECT_FALSE(c.search->isSelected());

    // Hidden with text it stays, and the field takes the focus again when
    // shown; hidden without text it ends.
    c.search->setSelected(true);
    c.searchField->setText("cerebellum");
    hide();
    EXPECT_EQ(popup->getMode(), FavoritesMode::Search);
    show();
    EXPECT_EQ(popup->getMode(), FavoritesMode::Search);
    EXPECT_TRUE(focused());
    // Emptying the field does not end the search by itself; hiding does, because it finds no text.
    c.searchField->setText("");
    hide();
    EXPECT_EQ(popup->getMode(), FavoritesMode::Browse);
    show();
    // Back and Home are on because the lobes folder opened above outlasts hiding and showing.
    EXPECT_EQ(state(), "back add folder title search home more list | no checks | closes");
}

// A rename moves to Busy and back to the mode it started from, without
// pulling the focus into the search field; a delete by the row's own
// command ends in Browse.
TEST_F(cFavoritesPopupTest, ARowsEditReturnsToItsModeAndItsDeleteToBrowse) {
    const auto& c = controls();
    c.search->setSelected(true);
    c.searchField->setText("a");
    display.runUntilIdle();
    // Takes the focus out of the field first; otherwise the later check that it was not pulled
    // back would prove nothing.
    c.add->requestFocus();
    display.runUntilIdle();
    // The cast is unchecked and relies on row 0 being a folder, which holds for this filter.
    const auto folder = std::static_pointer_cast<Lumivor::cBookmarkDirectoryTableItem>(rowItem(0));
    folder->beginEditing(false);
    EXPECT_EQ(popup->getMode(), FavoritesMode::Busy);
    // The field stays visible but disabled, as Busy was entered from Search; entered from Browse,
    // the title would show in its place.
    EXPECT_EQ(state(), "back- add- folder- field- search- home- more- list | no checks | stays");
    folder->cancelEditing();
    display.runUntilIdle();
    EXPECT_EQ(popup->getMode(), FavoritesMode::Search);
    EXPECT_FALSE(focused()) << "a search entered from Busy leaves the focus";

    popup->setMode(FavoritesMode::Browse);
    popup->editBookmarks();
    c.list->showDirectory(kPopupLobes);
    EXPECT_EQ(c.list->getCurrentPath(), kPopupRoot) << "Edit locks the navigation";
    folder->beginEditing(false);
    folder->getControls().editor->setText("Deep structures");
    folder->acceptEditing();
    // Accepting returns to Edit, the mode this rename began in, just as cancelling returned to
    // Search above.
    EXPECT_EQ(popup->getMode(), FavoritesMode::Edit);
    EXPECT_EQ(names(kPopupRoot), (std::vector<std::string>{"Deep structures/", "Lobes and cerebellum/"}));

    // Replies for the scripted questions, which must be in place before the question is asked.
    answers = {zemUI::kUserOptionDelete};
    std::static_pointer_cast<Lumivor::cBookmarkDirectoryTableItem>(rowItem(1))->askDelete();
    EXPECT_EQ(popup->getMode(), FavoritesMode::Browse);
    EXPECT_EQ(names(kPopupRoot), (std::vector<std::string>{"Deep structures/"}));
}

TEST_F(cFavoritesPopupTest, EditModeEnablesTheBarByTheSelectionAndDeletesAfterTheQuestion) {
    const auto& c = controls();
    c.list->showDirectory(kPopupLobes);
    popup->editBookmarks();
    EXPECT_EQ(state(), "back- add- folder- title search- home- more- list delete- move- done | checks handles | stays");
    choose({0, 2});
    EXPECT_EQ(table()->getSelectedPaths().size(), 2u) << "several rows at once";
    // Choosing rows turns Delete and Move on and takes the drag handles away, while the check
    // marks stay.
    EXPECT_EQ(state(), "back- add- folder- title search- home- more- list delete move done | checks | stays");

    // Cancel leaves everything; Delete removes the chosen rows.
    answers = {zemUI::kUserOptionCancel, zemUI::kUserOptionDelete};
    press(c.deleteButton);
    EXPECT_EQ(popup->getMode(), FavoritesMode::Edit);
    EXPECT_EQ(names(kPopupLobes).size(), 3u);
    press(c.deleteButton);
    EXPECT_EQ(popup->getMode(), FavoritesMode::Browse);
    EXPECT_EQ(names(kPopupLobes), (std::vector<std::string>{"Frontal lobes"}));
    ASSERT_EQ(rowLog.size(), 2u);
    EXPECT_EQ(rowLog[0], rowLog[1]);
    // Searching backwards from position 0 can match only at the start, so this is a test of the
    // prefix. The count in the question is that of the two chosen rows.
    EXPECT_EQ(rowLog[0].rfind("asked Delete 2 bookmarks?|", 0), 0u) << rowLog[0];
    EXPECT_EQ(rowLog[0].substr(rowLog[0].size() - 5), "|13|3");

    // Done leaves Edit with its selection cleared: the bar starts off again.
    popup->editBookmarks();
    choose({0});
    press(c.doneButton);
    // Edit is entered again because a selection left over from before would show up as enabled
    // Delete and Move buttons.
    popup->editBookmarks();
    EXPECT_EQ(state(), "back- add- folder- title search- home- more- list delete- move- done | checks handles | stays");
}

TEST_F(cFavoritesPopupTest, MoveListsTheDestinationsAndMovesIntoTheChosenOne) {
    const auto& c = controls();
    c.list->showDirectory(kPopupLobes);
    popup->editBookmarks();
    choose({1});
    press(c.moveButton);
    EXPECT_EQ(popup->getMode(), FavoritesMode::MoveSelection);
    EXPECT_EQ(popup->getPreviousMode(), FavoritesMode::Edit);
    // Row 1 is the deep structures folder and row 2 the lobes folder that the chosen bookmark
    // comes from.
    ASSERT_EQ(c.destinations->numberOfRows(), 3u);
    EXPECT_FALSE(c.destinations->canSelectRow(zemUI::IndexPath(2))) << "not the folder the rows come from";
    press(c.moveCancelButton);
    EXPECT_EQ(popup->getMode(), FavoritesMode::Edit);
    EXPECT_EQ(table()->getSelectedPaths().size(), 1u) << "the selection waits";

    press(c.moveButton);
    // Selecting the row carries out the move at once, with no further button, and ends in Browse.
    // The moved bookmark goes to the end of its new folder.
    c.destinationList->setIndexPathSelected(zemUI::IndexPath(1), true, 0);
    EXPECT_EQ(popup->getMode(), FavoritesMode::Browse);
    EXPECT_EQ(names(kPopupDeep), (std::vector<std::string>{"Hippocampi", "Amygdalae", "Frontal lobes"}));

    // A row's own Move takes that row alone; a destination list that loses
    // its selection chooses nothing.
    const auto folder = rowItem(0);
    c.list->showDirectory(kPopupRoot);
    // Fires the event of the row's own Move command, without selecting the row first, so the one
    // item to move has to come from the event. Row 1 at the root is the lobes folder.
    c.list->editReason.fire(rowItem(1).get(), BookmarkEditReason::Move);
    EXPECT_EQ(popup->getMode(), FavoritesMode::MoveSelection);
    EXPECT_EQ(c.destinations->getItems().size(), 1u);
    c.destinationList->clearSelection();
    EXPECT_EQ(popup->getMode(), FavoritesMode::MoveSelection);
    c.destinationList->setIndexPathSelected(zemUI::IndexPath(1), true, 0);
    // The folder was moved in last but stands first, because folders are listed before bookmarks.
    EXPECT_EQ(names(kPopupDeep), (std::vector<std::string>{"Lobes and cerebellum/", "Hippocampi", "Amygdalae",
                                                      "Frontal lobes"}));
    EXPECT_EQ(popup->getMode(), FavoritesMode::Browse);
}

// Export writes a pack and goes to Browse; Export to Lesson writes a page of
// shared bookmarks and returns to the mode before; Cancel returns too.
TEST_F(cFavoritesPopupTest, ExportsTheChosenRowsAsAPackOrAPage) {
    const auto& c = controls();
    const std::filesystem::path pack = mScratch / "chosen.kbm";
    const std::filesystem::path page = mScratch / "chosen.html";
    popup->beginExport();
    // "Export-" would appear only if the Export item were disabled, so this says it stays on while
    // rows are being chosen for export.
    EXPECT_EQ(menu().find("Export-"), std::string::npos);
    choose({1});
    chooseFiles(pack);
    press(c.exportButton);
    EXPECT_EQ(popup->getMode(), FavoritesMode::Browse);
    EXPECT_EQ(dialogs, "save kbm");
    ASSERT_TRUE(std::filesystem::exists(pack));

    c.search->setSelected(true);
    popup->beginExport();
    // Export was begun from Search this time, so both Cancel and the page export have to lead back
    // there, unlike the pack export above, which went to Browse.
    EXPECT_EQ(popup->getPreviousMode(), FavoritesMode::Search);
    press(c.exportCancelButton);
    EXPECT_EQ(popup->getMode(), FavoritesMode::Search);
    popup->beginExport();
    // Row 0 is the folder with two bookmarks. Choosing the folder shares what it holds, hence
    // "share 2" and one of its names in the page.
    choose({0});
    // The log still holds "save kbm" from the first export and would run together with the next
    // entry.
    dialogs.clear();
    chooseFiles(page);
    press(c.exportToLessonButton);
    EXPECT_EQ(popup->getMode(), FavoritesMode::Search);
    EXPECT_EQ(dialogs, "save html htm");
    EXPECT_EQ(sharing->log, (std::vector<std::string>{"share 2"}));
    std::ifstream in(page, std::ios::binary);
    const std::string html{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(html.find("Hippocampi"), std::string::npos);
}

TEST_F(cFavoritesPopupTest, ImportsAPackIntoTheCurrentFolderAndKeepsTheMode) {
    controls().list->showDirectory(kPopupDeep);
    chooseFiles(zemTest::sampleDataFile("DefaultBookmarks.kbm"));
    controls().moreItems[5]->perform();
    EXPECT_EQ(dialogs, "open kbm");
    // The pack's two folders land beside the two bookmarks already there, which gives four
    // entries. The pack's own five bookmarks sit inside those folders and are not listed at this
    // level.
    EXPECT_EQ(names(kPopupDeep), (std::vector<std::string>{"Deep temporal structures/", "Lobes and cerebellum/",
                                                      "Hippocampi", "Amygdalae"}));
    EXPECT_EQ(popup->getMode(), FavoritesMode::Browse);
    // A cancelled dialog imports nothing, so the count stays at four.
    chooseFiles(std::nullopt);
    controls().moreItems[5]->perform();
    EXPECT_EQ(names(kPopupDeep).size(), 4u);
}

// Sharing the view and applying a link hide the popup first; a tapped
// bookmark hides it before it is applied; none changes the mode.
TEST_F(cFavoritesPopupTest, SharingApplyingAndTappingHideThePopupFirst) {
    const auto& c = controls();
    c.moreItems[3]->perform();
    EXPECT_FALSE(popup->isVisible());
    show();
    c.moreItems[4]->perform();
    EXPECT_FALSE(popup->isVisible());
    // Both entries say hidden, so the popup was gone when the manager was called. No completion is
    // noted for the prompt, so none was passed.
    EXPECT_EQ(sharing->log, (std::vector<std::string>{"share view hidden", "prompt apply hidden"}));

    show();
    c.search->setSelected(true);
    c.searchField->setText("vermis");
    std::vector<std::string> applied;
    // The listener captures local variables by reference, so it has to be removed under the same
    // key, 3, before the test ends. Calls with a null state are ignored.
    manager->favoriteApplied.addListener(3, [&](const auto& state) {
        if (state) applied.push_back(std::string(state->getName().utf8()) + (popup->isVisible() ? " shown" : " hidden"));
    });
    // This call plays the part of the tap: the bookmark is applied before it returns.
    rowItem(0)->clearKeyboardFocus();
    EXPECT_EQ(applied, (std::vector<std::string>{"Cerebellum hidden"}));
    EXPECT_EQ(popup->getMode(), FavoritesMode::Search) << "shown again in the mode it had";
    manager->favoriteApplied.removeListener(3);
}

// Add and New Folder go through Busy while the new row is named; the end of
// the naming commits or drops the new item and returns to Browse.
TEST_F(cFavoritesPopupTest, NewBookmarksAndFoldersAreNamedInBusy) {
    const auto& c = controls();
    c.list->showDirectory(kPopupLobes);
    press(c.add);
    EXPECT_EQ(popup->getMode(), FavoritesMode::Busy);
    // The folder held three bookmarks, rows 0 to 2, so the new one is row 3. It can be named
    // because the listener added in SetUp gave it content.
    const auto bookmark = std::static_pointer_cast<Lumivor::cBookmarkTableItem>(rowItem(3));
    ASSERT_TRUE(bookmark->isNew());
    bookmark->getControls().nameEditor->setText("Brainstem");
    bookmark->acceptEditing();
    EXPECT_EQ(popup->getMode(), FavoritesMode::Browse);
    EXPECT_EQ(names(kPopupLobes).back(), "Brainstem");
    EXPECT_TRUE(manager->findFavoriteNamed("Brainstem", kPopupLobes, false)) << "committed";

    c.moreItems[1]->perform();
    EXPECT_EQ(popup->getMode(), FavoritesMode::Busy);
    // The new folder is row 0, ahead of the bookmarks.
    const auto folder = std::static_pointer_cast<Lumivor::cBookmarkDirectoryTableItem>(rowItem(0));
    folder->cancelEditing();
    EXPECT_EQ(popup->getMode(), FavoritesMode::Browse);
    // Three from the pack plus "Brainstem".
    EXPECT_EQ(names(kPopupLobes).size(), 4u) << "the new folder was dropped";
    EXPECT_EQ(state(), "back add folder title search home more list | no checks | closes");
}

// With LUMIVOR_SNAPSHOTS set to a folder, the popup as a user sees it:
// Browse at the root ("bookmarks-popup-root.png"), inside the sample pack's
// lobes folder ("bookmarks-popup-folder.png"), in Edit there with a row
// chosen ("bookmarks-popup-edit.png") and choosing where that row moves
// ("bookmarks-popup-move.png").
TEST_F(cFavoritesPopupTest, PicturesTheRootAFolderAndEditMode) {
    // Null when the variable is not set. The pictures are then still taken and checked but not
    // written, so the test exercises the painting either way.
    const char* folder = std::getenv("LUMIVOR_SNAPSHOTS");
    const auto keep = [this, folder](const char* name) {
        display.runUntilIdle();
        popup->getControls().listView->repaintNow(true);
        display.runUntilIdle();
        if (folder)
            EXPECT_TRUE(host::writeSnapshotPng(popup->getNativeHandle(), std::filesystem::path(folder) / name));
        else
            EXPECT_TRUE(host::takeSnapshot(popup->getNativeHandle()).has_value());
    };
    keep("bookmarks-popup-root.png");
    controls().list->showDirectory(kPopupLobes);
    keep("bookmarks-popup-folder.png");
    popup->editBookmarks();
    choose({1});
    keep("bookmarks-popup-edit.png");
    // The bottom bar, shown for the first time, leaves the header painted:
    // the title's text inks the lower half of its row too.
    const auto shot = host::takeSnapshot(popup->getNativeHandle());
    ASSERT_TRUE(shot.has_value());
    const zemMath::Rectangle<int>& title = controls().title->getBounds();
    // The title's bounds give its size; its position has to be relative to the popup, because the
    // snapshot covers the whole popup window.
    const zemMath::Point2<int> at = controls().title->getLocationRelativeTo(popup);
    int inked = 0;
    // Counts dark pixels in the lower half of the title. A pixel takes four bytes, so x 3, y 2 in
    // a shot 580 wide starts at (2 * 580 + 3) * 4 = 4652. Only its first byte is compared, with
    // values under 100 counting as ink.
    for (int y = at.y + title.height / 2; y < at.y + title.height; ++y)
        for (int x = at.x; x < at.x + title.width; ++x)
            inked += shot->pixels[(std::size_t(y) * std::size_t(shot->width) + std::size_t(x)) * 4] < 100 ? 1 : 0;
    EXPECT_GT(inked, 20);
    // Enabled because a row was chosen above; it swaps the list for the destinations in the last
    // picture.
    press(controls().moveButton);
    keep("bookmarks-popup-move.png");
}

}  // namespace
