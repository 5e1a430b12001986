/*
 * Drives a bookmark row through layout, drawing, tapping, editing, replacing and deleting. Rows
 * are made from one template row for a state and its folder, and their handlers write into rowLog
 * together with the questions asked; taps and applied states go into the separate log. A row is
 * idle, editing or incompatible, and this state decides which children are shown and whether a tap
 * applies the bookmark. The editing row holds the one exclusive focus scope, so each test that
 * begins editing has to lead the row out of it. Replies to questions are placed in answers before
 * the step that asks.
 */
#include "app/bookmarks/cBookmarkTableItem.h"

#include "app/bookmarks/cFavoritesTableListDataSource.h"
#include "app/bookmarks/testing/FolderRowTestSupport.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"

#include "core/ManipulationEventArg.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlColoredBackgroundContainer.h"
#include "ui/overlay/cOverlayControlImage.h"
#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/overlay/text/cOverlayControlTextBox.h"
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/math/Color3.h"
#include "core/math/Rectangle.h"
#include "core/text/LocalizedString.h"
#include "state/cState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lumivor::BookmarkEditAction;
using Lumivor::BookmarkEditReason;
using Lumivor::cBookmarkTableItem;
using Lumivor::StateStatus;
using zemIO::cPath;
using zemMath::Rectangle;
using RowState = cBookmarkTableItem::RowEditState;

// The default thumbnail of 90 with 12 above and below it.
constexpr int kRowHeight = 114;

// Root: Heart (with a description) and Lungs; the locked folder Pack of a
// configured pack holds Atlas. The rows' reports and the questions asked go
// into rowLog.
class cBookmarkTableItemTest : public LumivorTest::cFolderRowFixture {
protected:
    void SetUp() override {
        cFolderRowFixture::SetUp();
        store().setValue(Lumivor::KVRProperty::BackgroundColor, zemMath::Color3<float>(0.1f, 0.2f, 0.3f));
        // Kept as members, since the tests compare the states themselves after a row has edited
        // them.
        heart = stored("Heart", "/");
        heart->setDescription("Chambers and valves");
        lungs = stored("Lungs", "/");
        manager->addDirectory(cPath("/"), "Pack");
        atlas = stored("Atlas", "/Pack/");
        // Locked after Atlas is stored, so adding the bookmark does not depend on what a locked
        // folder accepts.
        manager->getTree()->getDirectory(cPath("/Pack/"))->editable = false;
        // The handlers have to be on the template before a row is made from it. Reason 0 is the
        // start of editing, 1 is Move.
        templateRow->setEditReasonHandler([this](cBookmarkTableItem::Row, BookmarkEditReason reason) {
            rowLog.push_back("reason " + std::to_string(static_cast<int>(reason)));
        });
        // Action 0 is an end without changes, 1 accepted changes, 2 a replaced state and 3 a
        // deleted bookmark.
        templateRow->setEditActionHandler([this](cBookmarkTableItem::Row, BookmarkEditAction action) {
            rowLog.push_back("action " + std::to_string(static_cast<int>(action)));
            return true;
        });
        templateRow->setShareHandler(
            [this](std::shared_ptr<Lumivor::cState> state) { rowLog.push_back("share " + item(state)); });
        // Drops what the setup itself logged, so a test starts with an empty list.
        log.clear();
    }

    std::shared_ptr<Lumivor::cState> stored(const char* name, const char* folder) {
        auto state = named(name);
        // Set before the state is added: a row for a state marked NotTakenOver is incompatible and
        // can be neither edited nor applied.
        state->setStatus(StateStatus::Content);
        manager->addFavorite(state, cPath(folder), Lumivor::cFavoritesManager::npos);
        return state;
    }

    std::shared_ptr<cBookmarkTableItem> makeRow(const std::shared_ptr<Lumivor::cState>& state,
                                                const char* folder = "/", int width = 400) {
        auto row = std::static_pointer_cast<cBookmarkTableItem>(templateRow->makeItem());
        // The folder goes with the state because it decides whether the row can be edited: Atlas
        // in the locked Pack gets no More button.
        row->setUserData(Lumivor::cFavoritesTableListDataSource::BookmarkRow{state, cPath(folder)});
        row->setBounds({0, 0, width, kRowHeight});
        row->layout(*renderer);
        return row;
    }

