/*
 * Drives the multi-line text box with key events, touches and drags, then checks its text, caret,
 * selection, undo entries, scroll offset and recorded drawing calls. Input goes straight to the
 * box's handlers, while the wrapping canvas reaches the box only through drawBox(); tests about
 * visual lines therefore draw before they send keys or points. Positions count UTF-16 units, and a
 * line break is held as CR and LF, two units that the caret crosses in one step. Two derived
 * fixtures handle state that outlives a test, the input devices setting and the clipboard, and
 * restore or clear it afterwards.
 */
#include "ui/overlay/text/cOverlayControlTextBox.h"

#include "ui/overlay/text/tests/TextBoxTestSupport.h"

#include "ui/menus/ClipboardText.h"

#include "ui/testing/FakeOnScreenKeyboard.h"

#include "host/system/devices.h"
#include "host/window/clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using zemCore::cString;
using zemUI::ShiftModifier;
using namespace std::chrono_literals;

// The same values as the kText keys of TextFieldTestSupport.h, which is not included here.
constexpr zemUI::KeyType kBoxDelete = 18;
constexpr zemUI::KeyType kBoxEnd = 22;
constexpr zemUI::KeyType kBoxHome = 32;
constexpr zemUI::KeyType kBoxLeft = 38;
constexpr zemUI::KeyType kBoxRight = 57;

using cOverlayTextBoxTest = zemUITest::cOverlayTextBoxTest;

// A left mouse event whose location is relative to the box's own corner, not to the layer: (0, 5)
// is in the first line although the box stands at (10, 20).
zemUI::TouchEventArg boxTouch(zemUI::TouchAction action, int x, int y) {
    zemUI::TouchEventArg event;
    event.action = action;
    event.location = {x, y};
    event.source = zemUI::EventSource::Mouse;
    event.button = zemUI::MouseButton::Left;
    return event;
}

// A drag with the left button held. The location decides where the selection ends; the translation
// is merely not zero, so that the event counts as a movement.
zemUI::ManipulationEventArg boxDrag(int x, int y) {
    zemUI::ManipulationEventArg event;
    event.location = {x, y};
    event.button = zemUI::MouseButton::Left;
    event.deltaTranslation = {1.0f, 1.0f};
    return event;
}

TEST_F(cOverlayTextBoxTest, ALineBreakIsOneUnitForTheCaretAndForDeleting) {
    // The typed CR is stored as CR LF, so the text is a, b, CR, LF, c and the caret ends at 5.
    // Positions 2 and 4 enclose the break, and Backspace at 4 must take both units to leave "abc"
    // with the caret at 2.
    type(u"ab\r");
    type(u"c");
    EXPECT_EQ(box->getText(), cString(u"ab\r\nc"));
    EXPECT_EQ(box->getCaretPosition(), 5);
    press(kBoxLeft);
    EXPECT_EQ(box->getCaretPosition(), 4);
    press(kBoxLeft);
    EXPECT_EQ(box->getCaretPosition(), 2) << "over the line break";
    press(kBoxRight);
    EXPECT_EQ(box->getCaretPosition(), 4);
    type(u"\b");
    EXPECT_EQ(box->getText(), cString(u"abc"));
    EXPECT_EQ(box->getCaretPosition(), 2);

    box->setText(cString(u"ab\r\ncd"));
    box->setCaretPosition(2);
    press(kBoxDelete);
    EXPECT_EQ(box->getText(), cString(u"abcd"));
    EXPECT_EQ(box->getCaretPosition(), 2);

    box->setText(cString(u"ab\r\ncd"));
    box->setCaretPosition(3);
    EXPECT_EQ(box->getCaretPosition(), 2) << "never between CR and LF";
}

