/*
 * Drives a folder row of the bookmarks list through renaming, creating, moving and deleting, and
 * checks its look in layout and in a drawn picture. Rows are made from one template row whose
 * handlers write into rowLog, where the questions put to the user and the beeps are noted too, so
 * a test compares one list of strings in order. The replies to questions are laid out beforehand
 * in answers. The row being edited holds the exclusive focus scope, which the rows share, so a
 * test that begins editing also ends it.
 */
#include "app/bookmarks/cBookmarkDirectoryTableItem.h"

#include "app/bookmarks/cDirectoryTableItem.h"
#include "app/bookmarks/testing/FolderRowTestSupport.h"

#include "ui/menus/ClipboardText.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlImage.h"
#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/text/LocalizedString.h"
#include "host/window/clipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lumivor::BookmarkDirectoryEditAction;
using Lumivor::BookmarkEditReason;
using Lumivor::cBookmarkDirectoryTableItem;
using zemIO::cPath;

// Root: Heart, Lungs, and the locked top folder Pack of a configured pack
// with Inner inside it.
class cBookmarkDirectoryTableItemTest : public LumivorTest::cFolderRowFixture {
protected:
    void SetUp() override {
        cFolderRowFixture::SetUp();
        // The folders are real entries of the manager, so a rename or delete by a row can be
        // checked with directoryExists.
        for (const char* name : {"Heart", "Lungs", "Pack"}) manager->addDirectory(cPath("/"), name);
        manager->addDirectory(cPath("/Pack/"), "Inner");
        // Locked only after Inner is in it, so the setup does not depend on whether a locked
        // folder takes new items.
        manager->getTree()->getDirectory(cPath("/Pack/"))->editable = false;
        // The handlers are set on the template before any row exists, and the rows made from it
        // report through them.
        templateRow->setActionHandler([this](cBookmarkDirectoryTableItem::Row) { rowLog.push_back("tapped"); });
        // Logged as a number: 0 when editing the name begins, 1 when Move is chosen from the menu.
        templateRow->setEditReasonHandler([this](cBookmarkDirectoryTableItem::Row, BookmarkEditReason reason) {
            rowLog.push_back("reason " + std::to_string(static_cast<int>(reason)));
        });
        // Logged as a number: 0 when editing ends without a change, 1 when a name is taken over, 2
        // when the folder is deleted.
        templateRow->setEditActionHandler(
            [this](cBookmarkDirectoryTableItem::Row, BookmarkDirectoryEditAction action) {
                rowLog.push_back("action " + std::to_string(static_cast<int>(action)));
                return true;
            });
    }

    std::shared_ptr<cBookmarkDirectoryTableItem> makeRow(const char* path, int width = 300) {
        // The cast is unchecked; it relies on the template making rows of its own class.
        auto row = std::static_pointer_cast<cBookmarkDirectoryTableItem>(templateRow->makeItem());
        row->setUserData(cPath(path));
        row->setBounds({0, 0, width, 50});
        // Bounds and visibility are read by the tests straight after this, so the row has to be
        // laid out here.
        row->layout(*renderer);
        return row;
    }

    // The shown controls; the editor with its text, and "*" while focused.
    static std::string shown(const cBookmarkDirectoryTableItem& row) {
        const Lumivor::detail::sFolderRowControls& controls = row.getControls();
        std::string text;
        // Puts a blank between names but none in front of the first, so the result compares with a
        // plain list such as "title more".
        const auto add = [&text](bool visible, const std::string& name) {
            if (visible) text += (text.empty() ? "" : " ") + name;
        };
        add(controls.title->isVisible(), "title");
        add(controls.editor->isVisible(), "editor" + std::string(controls.editor->hasKeyboardFocus() ? "*" : "") +
                                              "=" + std::string(controls.editor->getText().utf8()));
        add(controls.more->isVisible(), "more");
        add(controls.accept->isVisible(), "accept");
        add(controls.cancel->isVisible(), "cancel");
        return text;
    }

    static void performMenuItem(const cBookmarkDirectoryTableItem& row, std::size_t index) {
        // Index 0 is Rename, 1 is Move and 2 is Delete. The cast is unchecked, so the index must
        // belong to a cMenuItem.
        std::static_pointer_cast<zemUI::cMenuItem>(row.getMenu()->getMenuComponents().at(index))->perform();
    }