    // The shown children; the editors with their texts, "*" while focused.
    static std::string shown(const cBookmarkTableItem& row) {
        const cBookmarkTableItem::sControls& c = row.getControls();
        std::string text;
        // Names are joined with single blanks in the order of the calls below, and the expected
        // texts in the tests follow that order.
        const auto add = [&text](bool visible, const std::string& name) {
            if (visible) text += (text.empty() ? "" : " ") + name;
        };
        add(c.thumbnailFrame->isVisible(), "thumbnail");
        add(c.name->isVisible(), "name");
        add(c.nameEditor->isVisible(), "nameEditor" + std::string(c.nameEditor->hasKeyboardFocus() ? "*" : "") +
                                           "=" + c.nameEditor->getText().utf8());
        add(c.description->isVisible(), "description");
        add(c.descriptionEditor->isVisible(), "descriptionEditor" +
                                                  std::string(c.descriptionEditor->hasKeyboardFocus() ? "*" : "") +
                                                  "=" + c.descriptionEditor->getText().utf8());
        add(c.more->isVisible(), "more");
        add(c.accept->isVisible(), "accept");
        add(c.cancel->isVisible(), "cancel");
        // Each control is asked for its own visibility only, so an idle row lists "replace"
        // although replaceOverlay is hidden.
        add(c.replaceOverlay->isVisible(), "replaceOverlay");
        add(c.replace->isVisible(), "replace");
        add(c.incompatibleOverlay->isVisible(), "incompatible");
        return text;
    }

    static void performMenuItem(const cBookmarkTableItem& row, std::size_t index) {
        // Index 0 is Share, 1 is Edit, 2 is Move and 3 is Delete. The cast is unchecked, so the
        // index must belong to a cMenuItem.
        std::static_pointer_cast<zemUI::cMenuItem>(row.getMenu()->getMenuComponents().at(index))->perform();
    }

    // Hands the key straight to the given editor, whether or not it has the focus.
    static void type(zemUI::cOverlayControl& editor, int character, unsigned modifiers = 0) {
        // One number serves as the typed character and as the key code. That works for the keys
        // used here: 9 is Tab, 13 is Return and 27 is Escape.
        editor.handleKeyEvent(zemUI::cKeyEvent(zemUI::KeyEventKind::Typed, character,
                                               zemUI::keyTypeFromCode(character), modifiers, false, nullptr));
    }

    // A quarter of 640 x 360 is the 160 x 90 of a row without a thumbnail of its own.
    std::shared_ptr<cBookmarkTableItem> templateRow = std::make_shared<cBookmarkTableItem>(zemMath::Dimension2<int>(640, 360));
    std::shared_ptr<Lumivor::cState> heart;
    std::shared_ptr<Lumivor::cState> lungs;
    std::shared_ptr<Lumivor::cState> atlas;
};