TEST_F(cOverlayTextBoxTest, SetTextRecordsNothingAndEditsReachTheNewTextBeforeDrawing) {
    type(u"x");
    box->setCaretPosition(1);
    box->setText(cString(u"abc"));
    EXPECT_EQ(box->getCaretPosition(), 0);
    // The two entries are the empty text the history starts with and "x"; setText added none. The
    // next typed unit then records the whole new text, "zabc", not an edit of the old one.
    EXPECT_EQ(box->getUndoHistory().size(), 2u);
    type(u"z");
    EXPECT_EQ(box->getText(), cString(u"zabc"));
    EXPECT_EQ(box->getUndoHistory().back().text, "zabc");
}

TEST_F(cOverlayTextBoxTest, UpToAShorterLineAndDownAgainKeepTheColumn) {
    box->setText(cString(u"abc\r\nhello"));
    drawBox();
    // The second line starts at 5, so 9 is its column 4. The first line has three letters, so Up
    // can only reach 3, yet the column of 4 is remembered and Down returns to 5 + 4 = 9.
    box->setCaretPosition(9);
    drawBox();
    press(zemUI::kUpKey);
    EXPECT_EQ(box->getCaretPosition(), 3) << "the end of the shorter line, before its CR";
    drawBox();
    press(zemUI::kDownKey);
    EXPECT_EQ(box->getCaretPosition(), 9);
    press(zemUI::kDownKey);
    EXPECT_EQ(box->getCaretPosition(), 10) << "below the last line: the end";
    press(zemUI::kUpKey);
    press(zemUI::kUpKey);
    EXPECT_EQ(box->getCaretPosition(), 0) << "above the first line: the start";
}

TEST_F(cOverlayTextBoxTest, EndStopsBeforeALineBreakAndTypingThereKeepsIt) {
    box->setText(cString(u"abc\r\ndef"));
    drawBox();
    box->setCaretPosition(1);
    press(kBoxEnd);
    // Position 5, after the break, already belongs to the second line: an "x" typed there would
    // give "abc", then "xdef".
    EXPECT_EQ(box->getCaretPosition(), 3);
    type(u"x");
    EXPECT_EQ(box->getText(), cString(u"abcx\r\ndef"));
    EXPECT_EQ(box->getCaretPosition(), 4);
}

TEST_F(cOverlayTextBoxTest, HomeAndEndFollowTheVisualLinesOfAWrappedText) {
    // Ten units to a line: the long word breaks at its tenth unit, "qrstu"
    // wraps whole.
    box->setText(cString(u"abcdefghijklmnop qrstu"));
    drawBox();
    EXPECT_EQ(box->getLineStarts(), (std::vector<std::int32_t>{0, 10, 17}));
    struct sEdgeCase {
        int caret;
        zemUI::KeyType key;
        int expected;
    };
    // A position where a line wraps belongs to the line that starts there. End on the first line
    // therefore stops at 9, since 10 is the start of the second, and End on the second stops at
    // 16, before the space. The last line has no successor, so End reaches the text's length, 22.
    const sEdgeCase cases[] = {
        {3, kBoxHome, 0},   {3, kBoxEnd, 9},   {12, kBoxHome, 10},
        {12, kBoxEnd, 16},  {19, kBoxHome, 17}, {19, kBoxEnd, 22},
    };
    for (const sEdgeCase& c : cases) {
        SCOPED_TRACE(c.caret);
        box->setCaretPosition(c.caret);
        press(c.key);
        EXPECT_EQ(box->getCaretPosition(), c.expected);
    }
}