    static void setClipboard(const char* text) {
        // ASSERT_TRUE needs a function that returns void; a failure ends this helper and not the
        // test that called it.
        ASSERT_TRUE(host::openClipboard(nullptr));
        // Emptied first, so that a paste cannot bring in what another program left there.
        host::emptyClipboard();
        host::closeClipboard();
        zemUI::setClipboardText(zemCore::cString(text));
    }

    std::shared_ptr<cBookmarkDirectoryTableItem> templateRow = std::make_shared<cBookmarkDirectoryTableItem>();
};

TEST_F(cBookmarkDirectoryTableItemTest, ShowsTheBuildingAndMoreByWhatMayBeEdited) {
    // Each row gives a folder, whether its cell can be selected, and the look expected from the
    // two together.
    struct sLookCase {
        const char* path;
        bool cellEnabled;
        bool building;
        bool more;
        int titleX;
    };
    // The title starts 16 past the width of the icon: 25 + 16 = 41 for the folder and 24 + 16 = 40
    // for the building. Inner lies in the locked pack, so it loses More but keeps the plain folder
    // icon.
    const sLookCase cases[] = {
        {"/Heart/", true, false, true, 41},
        {"/Heart/", false, false, false, 41},
        {"/Pack/", true, true, false, 40},
        {"/Pack/Inner/", true, false, false, 41},
    };
    for (const sLookCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.cellEnabled ? " enabled" : " disabled"));
        const auto row = makeRow(c.path);
        row->setSelectable(c.cellEnabled);
        // makeRow has laid the row out already, but selectability changed after that and decides
        // whether More is shown.
        row->layout(*renderer);
        const Lumivor::detail::sFolderRowControls& controls = row->getControls();
        EXPECT_EQ(controls.icon->getImage()->dimensions(),
                  c.building ? zemMath::Dimension2<int>(24, 29) : zemMath::Dimension2<int>(25, 25));
        EXPECT_EQ(controls.more->isVisible(), c.more);
        EXPECT_EQ(controls.title->getBounds().x, c.titleX);
        // Does not look at cellEnabled: a Heart row whose cell is disabled hides More and is still
        // editable.
        EXPECT_EQ(row->isEditable(), !c.building && std::string(c.path) == "/Heart/");
    }
}

TEST_F(cBookmarkDirectoryTableItemTest, EditsTheNameStepByStep) {
    const auto row = makeRow("/Heart/");
    const auto editor = row->getControls().editor;
    // One reply is enough, since the taken name is the only thing in these steps that raises a
    // question.
    answers = {zemUI::kUserOptionOK};
    struct sStep {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> log;
        std::string shown;
    };
    const std::string taken = "The name \"Lungs\" is already taken. Please choose a different name.";
    // The steps share one row and one editor, and each starts from the state the step before it
    // left behind. Moving or dropping a step changes what the later ones should expect.
    const std::vector<sStep> steps = {
        {"Rename from the menu", [&] { performMenuItem(*row, 0); }, {"reason 0"}, "editor*=Heart accept cancel"},
        // Its own name counts as taken: asking the manager would show it.
        {"accept the unchanged name", [&] { row->acceptEditing(); }, {"action 0"}, "title more"},
        {"Move from the menu", [&] { performMenuItem(*row, 1); }, {"reason 1"}, "title more"},
        {"begin again", [&] { row->beginEditing(false); }, {"reason 0"}, "editor*=Heart accept cancel"},
        {"a taken name, the dialog taking the focus",
         [&] {
             // Lungs exists beside Heart, so the name is refused. Taking the focus away imitates
             // the dialog; the "*" in the expected text shows that the row gives it back to the
             // editor.
             editor->setText("Lungs");
             editor->setFocused(false);
             row->acceptEditing();
         },
         {"asked |" + taken + "|4|2"}, "editor*=Lungs accept cancel"},
        {"paste a slash and a backslash",
         [&] {
             // Cleared first, or the paste would join the refused "Lungs". Both separators are
             // dropped from the pasted text, leaving "abc", and the two together cause a single
             // beep.
             editor->setText("");
             setClipboard("a/b\\c");
             editor->paste();
         },
         {"beep"}, "editor*=abc accept cancel"},
        {"a tap while editing", [&] { row->clearKeyboardFocus(); }, {}, "editor*=abc accept cancel"},
        {"accept the new name", [&] { row->acceptEditing(); }, {"action 1"}, "title more"},
        {"a tap", [&] { row->clearKeyboardFocus(); }, {"tapped"}, "title more"},
        {"cancel a change",
         [&] {
             // The row is now the folder abc. Cancelling drops the typed name without a question
             // and reports the same action as accepting an unchanged name.
             row->beginEditing(false);
             editor->setText("Pleura");
             row->cancelEditing();
         },
         {"reason 0", "action 0"}, "title more"},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared for each step, so a step lists only what it caused itself.
        rowLog.clear();
        const std::size_t beepsBefore = beeps();
        step.act();
        // Beeps are only counted, so they are added after the step has run and stand behind its
        // other entries whatever the real order was.
        for (std::size_t beep = beepsBefore; beep < beeps(); ++beep) rowLog.push_back("beep");
        EXPECT_EQ(rowLog, step.log);
        EXPECT_EQ(shown(*row), step.shown);
    }
    // The row follows the rename: its path is the new one, not the one it was made with.
    EXPECT_EQ(Lumivor::getTableItemPath(*row), cPath("/abc/"));
    EXPECT_TRUE(manager->directoryExists(cPath("/abc/"), false));
    EXPECT_FALSE(manager->directoryExists(cPath("/Heart/"), false));
    EXPECT_FALSE(manager->directoryExists(cPath("/Pleura/"), false));
}