TEST_F(cBookmarkTableItemTest, LaysOutAtThePaneWidths) {
    EXPECT_EQ(templateRow->getPreferredHeight(), 114.0f);
    // A thumbnail is shown at a quarter of its size, centred on the row;
    // without one the default stands in at 160 x 90.
    ASSERT_TRUE(manager->writeThumbnail(lungs, zemImaging::cImage(zemMath::Dimension2<unsigned>(320, 180),
                                                                  zemImaging::PixelFormat::BGRA, 0, nullptr)));
    // Two widths show which parts stretch and which keep their distance from the right edge.
    for (const int width : {400, 580}) {
        SCOPED_TRACE(width);
        const auto row = makeRow(heart, "/", width);
        const cBookmarkTableItem::sControls& c = row->getControls();
        // Depends on the font, so it is read from the row and the other heights are expressed
        // through it.
        const int line = c.name->getBounds().height;
        EXPECT_GT(line, 10) << "the height of one bold line";
        // Centred on the row: (114 - 90) / 2 = 12.
        EXPECT_EQ(c.thumbnailFrame->getBounds(), Rectangle<int>(8, 12, 160, 90));
        EXPECT_EQ(c.thumbnail->getBounds(), Rectangle<int>(0, 0, 160, 90));
        // The text starts 8 past the thumbnail, 8 + 160 + 8 = 176. Its width leaves out that
        // start, the 38 of the buttons and a gap of 16, together 230; a row 400 wide has 170 left.
        EXPECT_EQ(c.name->getBounds(), Rectangle<int>(176, 4, width - 230, line));
        // Editor and label share their bounds, so the text does not move when editing begins.
        EXPECT_EQ(c.nameEditor->getBounds(), c.name->getBounds());
        // Starts 2 below the name and ends at 4 + line + 2 + 114 - 8 - line = 112, whatever the
        // height of the line.
        EXPECT_EQ(c.description->getBounds(), Rectangle<int>(176, 4 + line + 2, width - 230, kRowHeight - 8 - line));
        EXPECT_EQ(c.descriptionEditor->getBounds(), c.description->getBounds());
        EXPECT_EQ(c.more->getBounds(), Rectangle<int>(width - 38, 8, 38, 44));
        // Accept and cancel halve the height between margins of 8: 8 + 49 = 57, where cancel
        // starts, and 57 + 49 = 106 = 114 - 8.
        EXPECT_EQ(c.accept->getBounds(), Rectangle<int>(width - 38, 8, 38, 49));
        EXPECT_EQ(c.cancel->getBounds(), Rectangle<int>(width - 38, 57, 38, 49));
        EXPECT_EQ(c.replaceOverlay->getBounds(), c.thumbnailFrame->getBounds());
        const Rectangle<int> replace = c.replace->getBounds();
        // The button is centred on 80, 45, the middle of the 160 x 90 thumbnail, and counts from
        // the thumbnail's corner rather than the row's.
        EXPECT_EQ(replace.x, 80 - replace.width / 2);
        EXPECT_EQ(replace.y, 45 - replace.height / 2);
        EXPECT_GE(replace.width, 44) << "sized to its picture and title";
        EXPECT_EQ(c.incompatibleOverlay->getBounds(), Rectangle<int>(0, 0, width, kRowHeight));
        EXPECT_EQ(c.incompatibleTitle->getBounds(), Rectangle<int>(0, 0, width, 49));
        EXPECT_EQ(c.incompatibleMessage->getBounds(), Rectangle<int>(0, 57, width, 49));

        const auto withThumbnail = makeRow(lungs, "/", width);
        // (114 - 45) / 2 is 34.5, and the row rounds it up to 35.
        EXPECT_EQ(withThumbnail->getControls().thumbnailFrame->getBounds(), Rectangle<int>(8, 35, 80, 45));
        // With the narrower thumbnail the text starts at 8 + 80 + 8 = 96, so 96 + 38 + 16 = 150 is
        // taken from the width.
        EXPECT_EQ(withThumbnail->getControls().name->getBounds().x, 96);
        EXPECT_EQ(withThumbnail->getControls().name->getBounds().width, width - 150);
    }
}

// The rows share their text regions and fill them as each draws: drawing
// one row must not send every other row of the class into a new layout and
// repaint.
TEST_F(cBookmarkTableItemTest, DrawingARowLeavesTheOtherRowsAlone) {
    const auto drawn = makeRow(heart);
    const auto other = makeRow(lungs);
    // Clears what making the row left dirty, so that anything found later comes from drawing the
    // other row.
    other->clearDirtyArea();
    // A row that still needed a layout here would make the check after the drawing meaningless, so
    // the test stops.
    ASSERT_FALSE(other->getNeedsLayout());
    const auto draw = [&] {
        canvas->beginDraw({0, 0, 300, 50});
        drawn->drawInto(*renderer, true, 1.0f, {0, 0});
        canvas->endDraw();
    };
    draw();
    EXPECT_FALSE(other->getNeedsLayout());
    EXPECT_TRUE(other->getDirtyArea().isEmpty());
    // What the first pass leaves dirty in the drawn row itself is not judged; after the second
    // pass nothing may be left.
    draw();
    EXPECT_TRUE(drawn->getDirtyArea().isEmpty()) << "a second pass asks for no further one";
}

