/*
 * Drives the text field with key events, assignments and clipboard calls, and compares the text,
 * caret, selection, undo history and notifications that result. The history is a list of whole
 * texts with an index on the current one: an edit drops the entries after the index and appends
 * its result, while undo and redo move the index. An anchor and end of -1 mean that there is no
 * selection. Copy and paste go through a clipboard shared by the whole process, so the tests that
 * use it have a fixture that empties it before and after.
 */
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "ui/overlay/text/tests/TextFieldTestSupport.h"

#include "ui/menus/ClipboardText.h"

#include "host/window/clipboard.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using zemCore::cString;
using zemUI::ControlModifier;
using zemUI::ShiftModifier;
using zemUITest::pressedKey;
using zemUITest::typedKey;

using cOverlayTextFieldTest = zemUITest::cOverlayTextFieldTest;

// One row of the table: a starting text and caret, the keys to send, and the complete state
// expected afterwards. Comparing all of it catches a key that gets the text right but leaves a
// stray selection or history entry.
struct sEditCase {
    const char* name;
    const char16_t* initial;  // assigned with setText, so it is history entry 1
    int caret;
    std::vector<zemUI::cKeyEvent> keys;
    const char16_t* text;
    int caretAfter;
    // The anchor is the side that stays and end the side that moves, so end is the smaller one
    // after selecting to the left: from 2, Shift+Home gives anchor 2 and end 0.
    int anchor;
    int end;
    // Starts with the empty text of a new field, entry 0.
    std::vector<std::string> history;
    // The entry the field shows at the end. It is below the last one when undo has been used and
    // nothing was redone or typed since.
    int undoIndex;
};