// A row lets go of the keyboard focus only when it holds it: refreshing an
// idle row must not free the focus of the row being edited.
TEST_F(cBookmarkDirectoryTableItemTest, KeepsTheFocusOfTheRowBeingEdited) {
    const auto editing = makeRow("/Lungs/");
    editing->beginEditing(false);
    const auto idle = makeRow("/Heart/");
    // Giving an idle row its data again and disabling it are the refreshes that must leave the
    // other row's focus alone.
    idle->setUserData(cPath("/Heart/"));
    idle->setEnabled(false);
    // The scope is asked of the class and not of a row, as there is one for all of them.
    EXPECT_EQ(zemUI::cOverlayControlContainer::getExclusiveFocusScope(), editing);
    editing->cancelEditing();
    EXPECT_EQ(zemUI::cOverlayControlContainer::getExclusiveFocusScope(), nullptr);
}

TEST_F(cBookmarkDirectoryTableItemTest, NamesANewFolder) {
    // Leaves a pending folder with a proposed name, which the row below is made for.
    manager->beginNewDirectory(cPath("/"));
    const auto proposed = makeRow("/untitled folder 1/");
    proposed->beginEditing(true);
    // For a new folder the unchanged proposal still counts as taken over, so action 1 is logged
    // where a plain rename would log 0.
    proposed->acceptEditing();
    EXPECT_EQ(rowLog, (std::vector<std::string>{"reason 0", "action 1"})) << "the pending folder does not meet itself";
    EXPECT_EQ(Lumivor::getTableItemPath(*proposed), cPath("/untitled folder 1/"));
    // Drops the pending folder, so the second half is offered the same number 1 again.
    manager->cancelNewItem();

    rowLog.clear();
    manager->beginNewDirectory(cPath("/"));
    const auto named = makeRow("/untitled folder 1/");
    named->beginEditing(true);
    named->getControls().editor->setText("Bronchi");
    named->acceptEditing();
    EXPECT_EQ(rowLog, (std::vector<std::string>{"reason 0", "action 1"}));
    EXPECT_EQ(Lumivor::getTableItemPath(*named), cPath("/Bronchi/"));
    // The row only gives the pending folder its name; it is committed here before the manager is
    // asked for it.
    manager->commitNewItem();
    EXPECT_TRUE(manager->directoryExists(cPath("/Bronchi/"), false));
}

