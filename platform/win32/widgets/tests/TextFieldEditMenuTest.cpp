/*
 * Drives a frame's Edit menu with the window messages a real menu sends, on a headless display,
 * and checks whom its items act on. The fixture shows a frame over a focused text field; the tests
 * then pick items with choose() and read labels and states with shown() and enabledItems().
 * Listeners on Undo and Redo write to a log, which tells whether a command reached the application
 * instead of the focused field. Input and window changes are followed by running the display until
 * idle before results are read.
 */
#include "platform/win32/installNativePeers.h"
#include "platform/win32/menus/cNativeMenuComponent.h"
#include "platform/win32/menus/cNativeMenuItem.h"

#include "ui/cNativePeerFactory.h"
#include "ui/menus/ClipboardText.h"
#include "ui/menus/cClipboard.h"
#include "ui/menus/cClipboardMenuController.h"
#include "ui/menus/cEditMenu.h"
#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuItem.h"
#include "ui/widgets/cTextField.h"
#include "ui/windows/cFrame.h"
#include "ui/windows/cPopupWindow.h"

#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/clipboard.h"
#include "host/window/focus.h"
#include "host/gdi/controls/standardControls.h"
#include "host/window/menus.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemCore::cString;

// A shown frame with the standard Edit menu (Undo and Redo included)
// following its focus, over a text field that has the focus.
class TextFieldEditMenuTest : public testing::Test {
protected:
    void SetUp() override {
        installNativePeers();
        // The clipboard has to be open before it can be emptied. Starting without content lets the
        // first test show that Paste does not depend on it.
        ASSERT_TRUE(host::openClipboard(nullptr));
        host::emptyClipboard();
        host::closeClipboard();
        frame = cFrame::create(cString("main"));
        frame->setBounds({0, 0, 200, 100});
        bar->insertMenuComponent(edit, cMenuContainer::kAppend);
        edit->getClipboardController()->setWindow(frame);
        for (const auto& item : {edit->getUndoItem(), edit->getRedoItem()})
            item->triggered.addListener(1, [this](const cMenuItem& chosen) {
                log.push_back("triggered " + chosen.getText().toStdString());
            });
        field->setText(cString("hello"));
        frame->insertComponent(field, 0);
        frame->setMenuBar(bar);
        frame->setDisplayable(true);
        display.runUntilIdle();
        // Focus is requested only once the frame is displayable and its messages have run; the
        // assertion below stops a test whose field did not get it.
        field->requestFocus();
        display.runUntilIdle();
        ASSERT_EQ(frame->getFocusOwner(), field);
    }

    // The frame goes down while the peer factories are still installed; only then are both reset,
    // so that no later test inherits them.
    void TearDown() override {
        frame->setDisplayable(false);
        display.runUntilIdle();
        installNativePeerFactory(nullptr);
        setMenuPeerFactory(nullptr);
    }

    // Sends the command straight to the frame, whether or not the item is greyed, so tests can
    // also check that a disabled item does nothing.
    void choose(const std::shared_ptr<cMenuItem>& item) {
        const auto id = dynamic_cast<cNativeMenuItem&>(*item->getPeer()).getFirstCommandId();
        host::sendMessage(frame->getNativeHandle(), host::WM_COMMAND, id, 0);
        display.runUntilIdle();
    }

    // The entry of the Edit menu at the position as it shows after the menu
    // is about to open: its label and whether it is greyed.
    std::string shown(host::UINT position) {
        const host::HMENU menu = dynamic_cast<cNativeMenuComponent&>(*edit->getPeer()).getNativeMenu();
        // The labels and states are brought up to date in answer to this message, so reading the
        // entry without it could give those of an earlier focus.
        host::sendMessage(frame->getNativeHandle(), host::WM_INITMENUPOPUP, reinterpret_cast<host::WPARAM>(menu), 0);
        host::MENUITEMINFOW entry;
        entry.fMask = host::MIIM_STRING | host::MIIM_STATE;
        EXPECT_TRUE(host::getMenuItemInfo(menu, position, true, entry));
        return cString(entry.dwTypeData.c_str()).toStdString() +
               ((entry.fState & host::MFS_GRAYED) != 0 ? " (greyed)" : "");
    }