TEST_F(cBookmarkTableItemTest, ShowsItsChildrenByState) {
    // Not stored in the manager; its status alone makes the row incompatible.
    auto newer = named("Newer");
    newer->setStatus(StateStatus::NotTakenOver);
    struct sStateCase {
        const char* what;
        std::shared_ptr<Lumivor::cState> state;
        const char* folder;
        std::function<void(cBookmarkTableItem&)> act;
        RowState editState;
        std::string shown;
    };
    const std::string idle = "thumbnail name description more replace";
    // Among the editing rows, replaceOverlay appears for a stored bookmark and not for a new one.
    // Beginning to edit the bookmark of a newer version has no effect: the row stays incompatible
    // and no editor is shown.
    const sStateCase cases[] = {
        {"idle", heart, "/", [](cBookmarkTableItem&) {}, RowState::Idle, idle},
        {"idle, cell disabled", heart, "/", [](cBookmarkTableItem& r) { r.setSelectable(false); }, RowState::Idle,
         "thumbnail name description replace"},
        {"idle in a locked folder", atlas, "/Pack/", [](cBookmarkTableItem&) {}, RowState::Idle,
         "thumbnail name description replace"},
        {"editing", heart, "/", [](cBookmarkTableItem& r) { r.beginEditing(false); }, RowState::Editing,
         "thumbnail nameEditor*=Heart descriptionEditor=Chambers and valves accept cancel replaceOverlay replace"},
        {"editing a new bookmark", lungs, "/", [](cBookmarkTableItem& r) { r.beginEditing(true); },
         RowState::Editing, "thumbnail nameEditor*=Lungs descriptionEditor= accept cancel replace"},
        {"of a newer version", newer, "/", [](cBookmarkTableItem& r) { r.beginEditing(false); },
         RowState::Incompatible, "thumbnail name description incompatible"},
        {"edited, then idle again",
         heart, "/",
         [](cBookmarkTableItem& r) {
             // Nothing was typed in between, so cancelling asks no question and the row is idle at
             // once.
             r.beginEditing(false);
             r.cancelEditing();
         },
         RowState::Idle, idle},
    };
    for (const sStateCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto row = makeRow(c.state, c.folder);
        c.act(*row);
        EXPECT_EQ(row->getEditState(), c.editState);
        EXPECT_EQ(shown(*row), c.shown);
        // Enabled while editing as well, although it is visible only on an incompatible row.
        EXPECT_EQ(row->getControls().incompatibleOverlay->isEnabled(), c.editState != RowState::Idle);
        EXPECT_EQ(zemUI::cOverlayControlContainer::getExclusiveFocusScope() == row,
                  c.editState == RowState::Editing);
        // Frees the focus scope for the next case, since the rows share it.
        if (row->getEditState() == RowState::Editing) row->cancelEditing();
    }
}

TEST_F(cBookmarkTableItemTest, ATapAppliesOnlyAnIdleRow) {
    auto newer = named("Newer");
    newer->setStatus(StateStatus::NotTakenOver);
    struct sTapCase {
        const char* what;
        std::shared_ptr<Lumivor::cState> state;
        bool withHandler;
        bool editing;
        std::vector<std::string> log;
    };
    // The handler is optional: without it the state is applied all the same. With it, the tap is
    // reported before the state is applied.
    const sTapCase cases[] = {
        {"idle", heart, true, false, {"tapped", "applied Heart"}},
        {"idle, no action handler", heart, false, false, {"applied Heart"}},
        {"editing", heart, true, true, {}},
        {"of a newer version", newer, true, false, {}},
    };
    for (const sTapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambda is wrapped in ActionHandler because "?:" finds no common type for a bare
        // lambda and nullptr. It is set before makeRow, since the row takes its handlers from the
        // template.
        templateRow->setActionHandler(c.withHandler ? cBookmarkTableItem::ActionHandler(
                                                          [this](cBookmarkTableItem::Row) { log.push_back("tapped"); })
                                                    : nullptr);
        const auto row = makeRow(c.state);
        if (c.editing) row->beginEditing(false);
        // Making the row and beginning to edit may have logged something; only the tap is to be
        // compared.
        log.clear();
        // Stands for the tap, as in the test that edits step by step in the folder rows.
        row->clearKeyboardFocus();
        // Removes each such entry, so the comparison sees just the taps and the states applied by
        // name.
        std::erase(log, "applied null");
        EXPECT_EQ(log, c.log);
        if (c.editing) row->cancelEditing();
    }
}