// Control with a letter arrives as a typed control character numbered by the letter's place in the
// alphabet: 1 for A, 25 (0x19) for Y, 26 (0x1A) for Z. Movement keys and Delete arrive as pressed
// keys instead.
TEST_F(cOverlayTextFieldTest, KeySequencesEditTheTextCaretSelectionAndHistory) {
    // Two cases traced. In "ab cd ef" Control+Right goes from 1 to the space at 2 and then to the
    // one at 5, so the search has to begin after the space the caret stands at or it would stay at
    // 2. In the redo case, "abc" is undone and "d" typed, which puts "abd" in the place of "abc",
    // so the redo finds nothing after it.
    const sEditCase cases[] = {
        // The removal and the insertion are two entries; two undos go back
        // past both, with the caret at the end.
        {"typing over a selection",
         u"heart",
         5,
         {pressedKey(zemUITest::kTextLeft, ShiftModifier), pressedKey(zemUITest::kTextLeft, ShiftModifier),
          typedKey(u'x')},
         u"heax",
         4,
         -1,
         -1,
         {"", "heart", "hea", "heax"},
         3},
        {"then two undos",
         u"heart",
         5,
         {pressedKey(zemUITest::kTextLeft, ShiftModifier), pressedKey(zemUITest::kTextLeft, ShiftModifier),
          typedKey(u'x'), typedKey(u'\x1A'), typedKey(u'\x1A')},
         u"heart",
         5,
         -1,
         -1,
         {"", "heart", "hea", "heax"},
         1},
        {"Shift+Z redoes and Control+Y too",
         u"ab",
         2,
         {typedKey(u'c'), typedKey(u'd'), typedKey(u'\x1A'), typedKey(u'\x1A'), typedKey(u'\x1A', ShiftModifier),
          typedKey(u'\x19')},
         u"abcd",
         4,
         -1,
         -1,
         {"", "ab", "abc", "abcd"},
         3},
        // The anchor stays where the first extension began.
        {"Shift+Home then Shift+End",
         u"abcdef",
         3,
         {pressedKey(zemUITest::kTextHome, ShiftModifier), pressedKey(zemUITest::kTextEnd, ShiftModifier)},
         u"abcdef",
         6,
         3,
         6,
         {"", "abcdef"},
         1},
        {"Control+Left at 0 keeps the selection",
         u"ab cd",
         2,
         {pressedKey(zemUITest::kTextHome, ShiftModifier), pressedKey(zemUITest::kTextLeft, ControlModifier)},
         u"ab cd",
         0,
         2,
         0,
         {"", "ab cd"},
         1},
        {"Control+Left stops in front of the space before",
         u"ab cd",
         5,
         {pressedKey(zemUITest::kTextLeft, ControlModifier)},
         u"ab cd",
         2,
         -1,
         -1,
         {"", "ab cd"},
         1},
        {"Control+Right stops in front of the next space",
         u"ab cd ef",
         1,
         {pressedKey(zemUITest::kTextRight, ControlModifier), pressedKey(zemUITest::kTextRight, ControlModifier)},
         u"ab cd ef",
         5,
         -1,
         -1,
         {"", "ab cd ef"},
         1},
        {"Control+Right without a further space goes to the end, selecting with Shift",
         u"ab cd ef",
         6,
         {pressedKey(zemUITest::kTextRight, ControlModifier | ShiftModifier)},
         u"ab cd ef",
         8,
         6,
         8,
         {"", "ab cd ef"},
         1},
        {"Control+Right at the end keeps the selection",
         u"ab",
         0,
         {pressedKey(zemUITest::kTextEnd, ShiftModifier), pressedKey(zemUITest::kTextRight, ControlModifier)},
         u"ab",
         2,
         0,
         2,
         {"", "ab"},
         1},
        {"plain Left at 0 clears the selection",
         u"ab",
         2,
         {pressedKey(zemUITest::kTextHome, ShiftModifier), pressedKey(zemUITest::kTextLeft)},
         u"ab",
         0,
         -1,
         -1,
         {"", "ab"},
         1},
        {"Control+B and other small codes change nothing",
         u"ab",
         1,
         {typedKey(u'\x02'), typedKey(u'\x1F'), pressedKey(zemUITest::kTextPageDown),
          zemUI::cKeyEvent(zemUI::KeyEventKind::Released, 0, zemUITest::kTextLeft, 0, false, nullptr)},
         u"ab",
         1,
         -1,
         -1,
         {"", "ab"},
         1},
        {"redo after a new edit does nothing",
         u"ab",
         2,
         {typedKey(u'c'), typedKey(u'\x1A'), typedKey(u'd'), typedKey(u'\x19')},
         u"abd",
         3,
         -1,
         -1,
         {"", "ab", "abd"},
         2},
        {"Backspace at 0 and Delete at the end record nothing",
         u"ab",
         0,
         {typedKey(u'\b'), pressedKey(zemUITest::kTextEnd), pressedKey(zemUITest::kTextDelete)},
         u"ab",
         2,
         -1,
         -1,
         {"", "ab"},
         1},
        {"Backspace and Delete remove one unit each, Delete leaving the caret",
         u"abcd",
         2,
         {typedKey(u'\b'), pressedKey(zemUITest::kTextDelete)},
         u"ad",
         1,
         -1,
         -1,
         {"", "abcd", "acd", "ad"},
         3},
        {"Control+A then Backspace empties the field, undo refills it",
         u"ab",
         1,
         {typedKey(u'\x01'), typedKey(u'\b'), typedKey(u'\x1A')},
         u"ab",
         2,
         -1,
         -1,
         {"", "ab", ""},
         1},
        {"undo at the oldest entry does nothing",
         u"ab",
         1,
         {typedKey(u'\x1A'), typedKey(u'\x1A'), typedKey(u'\x1A')},
         u"",
         0,
         -1,
         -1,
         {"", "ab"},
         0},
    };
    for (const sEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new field for each case, since the expected history and index count from its creation.
        auto edited = std::make_shared<zemUI::cOverlayControlTextField>(false);
        edited->setText(cString(c.initial));
        edited->setCaretPosition(c.caret);
        // Keys without an effect are consumed as well, such as the release of a key or Backspace
        // at 0, so the caller must not take the result as a sign that something changed.
        for (const zemUI::cKeyEvent& key : c.keys) EXPECT_EQ(edited->handleKeyEvent(key), zemUI::KeyConsumed);
        EXPECT_EQ(edited->getText(), cString(c.text));
        EXPECT_EQ(edited->getCaretPosition(), c.caretAfter);
        EXPECT_EQ(edited->getSelectionAnchor(), c.anchor);
        EXPECT_EQ(edited->getSelectionEnd(), c.end);
        EXPECT_EQ(edited->getUndoHistory(), c.history);
        EXPECT_EQ(edited->getUndoIndex(), c.undoIndex);
    }
}

