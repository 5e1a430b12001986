/*
 * Drives native text fields through a headless display and checks both sides of each one: what the
 * field reports to its listeners and what the system's edit control holds. A test adds a field to
 * the shared root, acts on it by clicks, keys, direct messages or the field's own setters, then
 * compares the field's text and caret with the control's text, styles, font and colours. Moving
 * the focus to the top window is how the tests end editing, and running the display until idle
 * lets queued messages arrive before the next check.
 */
#include "platform/win32/widgets/tests/TextFieldTestSupport.h"

#include "platform/win32/widgets/cNativeTextField.h"

#include "ui/cFocusOwnerHolder.h"
#include "ui/input/AppsUseLightTheme.h"
#include "ui/menus/ClipboardText.h"
#include "ui/testing/RecordingPeers.h"
#include "ui/widgets/cTextField.h"

#include "canvas/cFont.h"


#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/clipboard.h"
#include "host/window/focus.h"
#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/gdi/snapshots.h"
#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"
#include "host/window/monitors.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
// Adds nothing to the shared fixture, which supplies the display, the top window and the root that
// the tests use; it only gives this group of tests its own name.
class cNativeTextFieldTest : public zemUITest::cTextFieldPeerTest {};
using zemUITest::pixelAt;
using zemUITest::screenPoint;
using zemUITest::saveSnapshot;

// All six listeners write into one log, so the checks cover the order across different events as
// well as their content.
TEST_F(cNativeTextFieldTest, TypingReachesTheFieldWithCaretSelectionAndEditingEvents) {
    auto field = std::make_shared<cTextField>();
    std::vector<std::string> log;
    field->textChanged.addListener(1, [&log](const cString& text) { log.push_back("text " + text.toStdString()); });
    field->caretPositionChanged.addListener(1, [&log](int caret) { log.push_back("caret " + std::to_string(caret)); });
    field->selectionStartChanged.addListener(1, [&log](int at) { log.push_back("start " + std::to_string(at)); });
    field->selectionEndChanged.addListener(1, [&log](int at) { log.push_back("end " + std::to_string(at)); });
    field->editingStarted.addListener(1, [&log] { log.push_back("editing started"); });
    field->editingEnded.addListener(1, [&log] { log.push_back("editing ended"); });
    add(field);
    // The messages sent to the control below, such as EM_GETSEL, are understood only by this
    // window class.
    ASSERT_EQ(host::getClassName(field->getNativeHandle()), u"EDIT");

    clickInto(*field);
    type(u"ab");
    // The second argument makes the arrow extend the selection: from caret 2 in "ab" it selects 1
    // to 2, the letter b.
    key(host::VK_LEFT, true);
    // Each typed letter reports its text before its caret. The selection step adds no caret entry,
    // because the field counts the selection's end, still 2, as its caret.
    EXPECT_EQ(log, (std::vector<std::string>{"editing started", "text a", "caret 1", "text ab", "caret 2", "start 1",
                                             "end 2"}));
    EXPECT_EQ(field->getCaretPosition(), 2);  // the selection's end
    log.clear();

    // Typing over the selection replaces it; the selection is gone.
    type(u"c");
    // Replacing b by c leaves the caret at 2, so no caret event comes; -1 is how both ends report
    // that nothing is selected.
    EXPECT_EQ(log, (std::vector<std::string>{"text ac", "start -1", "end -1"}));
    log.clear();

    // The program's text reaches the control once, as no user edit.
    EXPECT_TRUE(field->setText(cString("xyz")));
    // Lets queued notices arrive first, so that a second text event caused by the control's own
    // change would show up in the log.
    display.runUntilIdle();
    EXPECT_EQ(controlText(*field), "xyz");
    // New text from the program puts the caret back to 0. The test leaves the order of the two
    // events open.
    EXPECT_THAT(log, testing::UnorderedElementsAre("text xyz", "caret 0"));
    log.clear();

    // A listener that keeps the text: the control shows the field's text again.
    field->textWillChange.addListener(2, [](cString& proposed, const cString& current) {
        // The proposal comes by reference, so writing the current text into it refuses the edit.
        // Other proposals pass unchanged.
        if (proposed == cString("xyz!")) proposed = current;
    });
    // Moves the caret from 0 to 3, so that the typed character makes exactly the text the listener
    // refuses.
    key(host::VK_END);
    type(u"!");
    EXPECT_EQ(field->getText(), u"xyz");
    EXPECT_EQ(controlText(*field), "xyz");
    // The control had already taken the character, so its caret must come back from 4 to 3 along
    // with the text.
    EXPECT_EQ(field->getCaretPosition(), 3);

    // A listener that moves the caret moves the control's too.
    field->caretPositionWillChange.addListener(2, [](int& proposed, int) {
        // Home proposes 0 and the listener turns it into 1; the control is then asked directly, to
        // show that it moved as well.
        if (proposed == 0) proposed = 1;
    });
    key(host::VK_HOME);
    // The text is three long, so 9 cannot be a real answer: a value left unwritten by the message
    // would fail the check.
    std::uint32_t start = 9, end = 9;
    host::sendMessage(field->getNativeHandle(), host::EM_GETSEL, reinterpret_cast<host::WPARAM>(&start),
                      reinterpret_cast<host::LPARAM>(&end));
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(field->getCaretPosition(), 1);

    log.clear();
    // Losing the focus ends the editing, with no further text, caret or selection event.
    host::setFocus(top);
    display.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"editing ended"}));
    EXPECT_FALSE(field->isEditing());
}