TEST_F(cBookmarkTableItemTest, EditsStepByStepThroughKeysAndMenu) {
    const auto row = makeRow(heart);
    const auto name = row->getControls().nameEditor;
    const auto description = row->getControls().descriptionEditor;
    struct sStep {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> log;
        std::string shown;
    };
    // Heart as it stands before the first change. The steps after the description has been altered
    // spell out their own texts.
    const std::string editors = "thumbnail nameEditor*=Heart descriptionEditor=Chambers and valves accept cancel "
                                "replaceOverlay replace";
    const std::string idle = "thumbnail name description more replace";
    // One row goes through the steps in order, and each begins where the one before it ended.
    // Escape and Return act like cancel and accept. Tab moves between the two editors, and outside
    // editing switching the focus does nothing.
    const std::vector<sStep> steps = {
        {"Share", [&] { performMenuItem(*row, 0); }, {"share Heart"}, idle},
        {"Tab outside editing", [&] { row->switchEditorFocus(); }, {}, idle},
        {"Edit", [&] { performMenuItem(*row, 1); }, {"reason 0"}, editors},
        {"Escape without typing", [&] { type(*name, 27); }, {"action 0"}, idle},
        {"Move", [&] { performMenuItem(*row, 2); }, {"reason 1"}, idle},
        {"edit again", [&] { row->beginEditing(false); }, {"reason 0"}, editors},
        {"Tab to the description", [&] { type(*name, 9); }, {},
         "thumbnail nameEditor=Heart descriptionEditor*=Chambers and valves accept cancel replaceOverlay replace"},
        {"Shift+Tab back", [&] { type(*description, 9, zemUI::ShiftModifier); }, {}, editors},
        {"type, then Escape, and keep the changes",
         [&] {
             // No keeps the editing open with the typed text. The key goes to the description
             // editor, while the "*" stays with the name, where Shift+Tab had put it.
             answers = {zemUI::kUserOptionNo};
             description->setText("Four chambers");
             type(*description, 27);
         },
         {"asked |Discard Changes?|2|4"},
         "thumbnail nameEditor*=Heart descriptionEditor=Four chambers accept cancel replaceOverlay replace"},
        {"Return accepts", [&] { type(*name, 13); }, {"action 1"}, idle},
        {"accept without a change", [&] {
             // The description already reads "Four chambers" from the step before, so nothing
             // differs and accepting ends like a cancel, with action 0 and no question.
             row->beginEditing(false);
             row->acceptEditing();
         },
         {"reason 0", "action 0"}, idle},
        {"discard typed changes",
         [&] {
             // Yes gives the typed name up. "Lungs" is taken as well, but cancelling does not
             // validate, so only the one question appears.
             answers = {zemUI::kUserOptionYes};
             row->beginEditing(false);
             name->setText("Lungs");
             row->cancelEditing();
         },
         {"reason 0", "asked |Discard Changes?|2|4", "action 0"}, idle},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.what);
        rowLog.clear();
        step.act();
        EXPECT_EQ(rowLog, step.log);
        EXPECT_EQ(shown(*row), step.shown);
    }
    EXPECT_EQ(std::string(heart->getName().utf8()), "Heart");
    // The description was accepted with Return and stays, while the name was typed and then
    // discarded.
    EXPECT_EQ(std::string(heart->getDescription().utf8()), "Four chambers");
}