TEST_F(cOverlayTextFieldTest, WillChangeListenersRewriteOrCancelTheChange) {
    std::vector<std::string> changed;
    field->textChangedEvent.addListener(1, [&](const cString& text) { changed.push_back(text.toStdString()); });
    // The listener gets the proposed text by reference and can rewrite it. Setting it to the
    // current text cancels the change, as the field treats an unchanged text as no change.
    field->textWillChangeEvent.addListener(1, [](cString& proposed, const cString& current) {
        if (proposed == cString("veto")) proposed = current;
        if (proposed == cString("nerve")) proposed = cString("Nerve");
    });

    // The first assignment becomes "Nerve". The second is turned back into "Nerve" by the veto,
    // and the third proposes what is already there, so one event and one new history entry remain.
    field->setText(cString("nerve"));
    field->setText(cString("veto"));
    field->setText(cString("Nerve"));
    EXPECT_EQ(field->getText(), cString("Nerve"));
    EXPECT_EQ(changed, (std::vector<std::string>{"Nerve"}));
    EXPECT_EQ(field->getUndoHistory(), (std::vector<std::string>{"", "Nerve"}));
}

// The events report changes and not states, so each step lists just what became different, in the
// order cut, copy, paste, select all. The list is cleared between steps to keep them apart.
TEST_F(cOverlayTextFieldTest, AvailabilityFollowsFocusSelectionAndTextInOrder) {
    std::vector<std::string> events;
    field->canCutChanged.addListener(1, [&](bool can) { events.push_back("cut " + std::to_string(can)); });
    field->canCopyChanged.addListener(1, [&](bool can) { events.push_back("copy " + std::to_string(can)); });
    field->canPasteChanged.addListener(1, [&](bool can) { events.push_back("paste " + std::to_string(can)); });
    field->canSelectAllChanged.addListener(1, [&](bool can) { events.push_back("all " + std::to_string(can)); });

    field->setText(cString("vagus"));
    field->selectAll();
    EXPECT_TRUE(events.empty()) << "nothing is available without the focus";
    EXPECT_FALSE(field->canCut() || field->canCopy() || field->canPaste() || field->canSelectAll());

    field->setFocused(true);
    EXPECT_EQ(events, (std::vector<std::string>{"cut 1", "copy 1", "paste 1", "all 1"}));
    events.clear();
    // Home drops the selection, which affects cut and copy. Paste and select all do not depend on
    // a selection, so they stay available and send nothing.
    field->handleKeyEvent(pressedKey(zemUITest::kTextHome));
    EXPECT_EQ(events, (std::vector<std::string>{"cut 0", "copy 0"}));
    events.clear();
    field->handleKeyEvent(pressedKey(zemUITest::kTextRight, ShiftModifier));
    EXPECT_EQ(events, (std::vector<std::string>{"cut 1", "copy 1"}));
    events.clear();
    // Masking withdraws cut and copy while the selection stays, which is why unmasking brings both
    // back without selecting again.
    field->setMasksText(true);
    EXPECT_EQ(events, (std::vector<std::string>{"cut 0", "copy 0"})) << "a masked field neither cuts nor copies";
    events.clear();
    field->setMasksText(false);
    EXPECT_EQ(events, (std::vector<std::string>{"cut 1", "copy 1"}));
    events.clear();
    field->setText(cString());
    EXPECT_EQ(events, (std::vector<std::string>{"all 0"})) << "a program's assignment counts too";
    events.clear();
    field->setFocused(false);
    EXPECT_EQ(events, (std::vector<std::string>{"cut 0", "copy 0", "paste 0"}));
}

