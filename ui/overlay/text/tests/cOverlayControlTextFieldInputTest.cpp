/*
 * Checks how the text field answers touches, drags, hovering and the focus, and what it draws, by
 * sending it events and reading back its state or the calls recorded by the canvas. A drawing
 * measures the text, at 10 per character, so tests draw before they send a point that has to
 * become a caret position. The list of input devices is a setting outside the fixture, so set-up
 * replaces it and tear-down restores it. Caret blinking runs on the fixture's clock, moved by
 * advance.
 */
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "ui/overlay/text/tests/TextFieldTestSupport.h"

#include "ui/input/OnScreenKeyboard.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/testing/FakeOnScreenKeyboard.h"
#include "ui/testing/RecordingGraphics2D.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include "host/system/devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemMath::Rectangle;
using zemUI::EventSource;
using zemUI::MouseButton;
using zemUI::TouchAction;
using zemUITest::pressedKey;
using zemUITest::typedKey;
using namespace std::chrono_literals;

using Field = zemUI::cOverlayControlTextField;

// Reads as an empty file, so the device list holds no keyboard.
const std::string kNoKeyboards = "/dev/null";
const std::string kOneKeyboard = std::string(LUMIVOR_HOST_TEST_DATA) + "/inputDevices.txt";

// Keeps source, button and finger count consistent: a mouse event has the left button and no
// finger, a gesture has one finger and no button. The point is in the coordinates of whichever
// control receives the event.
zemUI::TouchEventArg fieldTouch(TouchAction action, int x, int y, EventSource source = EventSource::Gesture) {
    zemUI::TouchEventArg event;
    event.action = action;
    event.location = {x, y};
    event.source = source;
    event.button = source == EventSource::Mouse ? MouseButton::Left : MouseButton::None;
    event.fingerCount = source == EventSource::Mouse ? 0 : 1;
    return event;
}

// The defaults describe a mouse drag with the left button. The selection end comes from the
// location, while dx tells whether there was any movement at all, so tests can vary the two
// separately.
zemUI::ManipulationEventArg fieldDrag(int x, float dx, MouseButton button = MouseButton::Left, int fingers = 0) {
    zemUI::ManipulationEventArg event;
    event.location = {x, 10};
    event.button = button;
    event.fingerCount = static_cast<std::uint8_t>(fingers);
    event.deltaTranslation = {dx, 0.0f};
    return event;
}

// The shared fixture's field drawn on a recording canvas, where every
// character is 10 wide and a line 20 high, with no keyboard attached. With
// all metrics 0 the text rectangle is the field's whole (0, 0, 200, 24).
class cOverlayTextFieldInputTest : public zemUITest::cOverlayTextFieldTest {
protected:
    void SetUp() override {
        cOverlayTextFieldTest::SetUp();
        // The old path is kept because the setting outlives this fixture, and later tests would
        // otherwise run without a keyboard too.
        mPreviousDevices = host::setInputDevicesFile(kNoKeyboards);
        (void)onScreenKeyboard.keyboard->takeRecord();
    }
    void TearDown() override {
        host::setInputDevicesFile(mPreviousDevices);
        cOverlayTextFieldTest::TearDown();
    }

    // The recorded calls of one drawing of the field.
    std::vector<std::string> drawField() {
        // Discards the calls of earlier drawings, so that what is returned belongs to this one
        // alone.
        canvas->take();
        field->draw(renderer);
        return canvas->take();
    }

    std::shared_ptr<zemUITest::cRecordingGraphics2D> canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    // Initialized from canvas, so it has to stay declared after it: members are constructed in the
    // order of their declaration.
    zemUI::cOverlayControlRenderer renderer{canvas};
    zemUITest::cFakeOnScreenKeyboardScope onScreenKeyboard;

private:
    std::string mPreviousDevices;
};

// The point is compared at x + 2 with the caret positions. At 13 that is 15, halfway between 10
// and 20, and the later one, 2, wins. Beyond 20, where the last character starts, the caret goes
// to the end, so 19 gives 3. The prefix "> " moves everything by 20: 22 gives 0 and 23 gives 1.
TEST_F(cOverlayTextFieldInputTest, AContactPutsTheCaretAtTheNearerPositionPastTheLastStartAtTheEnd) {
    struct sPointCase {
        const char16_t* prefix;
        int x;  // the caret positions of "abc" are 10 apart after the prefix
        int caret;
    };
    const sPointCase cases[] = {
        {u"", -5, 0}, {u"", 2, 0},   {u"", 3, 1},  // x + 2 = 5: a tie goes to the later position
        {u"", 13, 2}, {u"", 18, 2},
        {u"", 19, 3},  // in the left half of the last character, yet past its start
        {u"", 150, 3}, {u"> ", 22, 0}, {u"> ", 23, 1}, {u"> ", 39, 3},
    };
    for (const sPointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << cString(c.prefix).toStdString() << c.x);
        field->setPrefix(cString(c.prefix));
        field->setText(cString("abc"));
        field->setCaretPosition(1);
        // Measures this case's prefix and text, so the contact is not judged by the offsets of the
        // case before.
        drawField();
        field->handleTouch(fieldTouch(TouchAction::Contact, c.x, 10));
        EXPECT_EQ(field->getCaretPosition(), c.caret);
        EXPECT_EQ(field->getSelectionAnchor(), c.caret) << "an empty selection a drag can extend";
        EXPECT_EQ(field->getSelectionEnd(), c.caret);
        EXPECT_TRUE(field->hasKeyboardFocus());
    }
}