// The pass with false is the counterpart that must leave nothing selected; with true the whole of
// "hello", 0 to 5, is selected.
TEST_F(cNativeTextFieldTest, SelectsTheWholeTextOnFocusWhenAsked) {
    for (const bool selectAll : {false, true}) {
        SCOPED_TRACE(selectAll);
        auto field = std::make_shared<cTextField>();
        field->setText(cString("hello"));
        field->setSelectAllOnFocus(selectAll);
        add(field);
        // By a click (whose own caret placement comes first) and by the program.
        clickInto(*field, 4);
        EXPECT_EQ(field->getSelectionStart(), selectAll ? 0 : -1);
        EXPECT_EQ(field->getSelectionEnd(), selectAll ? 5 : -1);
        host::setFocus(top);
        // Collapses the selection the click left behind, so that the check after requestFocus can
        // only pass through a new selection.
        host::sendMessage(field->getNativeHandle(), host::EM_SETSEL, 1, 1);
        field->requestFocus();
        display.runUntilIdle();
        EXPECT_EQ(field->getSelectionEnd(), selectAll ? 5 : -1);
        // Takes the field away so that the next pass starts with a root that holds only its own
        // field.
        root->removeComponent(field);
        display.runUntilIdle();
    }
}

TEST_F(cNativeTextFieldTest, StylesFollowPasswordAndAlignment) {
    auto field = std::make_shared<cTextField>();
    field->setText(cString("secret"));
    add(field);
    const host::HWND window = field->getNativeHandle();
    // Reads the style afresh at each call, but from the handle captured here; it serves only as
    // long as this control exists.
    const auto style = [window] { return static_cast<host::DWORD>(host::getWindowLongPtr(window, host::GWL_STYLE)); };
    // These bits must survive each change of alignment and password.
    constexpr host::DWORD always = host::WS_CHILD | host::WS_CLIPSIBLINGS | host::WS_TABSTOP | host::ES_AUTOHSCROLL;
    EXPECT_EQ(style() & always, always);
    EXPECT_NE(static_cast<host::DWORD>(host::getWindowLongPtr(window, host::GWL_EXSTYLE)) & host::WS_EX_CLIENTEDGE,
              0u);
    EXPECT_EQ(controlText(*field), "secret");

    struct sCase {
        int alignment;
        bool password;
        host::DWORD styles;
    };
    // Alignment 2 centres, 4 goes right, and 1 and 8 both go left. The rows run on one field, so
    // they also cover the password bit being set, kept, cleared and left clear while the alignment
    // changes.
    for (const sCase& row : {sCase{2, false, host::ES_CENTER}, sCase{4, true, host::ES_RIGHT | host::ES_PASSWORD},
                             sCase{1, true, host::ES_LEFT | host::ES_PASSWORD}, sCase{8, false, host::ES_LEFT},
                             sCase{4, false, host::ES_RIGHT}}) {
        SCOPED_TRACE(row.alignment);
        field->setAlignment(row.alignment);
        field->setPassword(row.password);
        // ES_LEFT is zero and cannot be tested as a bit; masking with the other styles shows left
        // alignment as the absence of centre and right.
        EXPECT_EQ(style() & (host::ES_CENTER | host::ES_RIGHT | host::ES_PASSWORD), row.styles);
        EXPECT_EQ(style() & always, always);
    }
    // A new control takes the field's styles at its making.
    field->setPassword(true);
    // Giving up being displayable ends the control and regaining it makes another, which is why
    // the handle is fetched again below instead of using the earlier one.
    field->setDisplayable(false);
    field->setDisplayable(true);
    // The last row of the table left the alignment at 4, hence the right-aligned style next to the
    // password bit.
    EXPECT_EQ(static_cast<host::DWORD>(host::getWindowLongPtr(field->getNativeHandle(), host::GWL_STYLE)) &
                  (host::ES_CENTER | host::ES_RIGHT | host::ES_PASSWORD),
              host::ES_RIGHT | host::ES_PASSWORD);
    EXPECT_EQ(controlText(*field), "secret");
}