TEST_F(cOverlayTextBoxTest, ShiftExtendsFromAnAnchorMadeAtTheFirstExtension) {
    box->setText(cString(u"abcdef\r\nghi"));
    drawBox();
    box->setCaretPosition(1);
    for (int i = 0; i < 3; ++i) press(kBoxRight, ShiftModifier);
    EXPECT_EQ(box->getSelectionAnchor(), 1);
    EXPECT_EQ(box->getSelectionEnd(), 4);
    // Right without Shift drops the selection, so the next extension has to make a new anchor at 2
    // instead of going on from 1.
    press(kBoxRight);
    EXPECT_FALSE(box->hasSelection());

    box->setCaretPosition(2);
    // The second line starts at 8, so Down from column 2 reaches 10, and End then takes the last
    // letter as well, to 11. Typing replaces those nine units with one, which leaves "abZ".
    press(zemUI::kDownKey, ShiftModifier);
    press(kBoxEnd, ShiftModifier);
    EXPECT_EQ(box->getSelectionAnchor(), 2);
    EXPECT_EQ(box->getSelectionEnd(), 11);
    type(u"Z");
    EXPECT_EQ(box->getText(), cString(u"abZ"));
    EXPECT_EQ(box->getCaretPosition(), 3);
}

TEST_F(cOverlayTextBoxTest, ContactAndDragSelectAndBelowTheLastLineMeansTheEnd) {
    box->setText(cString(u"abc\r\ndef"));
    drawBox();
    struct sPointCase {
        int x;
        int y;
        int caret;
    };
    // The point (12, 25) is on the second line, where "e" covers 10 to 20. With 2 added, x is 14,
    // short of the middle at 15, so the caret goes before "e", at 6. Two lines of 20 end at 40, so
    // y = 59 is below the text and gives its length, 8.
    const sPointCase cases[] = {
        {0, 5, 0},  {3, 5, 1},    // x + 2 past the middle of "a"
        {50, 5, 3},               // past the line's end: before its CR
        {12, 25, 6}, {0, 59, 8},  // below the last box
    };
    for (const sPointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        box->handleTouch(boxTouch(zemUI::TouchAction::Contact, c.x, c.y));
        EXPECT_EQ(box->getCaretPosition(), c.caret);
        // A contact puts the anchor at the caret too, which gives a following drag its fixed end.
        EXPECT_EQ(box->getSelectionAnchor(), c.caret);
    }
    box->handleTouch(boxTouch(zemUI::TouchAction::Contact, 0, 5));
    box->handleManipulation(boxDrag(20, 55));
    EXPECT_EQ(box->getSelectionAnchor(), 0);
    EXPECT_EQ(box->getSelectionEnd(), 8);
    zemUI::ManipulationEventArg wheel = boxDrag(0, 5);
    // Without a button the same event must not move the selection; taken as a drag to (0, 5) it
    // would bring the end back to 0.
    wheel.button = zemUI::MouseButton::None;
    box->handleManipulation(wheel);
    EXPECT_EQ(box->getSelectionEnd(), 8) << "the wheel's form";
}

TEST_F(cOverlayTextBoxTest, UndoAndRedoRestoreTheTextWithItsCaret) {
    type(u"ab");
    // Each typed unit is an entry of its own, so one undo takes back the "b" and leaves the "a".
    type(u"\x1A");  // Control+Z
    EXPECT_EQ(box->getText(), cString(u"a"));
    EXPECT_EQ(box->getCaretPosition(), 1);
    type(u"\x19");  // Control+Y
    EXPECT_EQ(box->getText(), cString(u"ab"));
    EXPECT_EQ(box->getCaretPosition(), 2);
    type(u"\x1A");
    // A call of its own, because in one literal the "c" would be read as a further hex digit of
    // \x1A.
    type(u"c");
    EXPECT_EQ(box->getText(), cString(u"ac"));
    type(u"\x19");
    EXPECT_EQ(box->getText(), cString(u"ac")) << "typing after an undo drops the redo entry";
    ASSERT_EQ(box->getUndoHistory().size(), 3u);
    EXPECT_EQ(box->getUndoHistory()[2].text, "ac");
    EXPECT_EQ(box->getUndoHistory()[2].caret, 2);
    // The entries are the empty text, "a" and "ac", so only two of these four undos have a step to
    // take. The others must leave the index at 0.
    for (int i = 0; i < 4; ++i) type(u"\x1A");
    EXPECT_TRUE(box->getText().isEmpty());
    EXPECT_EQ(box->getUndoIndex(), 0);
}