// The contact that brings the focus selects 0 to 5 and ignores where it landed. The second one
// finds the field focused and places the caret normally: 12 + 2 is nearest to 10, position 1.
TEST_F(cOverlayTextFieldInputTest, SelectAllOnFocusTakesTheFirstTouchOnly) {
    field->setBehaviorFlags(Field::kSelectAllOnFocus);
    field->setText(cString("vagus"));
    drawField();
    field->handleTouch(fieldTouch(TouchAction::Contact, 12, 10));
    EXPECT_TRUE(field->hasKeyboardFocus());
    EXPECT_EQ(field->getSelectionAnchor(), 0);
    EXPECT_EQ(field->getSelectionEnd(), 5);
    field->handleTouch(fieldTouch(TouchAction::Contact, 12, 10));
    EXPECT_EQ(field->getCaretPosition(), 1);
    EXPECT_FALSE(field->hasSelection());
}

TEST_F(cOverlayTextFieldInputTest, ADragAfterAContactExtendsTheSelection) {
    field->setText(cString("abcdef"));
    drawField();
    field->handleTouch(fieldTouch(TouchAction::Contact, 3, 10));
    struct sDragStep {
        zemUI::ManipulationEventArg drag;
        int end;
    };
    // The contact at 3 put the anchor at 1. A drag to 33 compares 35, halfway between 30 and 40,
    // and takes the later position, 4. A drag without movement, or with neither button nor finger,
    // leaves the end at 4 although its location is 53. With a finger, 53 is past the start of the
    // last character and gives 6.
    const sDragStep steps[] = {
        {fieldDrag(33, 30.0f), 4},
        {fieldDrag(53, 0.0f), 4},                      // no movement
        {fieldDrag(53, 5.0f, MouseButton::None), 4},   // the wheel's form
        {fieldDrag(53, 5.0f, MouseButton::None, 1), 6},  // a finger
    };
    for (const sDragStep& step : steps) {
        field->handleManipulation(step.drag);
        EXPECT_EQ(field->getSelectionAnchor(), 1);
        EXPECT_EQ(field->getSelectionEnd(), step.end);
        EXPECT_EQ(field->getCaretPosition(), step.end);
    }
}

// The edges depend on the source: a gesture still hits at x 195 and y 22, the right and bottom
// edges, while the mouse needs to be inside them, up to 194 and 21. The left and top edges count
// for both.
TEST_F(cOverlayTextFieldInputTest, TheClearButtonEmptiesTheFieldUndoablyWithinItsEdges) {
    struct sClearCase {
        EventSource source;
        int x;
        int y;
        bool clears;
    };
    // The button: 20 x 20 at (175, 2), 5 from the right edge.
    const sClearCase cases[] = {
        {EventSource::Gesture, 175, 2, true},   {EventSource::Mouse, 175, 2, true},
        {EventSource::Gesture, 195, 22, true},  {EventSource::Mouse, 195, 10, false},
        {EventSource::Mouse, 180, 22, false},   {EventSource::Mouse, 194, 21, true},
        {EventSource::Gesture, 174, 10, false},
    };
    for (const sClearCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.source) << " " << c.x << "," << c.y);
        auto cleared = std::make_shared<Field>(false);
        cleared->setBounds({10, 20, 200, 24});
        cleared->setClearButtonMode(1);
        cleared->setText(cString("heart"));
        EXPECT_EQ(cleared->clearButtonRect(), Rectangle<int>(175, 2, 20, 20));
        cleared->handleTouch(fieldTouch(TouchAction::Tapped, c.x, c.y, c.source));
        EXPECT_EQ(cleared->getText().isEmpty(), c.clears);
        // The rest applies to a cleared field: the button is gone, and a single undo brings the
        // whole text back, so clearing is one history entry.
        if (!c.clears) continue;
        EXPECT_EQ(cleared->clearButtonRect(), Rectangle<int>(0, 0, 0, 0)) << "an empty field shows no button";
        cleared->undo();
        EXPECT_EQ(cleared->getText(), cString("heart"));
    }
}