TEST_F(cNativeTextFieldTest, ClipboardOperationsWorkOnTheSelection) {
    // Empties the clipboard, so that the first canPaste check below is made with nothing to paste.
    // It must be closed again before another open can succeed.
    ASSERT_TRUE(host::openClipboard(nullptr));
    host::emptyClipboard();
    host::closeClipboard();
    auto field = std::make_shared<cTextField>();
    field->setText(cString("hello"));
    add(field);
    auto clipboard = field->getClipboard();
    // The clipboard a field hands out is its peer under another interface, not a separate object.
    ASSERT_EQ(clipboard.get(), dynamic_cast<cClipboard*>(&peerOf(*field)));
    clickInto(*field);
    // A click only places a caret, and without a selection there is nothing to copy.
    EXPECT_FALSE(clipboard->canCopy());
    // Pasting stays offered whatever the clipboard holds (here nothing).
    EXPECT_TRUE(clipboard->canPaste());
    EXPECT_TRUE(clipboard->canSelectAll());

    clipboard->selectAll();
    EXPECT_TRUE(clipboard->canCut() && clipboard->canCopy() && clipboard->canDelete());
    clipboard->copy();
    EXPECT_TRUE(clipboard->canPaste());
    // Drops the selection and puts the caret after "hello", so that the paste appends instead of
    // replacing.
    key(host::VK_END);
    // Pasting takes the text up to the first line break.
    ASSERT_TRUE(setClipboardText(cString(" you\r\nthere")));
    clipboard->paste();
    EXPECT_EQ(field->getText(), u"hello you");
    // Three steps back from the end of "hello you" select 6 to 9, the word "you".
    key(host::VK_LEFT, true);
    key(host::VK_LEFT, true);
    key(host::VK_LEFT, true);
    clipboard->cut();
    EXPECT_EQ(field->getText(), u"hello ");
    cString cutText;
    ASSERT_TRUE(getClipboardText(cutText));
    EXPECT_EQ(cutText, u"you");
    // Selects the space that the cut left at the end; deleting it brings back "hello".
    key(host::VK_LEFT, true);
    clipboard->deleteSelection();
    EXPECT_EQ(field->getText(), u"hello");

    // Nothing leaves a password field.
    field->setPassword(true);
    // Even with everything selected, copy and cut are refused because they would hand the text
    // out; deleting reveals nothing and stays allowed.
    clipboard->selectAll();
    EXPECT_FALSE(clipboard->canCopy());
    EXPECT_FALSE(clipboard->canCut());
    EXPECT_TRUE(clipboard->canDelete());
}

// Checks single pixels of a snapshot of the top window, so the coordinates below count from that
// window's corner and not from the field's.
TEST_F(cNativeTextFieldTest, TheRoundedFrameIsPaintedAroundTheControl) {
    auto field = std::make_shared<cTextField>();
    field->setText(cString("Text"));
    add(field);
    const auto snapshot = host::takeSnapshot(top);
    ASSERT_TRUE(snapshot);
    saveSnapshot(top, "textField");
    // The field's window is (2, 20)-(62, 41); its client area starts 2 in.
    const host::COLORREF background = pixelAt(*snapshot, 1, 1);
    // The middle of the top edge, (2 + 62) / 2 = 32, is well away from the rounded corners.
    const host::COLORREF outline = pixelAt(*snapshot, 32, 20);
    EXPECT_NE(outline, background);
    EXPECT_EQ(pixelAt(*snapshot, 32, 21), appsUseLightTheme() ? host::rgb(40, 46, 52) : host::rgb(255, 255, 255))
        << "fill under the client edge";
    // The corner is rounded: its outermost pixel keeps the parent's colour.
    EXPECT_EQ(pixelAt(*snapshot, 2, 20), background);
    // One outline all round, in the app mode's frame colour.
    const bool dark = appsUseLightTheme();
    EXPECT_EQ(outline, dark ? host::rgb(43, 49, 54) : host::rgb(224, 230, 234));
    // The first row is 20 and the field is 21 high, so the last row is 20 + 21 - 1 = 40.
    EXPECT_EQ(pixelAt(*snapshot, 32, 40), outline) << "the bottom edge, the field 21 high";
}