    // Reads the items' own state, not the native menu's, and joins the labels with single spaces;
    // "Paste" and "Select All" enabled give "&Paste Select &All".
    std::string enabledItems() const {
        std::string items;
        for (const auto& item : {edit->getCutItem(), edit->getCopyItem(), edit->getPasteItem(),
                                 edit->getDeleteItem(), edit->getSelectAllItem()})
            if (item->isEnabled()) items += (items.empty() ? "" : " ") + item->getText().toStdString();
        return items;
    }

    // Declared first, so it is built before the widgets below and destroyed after them.
    host::cHeadlessDisplay display;
    std::shared_ptr<cFrame> frame;
    std::shared_ptr<cTextField> field = std::make_shared<cTextField>();
    std::shared_ptr<cMenuBar> bar = std::make_shared<cMenuBar>();
    std::shared_ptr<cEditMenu> edit = cEditMenu::createEditMenu(true);
    std::vector<std::string> log;
};

TEST_F(TextFieldEditMenuTest, CutCopyAndPasteGoThroughTheMenuToTheFocusedField) {
    // Nothing selected; pasting is offered even with an empty clipboard.
    EXPECT_EQ(enabledItems(), "&Paste Select &All");
    choose(edit->getSelectAllItem());
    EXPECT_EQ(enabledItems(), "Cu&t &Copy &Paste Delete Select &All");
    choose(edit->getCopyItem());
    cString copied;
    ASSERT_TRUE(getClipboardText(copied));
    EXPECT_EQ(copied, u"hello");
    EXPECT_EQ(enabledItems(), "Cu&t &Copy &Paste Delete Select &All");

    // The selection gone, cutting and copying are too; pasting stays.
    display.keyDown(host::VK_END);
    display.runUntilIdle();
    EXPECT_EQ(enabledItems(), "&Paste Select &All");
    // With nothing selected this must leave the clipboard alone: it still holds "hello", which the
    // paste then adds at the caret that End put behind the text, giving "hellohello".
    choose(edit->getCopyItem());
    choose(edit->getPasteItem());
    EXPECT_EQ(field->getText(), u"hellohello");

    choose(edit->getSelectAllItem());
    choose(edit->getCutItem());
    EXPECT_EQ(field->getText(), u"");
    ASSERT_TRUE(getClipboardText(copied));
    EXPECT_EQ(copied, u"hellohello");
    // An empty field has nothing to select, so Select All is off as well.
    EXPECT_EQ(enabledItems(), "&Paste");

    // A disabled field's items stay off but for copying.
    choose(edit->getPasteItem());
    // The paste above brought the text back; selecting it gives the field something to copy when
    // it is disabled.
    choose(edit->getSelectAllItem());
    field->setEnabled(false);
    EXPECT_EQ(enabledItems(), "&Copy Select &All");
}

// Undo and Redo on a focused text field show and do the edit control's own
// undo, whatever the application's listeners say, and never trigger.
struct sUndoCase {
    const char* name;
    std::function<void(cTextField&, host::cHeadlessDisplay&)> before;
    // The label with its tab and shortcut, followed by " (greyed)" if disabled, as shown() returns
    // it.
    const char* undoShown;
    // Expected after Undo and again after Redo, which must change nothing.
    const char* textAfterUndo;
};