// The points are in the layer's coordinates, so the container has to translate them before the
// field can find its button. The contact brings the focus, and the tap that clears the text must
// not take it away.
TEST_F(cOverlayTextFieldInputTest, ATapReachesTheFieldThroughItsContainerAndKeepsTheFocus) {
    field->setClearButtonMode(1);
    field->setText(cString("heart"));
    zemUI::HitTestEventArg hover;
    hover.location = {190, 30};
    layer->handleHitTest(hover);
    EXPECT_TRUE(field->isPointerOverClearButton());
    layer->handleTouch(fieldTouch(TouchAction::Contact, 190, 30));
    layer->handleTouch(fieldTouch(TouchAction::Tapped, 190, 30));
    EXPECT_TRUE(field->hasKeyboardFocus());
    EXPECT_TRUE(field->getText().isEmpty());
}

// With the metrics at 0 the text rectangle ends at 170. Its right and bottom edges belong to it,
// so (170, 24) still has cursor 8 and 171 does not. Between 171 and 174 the pointer is over
// neither text nor button, and at 195 it has left the button. A disabled field has cursor 1 even
// over its text.
TEST_F(cOverlayTextFieldInputTest, TheCursorAndTheClearButtonFollowThePointer) {
    struct sHoverCase {
        int x;
        int y;
        bool enabled;
        int cursor;
        bool overClear;
    };
    // The text rectangle ends 5 + metric 2 before the clear button at 175.
    const sHoverCase cases[] = {
        {0, 0, true, 8, false},   {170, 24, true, 8, false}, {171, 10, true, 1, false}, {100, 10, false, 1, false},
        {175, 2, true, 1, true},  {194, 21, true, 1, true},  {195, 10, true, 1, false},
    };
    field->setClearButtonMode(1);
    field->setText(cString("x"));
    for (const sHoverCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        field->setEnabled(c.enabled);
        zemUI::HitTestEventArg hover;
        hover.location = {c.x, c.y};
        field->handleHitTest(hover);
        EXPECT_EQ(field->getMouseCursor(), c.cursor);
        EXPECT_EQ(field->isPointerOverClearButton(), c.overClear);
    }
}

TEST_F(cOverlayTextFieldInputTest, TheCaretBlinksEvery750MsWhileFocusedAndShowsAtOnceWhenMoved) {
    field->setText(cString("ab"));
    field->setCaretPosition(2);
    field->setFocused(true);
    struct sBlinkStep {
        std::chrono::milliseconds wait;
        bool moveLeft;
        bool visible;
    };
    // The waits add up: the caret is visible at 749 ms and hidden at 750. Moving it left at that
    // moment shows it without waiting, and it then hides at 1500 and shows at 2250.
    const sBlinkStep steps[] = {
        {0ms, false, true}, {749ms, false, true}, {1ms, false, false}, {0ms, true, true},
        {750ms, false, false}, {750ms, false, true},
    };
    for (const sBlinkStep& step : steps) {
        advance(step.wait);
        if (step.moveLeft) field->handleKeyEvent(pressedKey(zemUITest::kTextLeft));
        EXPECT_EQ(field->isCaretVisible(), step.visible) << elapsed();
    }
    field->setFocused(false);
    EXPECT_FALSE(field->getCaretTimer()->isRunning());
}

TEST_F(cOverlayTextFieldInputTest, TheTouchKeyboardShowsWithoutAKeyboardAndStaysForAnotherTextInput) {
    auto other = std::make_shared<Field>(false);
    other->setBounds({10, 60, 200, 24});
    layer->insertControl(other, zemUI::cOverlayControlContainer::kAppend);
    auto plain = std::make_shared<zemUI::cOverlayControlContainer>(Rectangle<int>(10, 100, 20, 20));
    layer->insertControl(plain, zemUI::cOverlayControlContainer::kAppend);

    auto& keyboard = *onScreenKeyboard.keyboard;
    // Both focus changes happen before the single delivery. The record must show one toggle and no
    // hiding in between, since the focus went from one text input to another.
    field->setFocused(true);
    other->setFocused(true);
    onScreenKeyboard.deliver();
    EXPECT_EQ(keyboard.takeRecord(), (std::vector<std::string>{"toggle shown", "showing"}));
    EXPECT_TRUE(zemUI::isOnScreenKeyboardShown());
    // A plain container takes no text, so giving it the focus hides the keyboard.
    plain->setFocused(true);
    onScreenKeyboard.deliver();
    EXPECT_EQ(keyboard.takeRecord(), (std::vector<std::string>{"toggle hidden", "hiding"}));

    host::setInputDevicesFile(kOneKeyboard);
    EXPECT_TRUE(zemUI::hasPhysicalKeyboard());
    field->setFocused(true);
    EXPECT_TRUE(keyboard.takeRecord().empty()) << "a physical keyboard is there";
}