TEST_F(cNativeTextFieldTest, TheControlsFontFollowsTheFieldsFontAndTheDpi) {
    auto field = std::make_shared<cTextField>();
    add(field);
    const host::HWND window = field->getNativeHandle();
    const auto controlFont = [window] {
        // An edit control answers null here while it draws in the system font, so a handle shows
        // that a font was set.
        return reinterpret_cast<host::HFONT>(host::sendMessage(window, host::WM_GETFONT, 0, 0));
    };
    // Without a font of its own: the message font, not the DC's default.
    EXPECT_NE(controlFont(), nullptr);

    auto font = std::make_shared<zemGraphics::cFont>(cString(), -14, true, false);
    field->setFont(font);
    EXPECT_EQ(controlFont(), font->nativeFont()->fontHandle(1.0f));

    // Replaces the monitor by one at 144 DPI; 144 / 96 gives the factor 1.5 used for the expected
    // font handle.
    ASSERT_TRUE(host::setMonitors({host::sMonitorSetup{host::RECT{0, 0, 1920, 1080}, host::RECT{}, 144}}));
    display.runUntilIdle();
    setDpiChangeInProgress(true);
    // The bounds stay the same; it is the flag raised around the call that makes it count as a DPI
    // change, on which the control's font must be replaced.
    root->setBounds(root->getBounds());
    setDpiChangeInProgress(false);
    EXPECT_EQ(controlFont(), font->nativeFont()->fontHandle(1.5f));

    // Clearing the font must give the control the default font again, neither none at all nor the
    // last one it was given.
    field->setFont(nullptr);
    EXPECT_NE(controlFont(), nullptr);
    EXPECT_NE(controlFont(), font->nativeFont()->fontHandle(1.5f));
}

}  // namespace