TEST_F(TextFieldEditMenuTest, UndoAndRedoFollowTheEditControl) {
    // Would grey Undo and rename it. The rows below must show neither, as the field has the focus;
    // the checks after the loop must show both.
    edit->getUndoItem()->updateRequested.addListener(1, [](bool& enabled, cString& text) {
        enabled = false;
        text = cString("Undo Highlight");
    });
    // Typing makes "hello!" and pasting "hello?", both undone to "hello". Text set by the program
    // leaves nothing to undo, so "other" stays even though the command is sent.
    const sUndoCase cases[] = {
        {"typed", [](cTextField&, host::cHeadlessDisplay& display) { display.character(u'!'); },
         "&Undo\tCtrl+Z", "hello"},
        {"set by the program", [](cTextField& field, host::cHeadlessDisplay&) { field.setText(cString("other")); },
         "Can't Undo\tCtrl+Z (greyed)", "other"},
        {"pasted", [](cTextField& field, host::cHeadlessDisplay&) {
             setClipboardText(cString("?"));
             field.getClipboard()->paste();
         },
         "&Undo\tCtrl+Z", "hello"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Setting the text also drops the undo state of the previous row, as the second row
        // demonstrates.
        field->setText(cString("hello"));
        // An empty selection at 5 puts the caret behind "hello", where typed or pasted text then
        // lands.
        host::sendMessage(field->getNativeHandle(), host::EM_SETSEL, 5, 5);
        row.before(*field, display);
        display.runUntilIdle();
        EXPECT_EQ(shown(0), row.undoShown);
        EXPECT_EQ(shown(1), "Can't Redo\tCtrl+Y (greyed)");
        choose(edit->getUndoItem());
        EXPECT_EQ(field->getText().toStdString(), row.textAfterUndo);
        choose(edit->getRedoItem());
        EXPECT_EQ(field->getText().toStdString(), row.textAfterUndo);
        EXPECT_TRUE(log.empty());
    }

    // Without a text field at the focus they are the application's again.
    frame->setFocusOwner(nullptr);
    EXPECT_EQ(shown(0), "Undo Highlight\tCtrl+Z (greyed)");
    // Redo has no update listener here, so it shows its plain label and is enabled.
    EXPECT_EQ(shown(1), "&Redo\tCtrl+Y");
    choose(edit->getRedoItem());
    EXPECT_EQ(log, (std::vector<std::string>{"triggered &Redo"}));
}

// A popup's field is the frame's focus owner while the popup is up, so that
// the menus and Ctrl+Z act on it; once the popup is down, hidden or closed
// as the activation went back to the frame, they act for what the frame had
// before: its own field, or the application's Undo.
TEST_F(TextFieldEditMenuTest, APopupsFieldLeavesTheMenusOnceThePopupIsDown) {
    // Enabled, unlike the untouched popup field's "Can't Undo", so the label alone tells whose
    // Undo is showing.
    edit->getUndoItem()->updateRequested.addListener(1, [](bool& enabled, cString& text) {
        enabled = true;
        text = cString("Undo Pin Change");
    });
    struct sWay {
        const char* name;
        bool frameFieldBefore;
        std::function<void(cPopupWindow&)> down;
    };
    const auto hide = [](cPopupWindow& popup) { popup.setVisible(false); };
    // Here the popup is not told to hide; it has to go down because the frame becomes active.
    const auto activateFrame = [this](cPopupWindow&) { host::setActiveWindow(frame->getNativeHandle()); };
    const sWay ways[] = {{"hidden", false, hide},
                         {"closed by the activation", false, activateFrame},
                         {"hidden over the frame's field", true, hide}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        if (way.frameFieldBefore)
            field->requestFocus();
        else
            frame->setFocusOwner(nullptr);
        display.runUntilIdle();
        // Null for the first two ways and the frame's field for the third; the same owner must be
        // back afterwards.
        const auto before = frame->getFocusOwner();
        auto popup = cPopupWindow::create(frame, true, false, true);
        popup->setBounds({20, 20, 120, 60});
        const auto search = std::make_shared<cTextField>();
        search->setBounds({5, 5, 100, 20});
        popup->insertComponent(search, 0);
        popup->setVisible(true);
        popup->setDisplayable(true);
        display.runUntilIdle();
        search->requestFocus();
        display.runUntilIdle();
        // Without this, a popup field that never took the focus would let the check after closing
        // pass for nothing.
        ASSERT_TRUE(frame->getFocusOwner() == search);
        EXPECT_EQ(shown(0), "Can't Undo\tCtrl+Z (greyed)") << "the popup's field's own";

        way.down(*popup);
        display.runUntilIdle();
        EXPECT_TRUE(frame->getFocusOwner() == before) << "the popup's field stays the frame's focus owner";
        // With the frame's own field focused again, Undo belongs to that field, so the
        // application's label and log are checked only without one.
        if (!before) {
            EXPECT_EQ(shown(0), "Undo Pin Change\tCtrl+Z");
            choose(edit->getUndoItem());
            EXPECT_EQ(log.size(), 1u) << "the application's Undo";
        }
        // Emptied for each way, so that the count of one holds in every round.
        log.clear();
        popup->setDisplayable(false);
        display.runUntilIdle();
    }
}

}  // namespace