// Shift+Left from 3 selects one character, so there is a selection to lose. Hiding the field
// clears it and also puts the caret back to 0.
TEST_F(cOverlayTextFieldInputTest, StoppingBeingShownDropsTheSelectionAndTheCaret) {
    field->setText(cString("abc"));
    field->setCaretPosition(3);
    field->handleKeyEvent(pressedKey(zemUITest::kTextLeft, zemUI::ShiftModifier));
    ASSERT_TRUE(field->hasSelection());
    field->setVisible(false);
    EXPECT_FALSE(field->hasSelection());
    EXPECT_EQ(field->getCaretPosition(), 0);
}

// Drawing with the recording canvas.

TEST_F(cOverlayTextFieldInputTest, TypingAtTheRightEdgeScrollsByTheOverflowAndOneCharacter) {
    field->setBounds({10, 20, 100, 24});
    struct sScrollStep {
        const char16_t* typed;  // u"\b" deletes
        float offset;
    };
    // The steps build on each other in a field 100 wide. Ten characters put the caret at 100, the
    // edge, so the text moves by 10. The eleventh puts it at 110, which the offset of -10 again
    // draws at 100, hence -20. Deleting starts over from offset 0: ten characters give -10 once
    // more, and six fit with the caret at 60.
    const sScrollStep steps[] = {
        {u"aaaaaaaaa", 0.0f},  // the caret at 90 is inside
        {u"a", -10.0f},        // at 100: 0 over plus one character of 10
        {u"a", -20.0f},
        {u"\b", -10.0f},  // snaps back to 0, where the caret is at the edge again
        {u"\b\b\b\b", 0.0f},
    };
    for (const sScrollStep& step : steps) {
        type(step.typed);
        // The offset is brought up to date by drawing, so each step draws before it is read.
        drawField();
        EXPECT_EQ(field->getScrollOffset(), step.offset) << field->getText().toStdString();
    }
}

// The character after "ab" lies outside the 16-bit range and takes two UTF-16 units, so the text
// has four units. That gives four bullets and five caret offsets, one in front of each unit and
// one at the end.
TEST_F(cOverlayTextFieldInputTest, AMaskedFieldMeasuresAndDrawsOneBulletPerUnit) {
    field->setMasksText(true);
    field->setText(cString(u"ab\U0001F9E0"));
    const std::vector<std::string> calls = drawField();
    EXPECT_EQ(field->getCaretOffsets().size(), 5u);
    const std::string bullets = "\u25CF\u25CF\u25CF\u25CF";
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [&](const std::string& call) { return call.find(bullets) != std::string::npos; }));
    EXPECT_EQ(field->getText(), cString(u"ab\U0001F9E0")) << "the text itself is never the mask";
}

TEST_F(cOverlayTextFieldInputTest, APrefixShowsForAnEmptyTextWithoutPlaceholderAndTheCaretFollowsIt) {
    struct sEmptyCase {
        const char16_t* prefix;
        const char16_t* placeholder;
        bool focused;
        const char* drawn;  // the text drawn, "" for none
        std::size_t offsets;
    };
    // The prefix is measured with the text: "Find: " has six characters and so seven offsets. A
    // placeholder is drawn but not measured, leaving the single offset of an empty text. It gives
    // way to a prefix and to the focus.
    const sEmptyCase cases[] = {
        {u"Find: ", u"", false, "Find: ", 7},
        {u"Find: ", u"Name", false, "Find: ", 7},
        {u"", u"Name", false, "Name", 1},
        {u"", u"Name", true, "", 1},
    };
    for (const sEmptyCase& c : cases) {
        SCOPED_TRACE(cString(c.prefix).toStdString() + "|" + cString(c.placeholder).toStdString());
        field->setPrefix(cString(c.prefix));
        field->setPlaceholder(cString(c.placeholder));
        if (c.focused) field->setFocused(true);
        std::vector<std::string> texts;
        // Keeps the text-drawing calls and ignores the others. The name with its space is 15
        // characters long, which is what the substr below cuts off.
        for (const std::string& call : drawField())
            if (call.rfind("drawTextRegion ", 0) == 0) texts.push_back(call);
        EXPECT_EQ(field->getCaretOffsets().size(), c.offsets);
        ASSERT_LE(texts.size(), 1u);
        const std::string drawn = texts.empty() ? "" : texts.front().substr(15);
        EXPECT_EQ(drawn.rfind(std::string(c.drawn) + " ", 0), 0u) << drawn;
        field->setFocused(false);
    }
}

}  // namespace