TEST_F(cBookmarkTableItemTest, ANameIsValidatedBeforeItIsTaken) {
    const auto [newRow, pending] = manager->beginNewFavorite(cPath("/"));
    ASSERT_TRUE(pending);
    // What the application captures has content; the tests' captures none.
    pending->setStatus(StateStatus::Content);
    const auto row = makeRow(pending);
    row->beginEditing(true);
    // Accepted with the name the pending bookmark came with, which is not a valid one; the message
    // leaves the row in editing so the user can correct it.
    row->acceptEditing();
    EXPECT_EQ(rowLog, (std::vector<std::string>{"reason 0", "asked |Invalid bookmark name|4|1"}));
    EXPECT_EQ(row->getEditState(), RowState::Editing);

    rowLog.clear();
    // The stored bookmark is "Lungs": names are compared without regard to case, and the message
    // repeats the spelling that was typed.
    row->getControls().nameEditor->setText("lungs");
    row->acceptEditing();
    EXPECT_EQ(rowLog, (std::vector<std::string>{
                          "asked |The name \"lungs\" is already taken. Please choose a different name.|4|1"}));

    rowLog.clear();
    row->getControls().nameEditor->setText("Pleura");
    row->acceptEditing();
    EXPECT_EQ(rowLog, std::vector<std::string>{"action 1"});
    // The accepted name is in the state at once, before the manager commits the new bookmark.
    EXPECT_EQ(std::string(pending->getName().utf8()), "Pleura");
    // Ends the pending bookmark, which this test never commits.
    manager->cancelNewItem();
}

TEST_F(cBookmarkTableItemTest, ReplacesAndDeletesOnlyWhenTheAnswerAccepts) {
    const auto row = makeRow(heart);
    row->beginEditing(false);
    // An unsaved name, to show that replacing the state does not take it over.
    row->getControls().nameEditor->setText("Typed");
    answers = {zemUI::kUserOptionNo, zemUI::kUserOptionYes};
    // The count is compared as a difference, since the setup may already have captured thumbnails.
    const int thumbnailsBefore = services->thumbnails;
    row->askReplace();
    // A refused replacement leaves the row in editing and captures nothing.
    EXPECT_EQ(row->getEditState(), RowState::Editing);
    EXPECT_EQ(services->thumbnails, thumbnailsBefore);
    row->askReplace();
    // The log runs on from beginEditing, so it holds the start, both questions and the one action
    // after the Yes.
    EXPECT_EQ(rowLog, (std::vector<std::string>{"reason 0", "asked |Replace this favorite with the current state?|2|4",
                                                "asked |Replace this favorite with the current state?|2|4",
                                                "action 2"}));
    EXPECT_EQ(services->thumbnails, thumbnailsBefore + 1) << "the current view captured";
    // The row shows the captured picture right away in place of the default one.
    EXPECT_EQ(row->getControls().thumbnail->getImage()->dimensions(), zemMath::Dimension2<int>(4, 4));
    EXPECT_EQ(row->getEditState(), RowState::Idle);
    EXPECT_EQ(std::string(heart->getName().utf8()), "Heart") << "the typed name is dropped";

    rowLog.clear();
    // The first deletion is cancelled and the second accepted.
    answers = {zemUI::kUserOptionCancel, zemUI::kUserOptionDelete};
    const std::string asked = "asked Delete the bookmark Heart?|" +
                              std::string(zemCore::getLocalizedString(834).utf8()) + "|13|3";
    performMenuItem(*row, 3);
    // The cancelled deletion has left Heart at its row in the root folder.
    EXPECT_EQ(manager->rowOfFavorite(heart, cPath("/")), 1u);
    performMenuItem(*row, 3);
    EXPECT_EQ(rowLog, (std::vector<std::string>{asked, asked, "action 3"}));
    // Only Heart is gone from the root folder. Atlas does not appear, as it lies in Pack and
    // subfolders are not listed here.
    EXPECT_EQ(names(manager->getFavorites(cPath("/"), false)), "Lungs");
}

}  // namespace