// The clipboard is the process's one store; each test leaves it empty.
class cOverlayTextFieldClipboardTest : public cOverlayTextFieldTest {
protected:
    void SetUp() override {
        cOverlayTextFieldTest::SetUp();
        clearClipboard();
    }
    void TearDown() override {
        clearClipboard();
        cOverlayTextFieldTest::TearDown();
    }
    // The clipboard has to be open before it can be emptied, and it must be closed again or later
    // attempts to open it could fail. ASSERT_TRUE leaves just this helper on failure, and it needs
    // the void return type.
    static void clearClipboard() {
        ASSERT_TRUE(host::openClipboard(nullptr));
        host::emptyClipboard();
        host::closeClipboard();
    }
    static cString clipboard() {
        // A marker no test puts on the clipboard, so that a read which stores nothing cannot pass
        // for an empty text.
        cString text(u"<none>");
        zemUI::getClipboardText(text);
        return text;
    }
};

// Shift+Home from 6 selects "nervus". Copying keeps that selection, so the cut after it removes
// the same six characters and leaves the caret at 0. Pasting at the end, position 6, moves the
// caret on to 12.
TEST_F(cOverlayTextFieldClipboardTest, CopyCutAndPasteGoThroughTheClipboard) {
    field->setText(cString("nervus vagus"));
    field->setCaretPosition(6);
    field->handleKeyEvent(pressedKey(zemUITest::kTextHome, ShiftModifier));
    field->handleKeyEvent(typedKey(u'\x03'));
    EXPECT_EQ(clipboard(), cString("nervus"));
    EXPECT_EQ(field->getText(), cString("nervus vagus"));

    field->handleKeyEvent(typedKey(u'\x18'));
    EXPECT_EQ(field->getText(), cString(" vagus"));
    EXPECT_EQ(field->getCaretPosition(), 0);

    field->handleKeyEvent(pressedKey(zemUITest::kTextEnd));
    field->handleKeyEvent(typedKey(u'\x16'));
    EXPECT_EQ(field->getText(), cString(" vagusnervus"));
    EXPECT_EQ(field->getCaretPosition(), 12);

    EXPECT_FALSE(field->copyToClipboard()) << "nothing is selected";
    field->setMasksText(true);
    // Everything is selected so that the refusals below come from the mask and not from a lack of
    // selection.
    field->selectAll();
    EXPECT_FALSE(field->copyToClipboard());
    field->cut();
    EXPECT_EQ(field->getText(), cString(" vagusnervus")) << "a masked field keeps its text off the clipboard";
    EXPECT_EQ(clipboard(), cString("nervus"));
}

TEST_F(cOverlayTextFieldClipboardTest, PasteKeepsOneLineWithoutControlCharacters) {
    struct sPasteCase {
        const char16_t* clipboard;
        const char16_t* inserted;
    };
    // The text is cut at the first carriage return or line feed, and then characters below 0x20
    // are dropped, so a tab joins its neighbours while 0x7F stays. A text that starts with a line
    // break inserts nothing, yet the paste still reports success.
    const sPasteCase cases[] = {
        {u"a\r\nb\tc", u"a"}, {u"x\ty\x01z", u"xyz"}, {u"\nrest", u""}, {u"one\rtwo", u"one"}, {u"\x1F\x7F", u"\x7F"},
    };
    for (const sPasteCase& c : cases) {
        SCOPED_TRACE(cString(c.clipboard).toStdString());
        auto pasted = std::make_shared<zemUI::cOverlayControlTextField>(false);
        // The brackets stand on both sides of the caret, so the result shows where the text went
        // in as well as what was inserted.
        pasted->setText(cString("[]"));
        pasted->setCaretPosition(1);
        ASSERT_TRUE(zemUI::setClipboardText(cString(c.clipboard)));
        EXPECT_TRUE(pasted->pasteFromClipboard());
        EXPECT_EQ(pasted->getText(), cString(u"[") + cString(c.inserted) + cString(u"]"));
        EXPECT_EQ(pasted->getCaretPosition(), 1 + cString(c.inserted).length());
    }
}