TEST_F(cOverlayTextBoxTest, SelectAllOnAnEmptyBoxSelectsNothing) {
    box->setFocused(true);
    type(u"\x01");  // Control+A
    EXPECT_FALSE(box->hasSelection());
    EXPECT_FALSE(box->canCopy());
    EXPECT_TRUE(box->canPaste());
    EXPECT_FALSE(box->canSelectAll());
    type(u"ab");
    type(u"\x01");
    EXPECT_TRUE(box->canCopy());
    EXPECT_EQ(box->getSelectionEnd(), 2);
}

TEST_F(cOverlayTextBoxTest, TheCaretsLineScrollsIntoViewAndBackToTheTop) {
    box->setText(cString(u"1\r\n2\r\n3\r\n4\r\n5"));
    drawBox();
    box->setCaretPosition(13);
    drawBox();
    // Lines are 20 high and 59 of the 60 show.
    EXPECT_FLOAT_EQ(box->getScrollOffset(), -41.0f);
    // The fifth line ends at 100, and 100 - 59 = 41. Going up, the fourth line starts at 60 and is
    // already in view, so the offset stays. The third starts at 40, one unit above the view, and
    // pulls the offset to -40; the two lines above it then bring -20 and 0.
    const float offsets[] = {-41.0f, -40.0f, -20.0f, 0.0f};
    for (float offset : offsets) {
        press(zemUI::kUpKey);
        drawBox();
        EXPECT_FLOAT_EQ(box->getScrollOffset(), offset);
    }
    EXPECT_EQ(box->getCaretPosition(), 1) << "the column kept: before the first CR";
}

TEST_F(cOverlayTextBoxTest, AListenersRewriteIsWhatTheBoxHoldsShowsAndRemembers) {
    // The listener changes the proposed text through its reference. The text held, the text shown
    // and the undo entry must all take the result, and the drawing at the end must not bring the
    // typed letters back.
    box->textWillChangeEvent.addListener(1, [](cString& proposed, const cString&) { proposed = proposed.toUpper(); });
    type(u"ab");
    EXPECT_EQ(box->getText(), cString(u"AB"));
    EXPECT_EQ(box->getDisplayedText(), cString(u"AB"));
    EXPECT_EQ(box->getUndoHistory().back().text, "AB");
    drawBox();
    EXPECT_EQ(box->getText(), cString(u"AB"));
}

TEST_F(cOverlayTextBoxTest, ANewWidthWrapsTheTextAgainWithTheSelection) {
    box->setText(cString(u"aaaa bbbb cccc"));
    box->setFocused(true);
    drawBox();
    EXPECT_EQ(box->getLineStarts(), (std::vector<std::int32_t>{0, 10}));
    box->setCaretPosition(2);
    // Ten steps select from 2 to 12. At the new width of 50, "aaaa " and "bbbb " each fill a line
    // exactly, so the selection covers parts of three lines. On the first, the rectangle runs from
    // 20 to the left edge of the space, 40, plus 4, hence the width of 24.
    for (int i = 0; i < 10; ++i) press(kBoxRight, ShiftModifier);
    box->setBounds({10, 20, 50, 80});
    const std::vector<std::string> calls = drawBox();
    EXPECT_EQ(box->getLineStarts(), (std::vector<std::int32_t>{0, 5, 10}));
    // The union of one rectangle per selected line: from "a" at 2 to the
    // line's last unit + 4, the whole middle line, up to "c" at 12.
    const std::vector<std::string> expected = {
        "addRectangleGeometry 20 0 24 20 0",
        "addRectangleGeometry 0 20 44 20 0",
        "addRectangleGeometry 0 40 20 20 0",
    };
    for (const std::string& call : expected)
        EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
}