namespace {

using namespace zemUI;

// Uses the same shared fixture under a second name, for the tests about sizes, placeholders, caret
// limits and colours.
class cNativeTextFieldStateTest : public zemUITest::cTextFieldPeerTest {};

// The control fixes the field's height at 21 units; with completions it
// cannot be narrower than 40.
TEST_F(cNativeTextFieldStateTest, HeightIsFixedAndCompletionsNeedWidth) {
    for (const bool completes : {false, true}) {
        SCOPED_TRACE(completes ? "with completions" : "plain");
        auto field = std::make_shared<cTextField>();
        // The provider never offers anything: having one set is enough to raise the minimum width.
        if (completes) field->setCompletionProvider([](const cString&) { return std::vector<cString>{}; });
        add(field);
        const auto& peer = peerOf(*field);
        EXPECT_EQ(peer.getNativeMaximumSize().height, 21);
        EXPECT_EQ(peer.getNativeMinimumSize().height, 21);
        // The largest int stands for a width without an upper limit; only the height is bounded on
        // both sides.
        EXPECT_EQ(peer.getNativeMaximumSize().width, std::numeric_limits<int>::max());
        EXPECT_EQ(peer.getNativeMinimumSize().width, completes ? 40 : 0);
        root->removeComponent(field);
        display.runUntilIdle();
    }
}

// A password field shows its placeholder as text; what the user types is
// hidden again.
TEST_F(cNativeTextFieldStateTest, PasswordPlaceholderReadsAsText) {
    auto field = std::make_shared<cTextField>();
    field->setPlaceholder(cString("Password"));
    field->setPassword(true);
    add(field);
    // Asks for the handle at each call, so the answer stays right even if the field gets a new
    // control in between.
    const auto hidden = [&] {
        return (host::getWindowLongPtr(field->getNativeHandle(), host::GWL_STYLE) & host::ES_PASSWORD) != 0;
    };
    EXPECT_EQ(controlText(*field), "Password");
    EXPECT_FALSE(hidden());
    // The focus removes the placeholder, so the password style must be back before the first
    // letter is typed.
    clickInto(*field);
    EXPECT_TRUE(hidden());
    type(u"pw");
    // The field now holds text, so losing the focus brings back neither the placeholder nor its
    // readable style.
    host::setFocus(top);
    display.runUntilIdle();
    EXPECT_TRUE(hidden()) << "typed text stays hidden";
    EXPECT_EQ(controlText(*field), "pw");
}

TEST_F(cNativeTextFieldStateTest, CaretStaysWithinTheText) {
    auto field = std::make_shared<cTextField>();
    field->setText(cString("hello"));
    add(field);
    struct sCase {
        int asked, stored;
    };
    // Positions are clamped to 0 through the length: in "hello" -5 becomes 0 and 9 becomes 5,
    // while 5 itself, behind the last letter, is allowed.
    const sCase cases[] = {{-5, 0}, {3, 3}, {5, 5}, {9, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        field->setCaretPosition(c.asked);
        EXPECT_EQ(field->getCaretPosition(), c.stored);
    }
}

// Every field answers its control's colour request with the app mode's text
// and background colours (the placeholder's grey while it shows) and one
// brush that all fields share.
TEST_F(cNativeTextFieldStateTest, ColourRequestsShareOneBrush) {
    auto typed = std::make_shared<cTextField>();
    typed->setText(cString("ulna"));
    auto empty = std::make_shared<cTextField>();
    empty->setPlaceholder(cString("Name"));
    add(typed);
    add(empty);
    const bool dark = appsUseLightTheme();
    const host::COLORREF text = dark ? host::rgb(255, 255, 255) : host::rgb(0, 0, 0);
    const host::COLORREF grey = dark ? host::rgb(206, 207, 209) : host::getSysColor(host::COLOR_GRAYTEXT);
    const host::COLORREF background = dark ? host::rgb(40, 46, 52) : host::rgb(255, 255, 255);
    host::LRESULT brush = 0;
    for (const auto& field : {typed, empty}) {
        // An edit control asks with the first message when it is enabled and with the second when
        // it is disabled or read-only.
        for (const host::UINT request : {host::WM_CTLCOLOREDIT, host::WM_CTLCOLORSTATIC}) {
            const host::HWND control = field->getNativeHandle();
            const host::HDC dc = host::getDC(control);
            // A control sends this request to its parent, with the device context in wParam and
            // itself in lParam, so the test does the same.
            const host::LRESULT answer = host::sendMessage(host::getParent(control), request,
                                                           reinterpret_cast<host::WPARAM>(dc),
                                                           reinterpret_cast<host::LPARAM>(control));
            EXPECT_NE(answer, 0);
            // The first answer becomes the reference for the remaining three of the four requests.
            if (brush == 0) brush = answer;
            EXPECT_EQ(answer, brush);
            // The colours are not part of the answer; the handler sets them on the device context
            // it was given.
            EXPECT_EQ(host::getTextColor(dc), field == typed ? text : grey);
            EXPECT_EQ(host::getBkColor(dc), background);
            host::releaseDC(control, dc);
        }
    }
}

// The placeholder is the control's own text while the field is empty and
// unfocused; nothing of it ever reaches the field.
TEST_F(cNativeTextFieldStateTest, PlaceholderShowsInTheControlWhileEmptyAndUnfocused) {
    auto field = std::make_shared<cTextField>();
    field->setPlaceholder(cString("Name"));
    std::vector<std::string> texts;
    field->textChanged.addListener(1, [&texts](const cString& text) { texts.push_back(text.toStdString()); });
    add(field);
    EXPECT_EQ(controlText(*field), "Name");
    // The placeholder is not content, so there is nothing to clear.
    EXPECT_FALSE(peerOf(*field).isClearIconVisible());

    // A change notice while it shows (the control's own, or a stray one)
    // reads the placeholder, which stays out of the field.
    host::sendMessage(host::getParent(field->getNativeHandle()), host::WM_COMMAND,
                      host::makeWParam(0, host::EN_CHANGE), reinterpret_cast<host::LPARAM>(field->getNativeHandle()));
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(field->getText(), u"");

    clickInto(*field);
    EXPECT_EQ(controlText(*field), "");
    // Two letters and two backspaces are four edits, each reported on its own, and the field ends
    // up empty while it still has the focus.
    type(u"ab\b\b");
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "ab", "a", ""}));
    EXPECT_EQ(controlText(*field), "");
    host::setFocus(top);
    display.runUntilIdle();
    EXPECT_EQ(controlText(*field), "Name");
    EXPECT_EQ(field->getText(), u"");

    // Text from the program shows at once; emptied, the placeholder returns.
    EXPECT_TRUE(field->setText(cString("radius")));
    EXPECT_EQ(controlText(*field), "radius");
    EXPECT_TRUE(peerOf(*field).isClearIconVisible());
    EXPECT_TRUE(field->setText(cString("")));
    EXPECT_EQ(controlText(*field), "Name");
    // A new placeholder replaces the one on show at once, without a change of focus.
    field->setPlaceholder(cString("Bone"));
    EXPECT_EQ(controlText(*field), "Bone");
}

}  // namespace