TEST_F(cBookmarkDirectoryTableItemTest, DeletesOnlyWhenTheQuestionIsAccepted) {
    const auto row = makeRow("/Heart/");
    // Used in this order: the first question is cancelled, the second accepted.
    answers = {zemUI::kUserOptionCancel, zemUI::kUserOptionDelete};
    // The message is fetched from the localized strings, so a change to its wording does not break
    // the test; the title is compared as spelled here.
    const std::string asked = "asked Delete the folder Heart?|" +
                              std::string(zemCore::getLocalizedString(837).utf8()) + "|13|3";
    performMenuItem(*row, 2);
    EXPECT_EQ(rowLog, std::vector<std::string>{asked});
    EXPECT_TRUE(manager->directoryExists(cPath("/Heart/"), false));
    performMenuItem(*row, 2);
    // The log is not cleared in between, so it holds both questions and then the one action.
    EXPECT_EQ(rowLog, (std::vector<std::string>{asked, asked, "action 2"}));
    EXPECT_FALSE(manager->directoryExists(cPath("/Heart/"), false));
}

// Three rows as the bookmarks list shows them, 300 x 50 each: a plain
// folder, the locked pack folder with the building, and a folder whose name
// is being edited. With LUMIVOR_SNAPSHOTS set to a folder the picture is
// written there as "bookmark-folder-rows.png" for a person to look at.
TEST_F(cBookmarkDirectoryTableItemTest, PicturesThreeRows) {
    constexpr int kWidth = 300;
    constexpr int kRowHeight = 50;
    // Three rows of 50 give a picture of 300 x 150.
    auto picture = zemGraphics::cD2DGraphics2D::create({kWidth, 3 * kRowHeight}, true);
    auto pictureRenderer = zemUI::cOverlayControlRenderer::create(picture);
    const auto plain = makeRow("/Heart/");
    const auto locked = makeRow("/Pack/");
    const auto editing = makeRow("/Lungs/");
    editing->beginEditing(false);
    picture->beginDraw({0, 0, kWidth, 3 * kRowHeight});
    // An even background over the whole picture lets the pixel checks below tell drawn from empty
    // places.
    pictureRenderer->color = theme->getColor(5);
    pictureRenderer->fillRoundedRectangle(zemMath::Rectangle<int>(0, 0, kWidth, 3 * kRowHeight), 0.0f, false);
    int y = 0;
    for (const auto& row : {plain, locked, editing}) {
        // makeRow laid the row out with the fixture's renderer; this repeats it with the one that
        // draws the picture.
        row->layout(*pictureRenderer);
        // The rows' own bounds all start at 0, 0, so the offset places them at y = 0, 50 and 100.
        row->drawInto(*pictureRenderer, true, 1.0f, {0, y});
        y += kRowHeight;
    }
    picture->endDraw();
    // Top-down order makes row 0 of the image the top of the picture, so the checks can use the
    // same y values as the drawing.
    zemImaging::cImage image(zemImaging::RowOrder::TopDown, {kWidth, 3 * kRowHeight}, zemImaging::PixelFormat::BGRA,
                             0);
    picture->copyOffscreenOutputToImage(image);
    // Without the variable no file is written, and the checks below run all the same.
    if (const char* folder = std::getenv("LUMIVOR_SNAPSHOTS")) {
        const std::filesystem::path path = std::filesystem::path(folder) / "bookmark-folder-rows.png";
        zemImaging::writeImageToPath(image, zemCore::cString(path.string().c_str()), 0);
    }
    // Each row shows its icon where it belongs; only the editing row shows
    // the cancel button, and only the plain one More.
    const auto inked = [&image](int left, int top, int width, int height) {
        const std::uint8_t* background = image.data();
        int count = 0;
        for (int py = top; py < top + height; ++py)
            for (int px = left; px < left + width; ++px) {
                // Lines are rowBytes apart, which need not equal the width times 4; within a line
                // a BGRA pixel takes 4 bytes.
                const std::uint8_t* p = image.data() + static_cast<std::size_t>(py) * image.rowBytes() + px * 4;
                // The comparisons together form the condition of the "?", and the fourth byte is
                // left out, so a difference in alpha alone does not count.
                count += p[0] != background[0] || p[1] != background[1] || p[2] != background[2] ? 1 : 0;
            }
        return count;
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_GT(inked(8, row * kRowHeight + 10, 25, 30), 0) << "the icon";
        // More and cancel share this place at the right edge, x from 262 to 283. The locked row in
        // the middle has neither, so nothing may be drawn there.
        EXPECT_EQ(inked(kWidth - 38, row * kRowHeight + 14, 22, 22) > 0, row != 1) << "More or cancel";
    }
    // Gives the shared focus scope back before the row goes away.
    editing->cancelEditing();
}

}  // namespace