TEST_F(cOverlayTextBoxTest, EveryKeyIsConsumedAndEscapeAndTabReachTheirHandlers) {
    std::vector<std::string> calls;
    box->setEscapeHandler([&calls] { calls.emplace_back("escape"); });
    box->setTabHandler([&calls](bool shift) { calls.emplace_back(shift ? "shift+tab" : "tab"); });
    // Besides Escape and Tab, the list has a control character without text, a pressed key that
    // the box has no use for and a key release. They must be consumed like the rest and must call
    // neither handler.
    const zemUI::cKeyEvent events[] = {
        zemUI::cKeyEvent(zemUI::KeyEventKind::Typed, 27, zemUI::keyTypeFromCode(27), 0, false, nullptr),
        zemUI::cKeyEvent(zemUI::KeyEventKind::Typed, 9, zemUI::keyTypeFromCode(9), 0, false, nullptr),
        zemUI::cKeyEvent(zemUI::KeyEventKind::Typed, 9, zemUI::keyTypeFromCode(9), ShiftModifier, false, nullptr),
        zemUI::cKeyEvent(zemUI::KeyEventKind::Typed, 2, zemUI::keyTypeFromCode(2), 0, false, nullptr),
        zemUI::cKeyEvent(zemUI::KeyEventKind::Pressed, 0, 47, 0, false, nullptr),
        zemUI::cKeyEvent(zemUI::KeyEventKind::Released, 0, kBoxLeft, 0, false, nullptr),
    };
    for (const zemUI::cKeyEvent& event : events) EXPECT_EQ(box->handleKeyEvent(event), zemUI::KeyConsumed);
    EXPECT_EQ(calls, (std::vector<std::string>{"escape", "tab", "shift+tab"}));
    EXPECT_TRUE(box->getText().isEmpty()) << "control characters are not typed";
}