// A clipboard that cannot be opened must make copy and paste fail without touching the field.
TEST_F(cOverlayTextFieldClipboardTest, AClipboardHeldByAnotherThreadChangesNothing) {
    ASSERT_TRUE(zemUI::setClipboardText(cString("before")));
    field->setText(cString("abc"));
    field->selectAll();

    std::promise<void> opened;
    std::promise<void> release;
    // The first promise tells the test that the clipboard has been opened, and the second keeps it
    // open until the attempts are over. The first is set even if opening failed, so the wait below
    // cannot hang.
    std::thread holder([&] {
        const bool held = host::openClipboard(nullptr);
        opened.set_value();
        release.get_future().wait();
        if (held) host::closeClipboard();
    });
    opened.get_future().wait();
    // These checks use EXPECT on purpose of the thread: an ASSERT that left the test here would
    // destroy a thread that is still joinable, which terminates the process.
    EXPECT_FALSE(field->copyToClipboard());
    EXPECT_FALSE(field->pasteFromClipboard());
    // Cut removes the selection after a successful copy, so with the copy failing the text stays
    // and the history keeps its two entries, "" and "abc".
    field->cut();
    // The clipboard must be released and the thread joined before the last check, which opens the
    // clipboard itself.
    release.set_value();
    holder.join();

    EXPECT_EQ(field->getText(), cString("abc"));
    EXPECT_EQ(field->getUndoHistory().size(), 2u);
    EXPECT_EQ(clipboard(), cString("before"));
}

// The two extensions from 1 select "bc". Its removal is recorded as "ad" and the insertion as
// "aXYd", just as when typing over a selection, so a single undo would stop at "ad".
TEST_F(cOverlayTextFieldClipboardTest, PastingOverASelectionRecordsTwoEntries) {
    ASSERT_TRUE(zemUI::setClipboardText(cString("XY")));
    field->setText(cString("abcd"));
    field->setCaretPosition(1);
    field->handleKeyEvent(pressedKey(zemUITest::kTextRight, ShiftModifier));
    field->handleKeyEvent(pressedKey(zemUITest::kTextRight, ShiftModifier));
    field->paste();
    EXPECT_EQ(field->getText(), cString("aXYd"));
    EXPECT_EQ(field->getUndoHistory(), (std::vector<std::string>{"", "abcd", "ad", "aXYd"}));
}

TEST_F(cOverlayTextFieldTest, ReturnEscapeAndTabReachTheirHandlers) {
    std::vector<std::string> calls;
    // Sent before a handler is set: Return must then be harmless, leaving neither a call nor a
    // character in the text.
    field->handleKeyEvent(typedKey(u'\r'));
    field->setReturnHandler([&] { calls.push_back("return"); });
    field->setEscapeHandler([&] { calls.push_back("escape"); });
    field->setTabHandler([&](bool shift) { calls.push_back(shift ? "tab shift" : "tab"); });
    field->handleKeyEvent(typedKey(u'\r'));
    field->handleKeyEvent(typedKey(u'\x1B'));
    field->handleKeyEvent(typedKey(u'\t'));
    // Tab uses one handler for both directions and passes on whether Shift was held.
    field->handleKeyEvent(typedKey(u'\t', ShiftModifier));
    EXPECT_EQ(calls, (std::vector<std::string>{"return", "escape", "tab", "tab shift"}));
    EXPECT_TRUE(field->getText().isEmpty());
}

}  // namespace