TEST_F(cOverlayTextBoxTest, TheDrawingShowsTheBorderOfItsStateAndTheCaretLine) {
    // Each entry gets a colour of its own, so a recorded setColor tells which one was used: 10 for
    // the plain border, 11 with focus, 12 when disabled and 48 for the caret. The metric of 5
    // returns as the last number of the rounded rectangle.
    theme.setColor(10, {0, 0, 1, 1});
    theme.setColor(11, {0, 1, 0, 1});
    theme.setColor(12, {1, 0, 0, 1});
    theme.setColor(48, {1, 1, 0, 1});
    theme.setMetric(18, 5);
    type(u"ab\r");
    const auto has = [](const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    std::vector<std::string> calls = drawBox();
    EXPECT_TRUE(has(calls, "setColor 0 0 1 1"));
    EXPECT_TRUE(has(calls, "drawRoundedRectangleF 0 0 100 60 0 5"));
    box->setFocused(true);
    calls = drawBox();
    EXPECT_TRUE(has(calls, "setColor 0 1 0 1"));
    // After the final line break the caret starts the new line.
    EXPECT_TRUE(has(calls, "setColor 1 1 0 1"));
    // The text is "ab" with CR LF, four units and so four character boxes. The caret at 4 has no
    // box to stand at, and its point must be worked out as the start of the next line, 20 down.
    EXPECT_EQ(box->caretPoint().x, 0.0f);
    EXPECT_EQ(box->caretPoint().y, 20.0f);
    box->setEnabled(false);
    calls = drawBox();
    EXPECT_TRUE(has(calls, "setColor 1 0 0 1"));
}

// Without a keyboard attached, so that the touch keyboard is offered.
class cOverlayTextBoxFocusTest : public cOverlayTextBoxTest {
protected:
    void SetUp() override {
        cOverlayTextBoxTest::SetUp();
        // The setting lies outside the fixture and would reach later tests, so the former path is
        // kept for TearDown to put back.
        mPreviousDevices = host::setInputDevicesFile("/dev/null");
        (void)onScreenKeyboard.keyboard->takeRecord();
    }
    void TearDown() override {
        host::setInputDevicesFile(mPreviousDevices);
        cOverlayTextBoxTest::TearDown();
    }

    // As a member it exists before SetUp runs and until after TearDown, so it covers the whole
    // life of the controls. SetUp empties its record so that a test sees only its own calls.
    zemUITest::cFakeOnScreenKeyboardScope onScreenKeyboard;

private:
    std::string mPreviousDevices;
};

TEST_F(cOverlayTextBoxFocusTest, TheCaretBlinksEvery750MsWhileFocusedAndShowsAtOnceWhenMoved) {
    box->setText(cString("ab"));
    box->setCaretPosition(2);
    box->setFocused(true);
    struct sBoxBlinkStep {
        std::chrono::milliseconds wait;
        bool moveLeft;
        bool visible;
    };
    // The waits add up: the caret shows at 0 and 749 ms and is hidden at 750. The move at that
    // same moment shows it without any wait, and it is hidden again 750 ms later.
    const sBoxBlinkStep steps[] = {
        {0ms, false, true}, {749ms, false, true}, {1ms, false, false}, {0ms, true, true}, {750ms, false, false},
    };
    for (const sBoxBlinkStep& step : steps) {
        advance(step.wait);
        if (step.moveLeft) press(kBoxLeft);
        EXPECT_EQ(box->isCaretVisible(), step.visible) << elapsed();
    }
    box->setFocused(false);
    EXPECT_FALSE(box->getCaretTimer()->isRunning());
}

TEST_F(cOverlayTextBoxFocusTest, TheTouchKeyboardShowsWithoutAKeyboardAndStaysForAnotherTextInput) {
    auto other = std::make_shared<zemUI::cOverlayControlTextBox>();
    other->setBounds({10, 100, 100, 60});
    layer->insertControl(other, zemUI::cOverlayControlContainer::kAppend);
    auto plain = std::make_shared<zemUI::cOverlayControlContainer>(zemMath::Rectangle<int>(150, 100, 20, 20));
    layer->insertControl(plain, zemUI::cOverlayControlContainer::kAppend);

    box->handleTouch(boxTouch(zemUI::TouchAction::Contact, 5, 5));
    EXPECT_TRUE(box->hasKeyboardFocus()) << "a contact asks for the focus";
    // The focus goes on to a second text box before anything is delivered. The record must hold
    // one showing and no hiding in between; only the focus on a plain container hides the
    // keyboard.
    other->setFocused(true);
    onScreenKeyboard.deliver();
    auto& keyboard = *onScreenKeyboard.keyboard;
    EXPECT_EQ(keyboard.takeRecord(), (std::vector<std::string>{"toggle shown", "showing"}));
    plain->setFocused(true);
    onScreenKeyboard.deliver();
    EXPECT_EQ(keyboard.takeRecord(), (std::vector<std::string>{"toggle hidden", "hiding"}));
    box->handleTouch(boxTouch(zemUI::TouchAction::Tapped, 5, 5));
    // Read without a deliver(), the record holds the toggle alone.
    EXPECT_EQ(keyboard.takeRecord(), std::vector<std::string>{"toggle shown"}) << "a tap offers it";
}

TEST_F(cOverlayTextBoxTest, TheIBeamShowsOverTheTextAreaEdgesIncluded) {
    theme.setMetric(0, 2);
    theme.setMetric(2, 3);
    struct sCursorCase {
        int x;
        int y;
        int cursor;
    };
    // The area is (3, 2, 94, 56).
    const sCursorCase cases[] = {{3, 2, 8}, {97, 58, 8}, {50, 30, 8}, {2, 30, 1}, {50, 59, 1}};
    for (const sCursorCase& c : cases) {
        zemUI::HitTestEventArg event;
        event.location = {c.x, c.y};
        box->handleHitTest(event);
        EXPECT_EQ(box->mouseCursor, c.cursor) << c.x << "," << c.y;
    }
}

// Clears the clipboard before and after each test, because its content outlasts the fixture and
// would otherwise pass from one test to the next.
class cOverlayTextBoxClipboardTest : public cOverlayTextBoxTest {
protected:
    void SetUp() override {
        cOverlayTextBoxTest::SetUp();
        clearClipboard();
    }
    void TearDown() override {
        clearClipboard();
        cOverlayTextBoxTest::TearDown();
    }
    static void clearClipboard() {
        // A failed assertion returns from this function only, so TearDown still goes on to the
        // base fixture's cleanup.
        ASSERT_TRUE(host::openClipboard(nullptr));
        host::emptyClipboard();
        host::closeClipboard();
    }
};

TEST_F(cOverlayTextBoxClipboardTest, PastedLineEndsBecomeCRLFAndTheCaretEndsAfterThem) {
    struct sPasteCase {
        const char16_t* pasted;
        const char16_t* text;
        int caret;
    };
    // In the third case the CR LF stays one break, while the lone LF and the lone CR each grow to
    // two units. Six pasted units become eight, so the caret ends at 1 + 8 = 9; counting the units
    // as pasted would leave it at 7.
    const sPasteCase cases[] = {
        {u"x\ny", u"<x\r\ny>", 5},
        {u"x\ry", u"<x\r\ny>", 5},
        {u"a\r\n\nb\r", u"<a\r\n\r\nb\r\n>", 9},
    };
    for (const sPasteCase& c : cases) {
        SCOPED_TRACE(cString(c.pasted).toStdString());
        box->setText(cString(u"<>"));
        box->setCaretPosition(1);
        ASSERT_TRUE(zemUI::setClipboardText(cString(c.pasted)));
        type(u"\x16");  // Control+V
        EXPECT_EQ(box->getText(), cString(c.text));
        EXPECT_EQ(box->getCaretPosition(), c.caret);
        EXPECT_EQ(box->getUndoHistory().back().caret, c.caret);
    }
}

TEST_F(cOverlayTextBoxClipboardTest, CopyAndCutTakeTheSelectedUnits) {
    box->setText(cString(u"ab\r\ncd"));
    box->setCaretPosition(1);
    // Three steps go from 1 to 2, over the break to 4 and on to 5, so four units are selected and
    // the copy includes both halves of the break.
    for (int i = 0; i < 3; ++i) press(kBoxRight, ShiftModifier);
    type(u"\x03");  // Control+C
    cString copied;
    ASSERT_TRUE(zemUI::getClipboardText(copied));
    EXPECT_EQ(copied, cString(u"b\r\nc"));
    type(u"\x18");  // Control+X
    EXPECT_EQ(box->getText(), cString(u"ad"));
    EXPECT_EQ(box->getCaretPosition(), 1);
}

TEST_F(cOverlayTextBoxClipboardTest, AClipboardHeldElsewhereChangesNothing) {
    ASSERT_TRUE(zemUI::setClipboardText(cString("before")));
    box->setText(cString("abc"));
    box->selectAll();

    std::promise<void> opened;
    std::promise<void> release;
    // Keeps the clipboard open from another thread while the box tries to use it. The first
    // promise makes the box wait until the attempt to open is over, and is set even if that fails,
    // so the test cannot hang there. The second keeps the clipboard open until all three calls are
    // done.
    std::thread holder([&] {
        const bool held = host::openClipboard(nullptr);
        opened.set_value();
        release.get_future().wait();
        if (held) host::closeClipboard();
    });
    opened.get_future().wait();
    // These checks must not be ASSERTs: leaving the test before join() would destroy a joinable
    // std::thread, which terminates the program.
    EXPECT_FALSE(box->copyToClipboard());
    EXPECT_FALSE(box->pasteFromClipboard());
    box->cut();
    release.set_value();
    holder.join();

    // Cutting must not remove the text unless the copy succeeded, so both text and selection are
    // still there. The clipboard can be read only now, after the holder has closed it.
    EXPECT_EQ(box->getText(), cString("abc"));
    EXPECT_TRUE(box->hasSelection());
    cString text;
    ASSERT_TRUE(zemUI::getClipboardText(text));
    EXPECT_EQ(text, cString("before"));
}

}  // namespace
