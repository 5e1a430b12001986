/*
 * Drives single overlay buttons with made-up touches, hit tests and keys and checks their visual
 * state, colours, values, sizes and drawing calls. Most tests walk a table of cases and make a
 * fresh button for each, so that no state carries over. The fixture's theme gives each colour id
 * its own red value, which lets a table name the id it expects, and its clock lets the tap flash
 * run out without waiting. Button kinds 0, 1 and 2 are push, toggle and three-state buttons.
 */
#include "ui/overlay/cOverlayControlButton.h"

#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/input/tests/InputTestSupport.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/testing/RecordingGraphics2D.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemMath::Rectangle;
using zemUI::cOverlayControlButton;
using zemUI::MouseButton;
using zemUI::TouchAction;
using namespace std::chrono_literals;

// Every colour id reads as (id / 100, 0.5, 0.5, 1), so a colour names its id.
int buttonColorId(const zemMath::Color4<float>& colour) { return static_cast<int>(std::lround(colour.red * 100)); }

// Only the size matters to these tests, so no pixel data is passed.
std::shared_ptr<zemImaging::cImage> buttonTestImage(unsigned width, unsigned height) {
    return std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(width, height),
                                                zemImaging::PixelFormat::BGRA, 0, nullptr);
}

// A push set whose state n is an image 10 + n wide and 10 high.
std::shared_ptr<zemUI::cImageButtonImageSet> numberedPushSet() {
    // A picture's width tells its state: 11 means state 1.
    auto set = std::make_shared<zemUI::cImageButtonImageSet>();
    for (int state = 0; state < 4; ++state) set->addImage(state, buttonTestImage(10 + state, 10));
    return set;
}

class cOverlayControlButtonTest : public zemUITest::cInputClockTest {
protected:
    void SetUp() override {
        cInputClockTest::SetUp();
        // The red value carries the id, so id 26 reads back as 0.26. buttonColorId rounds, because
        // a float such as 0.29 times 100 may fall just short of the whole number.
        for (int id = 0; id < 58; ++id) theme.setColor(id, {static_cast<float>(id) / 100.0f, 0.5f, 0.5f, 1.0f});
        theme.setMetric(0, 1);
        // This margin lies around a title: one of 40 x 20 makes the button 40 + 2 * 8 = 56 wide
        // and 20 + 2 * 8 = 36 high.
        theme.setMetric(2, 8);
        theme.setMetric(14, 3);
        zemUI::setCurrentTheme(&theme);
    }
    void TearDown() override {
        // The current theme points at a member of the fixture, so it must be cleared before the
        // fixture is destroyed.
        zemUI::setCurrentTheme(nullptr);
        cInputClockTest::TearDown();
    }

    // The bounds start at 0, 0 and measure 40 x 20; the points and rectangles expected below are
    // worked out from that size.
    static std::shared_ptr<cOverlayControlButton> button(int kind, bool flash = true) {
        return std::make_shared<cOverlayControlButton>(Rectangle<int>(0, 0, 40, 20), kind, flash);
    }

    zemUI::cOverlayControlTheme theme;
};

zemUI::TouchEventArg buttonTouch(TouchAction action, MouseButton mouseButton, int fingers = 0) {
    zemUI::TouchEventArg event;
    event.action = action;
    event.button = mouseButton;
    event.fingerCount = static_cast<std::uint8_t>(fingers);
    // Lies inside the button, so what a touch does depends on its action, mouse button and finger
    // count alone.
    event.location = {5, 5};
    return event;
}

zemUI::HitTestEventArg buttonHover(int x, int y) {
    zemUI::HitTestEventArg event;
    event.location = {x, y};
    return event;
}

TEST_F(cOverlayControlButtonTest, InputMovesTheVisualStateAndItsColours) {
    struct sInput {
        bool hover;  // a mouse hit test, else a touch
        int x, y;
        TouchAction action;
        MouseButton mouseButton;
        int fingers;
    };
    const MouseButton none = MouseButton::None;
    const MouseButton left = MouseButton::Left;
    const sInput over{true, 5, 5, TouchAction::Contact, left, 0};
    // x = 50 is past the button's width of 40, so this hit test misses it.
    const sInput off{true, 50, 5, TouchAction::Contact, left, 0};
    auto touch = [](TouchAction action, MouseButton mouseButton, int fingers = 1) {
        // A touch without a mouse button comes from fingers and carries their count; one with a
        // mouse button carries 0.
        return sInput{false, 5, 5, action, mouseButton, mouseButton == MouseButton::None ? fingers : 0};
    };
    struct sCase {
        const char* name;
        bool flash;
        std::vector<sInput> inputs;
        // The visual state is 0 for normal, 1 for highlighted and 2 for pressed. Fill, border and
        // title are colour ids, and actions counts how often actionPerformed fired.
        int visualState, fill, border, title, actions;
    };
    // A contact presses the button, and a later hit test overrules that either way. Released
    // changes nothing yet; the Tapped or NoTapped after it decides. A left click ends highlighted,
    // since the mouse is still over the button, while a finger tap either flashes as pressed or
    // returns to normal. A right tap highlights without an action, and touches with two fingers
    // are ignored.
    const sCase cases[] = {
        {"mouse over", true, {over}, 1, 6, 6, 26, 0},
        {"mouse over, then off", true, {over, off}, 0, 5, 10, 0, 0},
        {"contact", true, {touch(TouchAction::Contact, none)}, 2, 1, 6, 20, 0},
        {"press then moves over", true, {touch(TouchAction::Contact, left), over}, 1, 6, 6, 26, 0},
        {"press then moves off", true, {touch(TouchAction::Contact, left), off}, 0, 5, 10, 0, 0},
        {"released alone", true, {touch(TouchAction::Contact, left), touch(TouchAction::Released, left)}, 2, 1, 6, 20,
         0},
        {"no tap", true, {touch(TouchAction::Contact, none), touch(TouchAction::NoTapped, none)}, 0, 5, 10, 0, 0},
        {"mouse click stays highlighted", true, {touch(TouchAction::Tapped, left)}, 1, 6, 6, 26, 1},
        {"finger tap flashes", true, {touch(TouchAction::Tapped, none)}, 2, 1, 6, 20, 1},
        {"finger tap without flash", false, {touch(TouchAction::Tapped, none)}, 0, 5, 10, 0, 1},
        {"finger double tap", true, {touch(TouchAction::DoubleTapped, none)}, 2, 1, 6, 20, 1},
        {"right button tap", true, {touch(TouchAction::Tapped, MouseButton::Right)}, 1, 6, 6, 26, 0},
        {"two fingers", true, {touch(TouchAction::Contact, none, 2), touch(TouchAction::Tapped, none, 2)}, 0, 5, 10,
         0, 0},
        {"held", true, {touch(TouchAction::Held, none)}, 0, 5, 10, 0, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button(0, c.flash);
        int actions = 0;
        b->actionPerformed.addListener(1, [&] { ++actions; });
        for (const sInput& input : c.inputs) {
            if (input.hover)
                b->handleHitTest(buttonHover(input.x, input.y));
            else
                b->handleTouch(buttonTouch(input.action, input.mouseButton, input.fingers));
        }
        zemMath::Color4<float> fill;
        zemMath::Color4<float> border;
        b->getFillColors(fill, border);
        EXPECT_EQ(b->getVisualState(), c.visualState);
        EXPECT_EQ(buttonColorId(fill), c.fill);
        EXPECT_EQ(buttonColorId(border), c.border);
        // The title's colour is asked for with the state reached, as it is not stored with the
        // fill and border.
        EXPECT_EQ(buttonColorId(b->getTitleColor(b->getVisualState(), b->isEnabled())), c.title);
        EXPECT_EQ(actions, c.actions);
    }
}

TEST_F(cOverlayControlButtonTest, TheFlashOfAFingerTapEndsAfter300ms) {
    auto plain = button(0);
    auto imaged = button(0);
    imaged->setImageSet(numberedPushSet());
    for (const auto& b : {plain, imaged}) b->handleTouch(buttonTouch(TouchAction::Tapped, MouseButton::None, 1));
    // Visual state 2 maps to picture 1 of the set, which is 10 + 1 pixels wide.
    EXPECT_EQ(imaged->getImage(imaged->getVisualState(), true)->width(), 11u) << "the pressed image";
    // A pressed button with pictures uses another title colour than one without, 23 instead of 20.
    EXPECT_EQ(buttonColorId(imaged->getTitleColor(imaged->getVisualState(), true)), 23);
    // Stops one millisecond short, so that the two checks pin the end of the flash to exactly 300
    // ms.
    advance(299ms);
    EXPECT_EQ(plain->getVisualState(), 2);
    advance(1ms);
    EXPECT_EQ(plain->getVisualState(), 0);
    EXPECT_EQ(imaged->getVisualState(), 0);
    EXPECT_EQ(buttonColorId(imaged->getTitleColor(0, true)), 20);
}

TEST_F(cOverlayControlButtonTest, ResetsToNormalOnEndsAndChanges) {
    using Reset = void (*)(cOverlayControlButton&);
    // The lambdas capture nothing, which lets them convert to the plain function pointer type.
    const std::pair<const char*, Reset> resets[] = {
        {"manipulation ended", [](cOverlayControlButton& b) { b.manipulationEnded(); }},
        {"tracking off", [](cOverlayControlButton& b) { b.setTracking(false); }},
        {"disabled", [](cOverlayControlButton& b) { b.setEnabled(false); }},
        {"hidden", [](cOverlayControlButton& b) { b.setVisible(false); }},
    };
    for (const auto& [name, reset] : resets) {
        SCOPED_TRACE(name);
        auto root = std::make_shared<zemUI::cOverlayControlContainer>(Rectangle<int>(0, 0, 100, 100));
        auto b = button(0);
        root->insertControl(b, 0);
        // Tracking is turned on first so that turning it off, one of the resets, is a real change.
        b->setTracking(true);
        // Brings the button into the pressed state from which the reset must take it back to 0.
        b->handleTouch(buttonTouch(TouchAction::Contact, MouseButton::Left));
        reset(*b);
        EXPECT_EQ(b->getVisualState(), 0);
    }
    auto disabled = button(0);
    disabled->setEnabled(false);
    disabled->handleTouch(buttonTouch(TouchAction::Contact, MouseButton::Left));
    disabled->handleHitTest(buttonHover(5, 5));
    EXPECT_EQ(disabled->getVisualState(), 0) << "a disabled button ignores input";
}

TEST_F(cOverlayControlButtonTest, TapsCycleTogglesUnderTheirRules) {
    struct sCase {
        const char* name;
        int kind;
        // Bit 1 lets a tap check and bit 2 lets it uncheck, so 3 allows both.
        std::int32_t rules;
        bool doubleTaps;
        std::vector<int> values;  // checked (kind 1) or triState after each tap
        int actions;
    };
    // Single taps take a three-state button from 0 to 1 and then back and forth between 2 and 1,
    // without clearing it; double taps switch between 1 and 0. A tap that the rules keep from
    // changing the value still counts as an action, as in the uncheck-only case, where the value
    // stays 0 and two actions are expected.
    const sCase cases[] = {
        {"toggle", 1, 3, false, {1, 0, 1}, 3},
        {"toggle, check only", 1, 1, false, {1, 1, 1}, 3},
        {"toggle, uncheck only", 1, 2, false, {0, 0}, 2},
        {"three-state", 2, 3, false, {1, 2, 1, 2}, 4},
        {"three-state, check only", 2, 1, false, {1, 1}, 2},
        {"three-state double taps", 2, 3, true, {1, 0, 1}, 3},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button(c.kind);
        b->toggleRules = c.rules;
        int actions = 0;
        b->actionPerformed.addListener(1, [&] { ++actions; });
        std::vector<int> values;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            b->handleTouch(buttonTouch(c.doubleTaps ? TouchAction::DoubleTapped : TouchAction::Tapped,
                                       MouseButton::Left));
            // A toggle is read through its checked flag, the other kind through its three-state
            // value.
            values.push_back(c.kind == 1 ? static_cast<int>(b->isChecked()) : b->getTriState());
        }
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(actions, c.actions);
    }

    auto threeState = button(2);
    threeState->setTriState(2);
    threeState->performDoubleTapAction();
    EXPECT_EQ(threeState->getTriState(), 0) << "a double tap from mixed clears";
    // Without the handler this double tap would take the value from 0 to 1, so staying at 0 shows
    // the refusal.
    threeState->doubleTapHandler = [](cOverlayControlButton&) { return false; };
    threeState->performDoubleTapAction();
    EXPECT_EQ(threeState->getTriState(), 0) << "a refusing handler stops it";
}

TEST_F(cOverlayControlButtonTest, AListenerWritingTheOldValueBackStopsTheChangeAndTheAction) {
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        auto b = button(kind);
        int actions = 0;
        int changes = 0;
        b->actionPerformed.addListener(1, [&] { ++actions; });
        // Flipping the proposed value gives back the current one, so nothing is left to change.
        b->checkedChanging.addListener(1, [](bool& value) { value = !value; });
        b->checkedChanged.addListener(1, [&](bool) { ++changes; });
        b->triStateChanged.addListener(1, [&](std::int32_t) { ++changes; });
        b->performAction();
        // The listener also stops a value set directly, not just one that comes from a tap.
        b->setTriState(1);
        EXPECT_FALSE(b->isChecked());
        EXPECT_EQ(b->getTriState(), 0);
        EXPECT_EQ(actions, 0);
        EXPECT_EQ(changes, 0);
    }
    auto cancelled = button(2);
    // The second way to refuse: triStateChanging has a cancel flag instead of a value to write
    // back.
    cancelled->triStateChanging.addListener(1, [](std::int32_t, bool& cancel) { cancel = true; });
    cancelled->performAction();
    EXPECT_EQ(cancelled->getTriState(), 0);
    EXPECT_FALSE(cancelled->isChecked());
}

TEST_F(cOverlayControlButtonTest, CheckedAndTriStateMoveTogether) {
    auto b = button(2);
    // Collects the reported values in order, so the comparison at the end also shows which calls
    // reported nothing.
    std::vector<std::int32_t> triStates;
    b->triStateChanged.addListener(1, [&](std::int32_t value) { triStates.push_back(value); });
    b->setChecked(true);
    EXPECT_EQ(b->getTriState(), 1);
    b->setTriState(2);
    EXPECT_TRUE(b->isChecked()) << "mixed is checked";
    b->mixedIsChecked = false;
    // From here on, unchecked maps to 2 and mixed counts as unchecked, so setChecked(false) has
    // nothing to do while the value is 2.
    b->uncheckedTriState = 2;
    b->setChecked(false);
    EXPECT_EQ(b->getTriState(), 2) << "already the unchecked value";
    b->setTriState(1);
    b->setChecked(false);
    EXPECT_EQ(b->getTriState(), 2);
    EXPECT_FALSE(b->isChecked());
    // The first setChecked(false) adds no entry. The four come from setChecked(true),
    // setTriState(2), setTriState(1) and the last setChecked(false).
    EXPECT_EQ(triStates, (std::vector<std::int32_t>{1, 2, 1, 2}));

    // Each setter called from the other's listeners.
    auto nested = button(2);
    // Calls setTriState while setChecked is still running. When the listener returns, the outer
    // call sets the value that belongs to checked, so 2 gives way to 1. The pointer is captured by
    // reference, so the button does not keep itself alive.
    nested->checkedChanged.addListener(1, [&](bool) { nested->setTriState(2); });
    nested->setChecked(true);
    EXPECT_TRUE(nested->isChecked());
    EXPECT_EQ(nested->getTriState(), 1) << "the outer call has the last word";
}

TEST_F(cOverlayControlButtonTest, ReturnActsOnlyWhileEnabled) {
    const zemUI::cKeyEvent returnKey(zemUI::KeyEventKind::Pressed, 13, zemUI::kEnterKey, 0, false, nullptr);
    const zemUI::cKeyEvent otherKey(zemUI::KeyEventKind::Pressed, 32, 70, 0, false, nullptr);
    auto root = std::make_shared<zemUI::cOverlayControlContainer>(Rectangle<int>(0, 0, 100, 100));
    auto b = button(0);
    root->insertControl(b, 0);
    int actions = 0;
    b->actionPerformed.addListener(1, [&] { ++actions; });
    EXPECT_EQ(b->handleKeyEvent(otherKey), zemUI::KeyNotConsumed);
    EXPECT_EQ(b->handleKeyEvent(returnKey), zemUI::KeyConsumed);
    // The test does not set the focus itself; once the return key has been handled, the button has
    // it.
    EXPECT_TRUE(b->hasKeyboardFocus());
    EXPECT_EQ(actions, 1);
    b->setEnabled(false);
    // Disabling leaves the focus where it is. This makes sure that the next key is refused because
    // the button is disabled and not because it has lost the focus.
    ASSERT_TRUE(b->hasKeyboardFocus());
    EXPECT_EQ(b->handleKeyEvent(returnKey), zemUI::KeyNotConsumed);
    EXPECT_EQ(actions, 1);
}

TEST_F(cOverlayControlButtonTest, AnswersTapBehaviourWithBitsAndTheInset) {
    struct sCase {
        int kind;
        std::int32_t triState;
        bool handler;
        // Waiting for a double tap is asked for only where one could do something: with a handler
        // set or on a three-state button.
        zemUI::TapBehavior expected;
    };
    const sCase cases[] = {
        {0, 0, false, zemUI::TapsRecognised},
        {0, 0, true, zemUI::TapsRecognised | zemUI::WaitForDoubleTap},
        {1, 0, false, zemUI::TapsRecognised},
        {2, 0, false, zemUI::TapsRecognised | zemUI::WaitForDoubleTap},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.kind);
        auto b = button(c.kind);
        if (c.handler) b->doubleTapHandler = [](cOverlayControlButton&) { return true; };
        zemUI::TapBehaviorRequestArg request;
        request.location = {15, 5};
        b->handleTapBehaviorRequest(request);
        EXPECT_EQ(request.tapBehavior, c.expected);
        // The distances from the touch at (15, 5) to the left, top, right and bottom edges: 15, 5,
        // 40 - 15 = 25 and 20 - 5 = 15.
        EXPECT_EQ(request.inset, (zemMath::Inset<float>(15, 5, 25, 15)));
    }
    auto onlyCheck = button(2);
    // With value 1 a double tap could only clear, which these rules forbid, so single taps need
    // not wait for it.
    onlyCheck->toggleRules = cOverlayControlButton::kTapMayCheck;
    onlyCheck->setTriState(1);
    zemUI::TapBehaviorRequestArg request;
    onlyCheck->handleTapBehaviorRequest(request);
    EXPECT_EQ(request.tapBehavior, zemUI::TapsRecognised) << "nothing to clear by a double tap";
}

TEST_F(cOverlayControlButtonTest, PlacesTheImageByItsAlignment) {
    struct sCase {
        int alignment;
        bool fit;
        const char* title;
        // Centred, the image is at (40 - 10) / 2 = 15 and (20 - 8) / 2 = 6. Aligned right it
        // starts at 29, one pixel before 40 - 10, and at the bottom at 20 - 8 = 12. With a title
        // the vertical alignment is ignored and the image goes to the top. Scaled to fit, the
        // factor is the smaller of 40 / 10 and 20 / 8, so 2.5: the image becomes 25 x 20 at x = 15
        // / 2, cut to 7.
        Rectangle<int> expected;
    };
    // The button is 40 x 20; the image 10 x 8.
    const sCase cases[] = {
        {1 | 8, false, "", {0, 0, 10, 8}},   {2 | 16, false, "", {15, 6, 10, 8}},
        {4 | 32, false, "", {29, 12, 10, 8}}, {0, false, "", {0, 0, 10, 8}},
        {4 | 32, false, "T", {29, 0, 10, 8}}, {2 | 16, true, "", {7, 0, 25, 20}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.alignment);
        auto b = button(0);
        b->setImageAlignment(static_cast<zemGraphics::Alignment>(c.alignment));
        b->options[cOverlayControlButton::scaleImageToFit] = c.fit;
        b->setTitle(c.title);
        EXPECT_EQ(b->imageRect(buttonTestImage(10, 8)), c.expected);
    }
}

TEST_F(cOverlayControlButtonTest, SizesItselfToItsTitleAndImage) {
    struct sCase {
        const char* name;
        bool imageSet;
        const char* title;
        zemGraphics::TextTrimming trimming;
        // The position (3, 4) stays. Image above title gives the greater of the two widths, 40,
        // and a height of 10 + 3 + 20 = 33. A title that may be trimmed does not widen the button,
        // so the width is the image's 10. With neither, the size is left alone.
        Rectangle<int> expected;
    };
    // Titles measure 40 x 20; the normal image is 10 x 10.
    const sCase cases[] = {
        {"title only", false, "Go", zemGraphics::TextTrimming::None, {3, 4, 56, 36}},
        {"no title, no image", false, "", zemGraphics::TextTrimming::None, {3, 4, 40, 20}},
        {"image only", true, "", zemGraphics::TextTrimming::None, {3, 4, 10, 10}},
        {"image and title", true, "Go", zemGraphics::TextTrimming::None, {3, 4, 40, 33}},
        {"image and trimmed title", true, "Go", zemGraphics::TextTrimming::EllipsisWord, {3, 4, 10, 33}},
    };
    auto canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    zemUI::cOverlayControlRenderer renderer(canvas);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = std::make_shared<cOverlayControlButton>(Rectangle<int>(3, 4, 40, 20), 0, true);
        if (c.imageSet) b->setImageSet(numberedPushSet());
        b->setTitle(c.title);
        b->setTitleTrimming(c.trimming);
        b->layout(renderer);
        EXPECT_EQ(b->getBounds(), c.expected);
        // Layout has to clear the flag even when it changes the size itself.
        EXPECT_FALSE(b->getNeedsLayout());
    }
}

TEST_F(cOverlayControlButtonTest, AnImageButtonWithoutTitleHighlightsOnlyOverItsImage) {
    auto b = button(0);
    b->setImageSet(numberedPushSet());
    b->setImageAlignment(static_cast<zemGraphics::Alignment>(2 | 16));  // the image at (15, 5) to (25, 15)
    // The edges count as inside: both corners, (15, 5) and (25, 15), highlight the button, and x =
    // 26 is the first column past it.
    const std::pair<zemMath::Point2<int>, int> points[] = {{{2, 2}, 0}, {{15, 5}, 1}, {{25, 15}, 1}, {{26, 10}, 0}};
    for (const auto& [point, state] : points) {
        SCOPED_TRACE(point.x);
        b->handleHitTest(buttonHover(point.x, point.y));
        EXPECT_EQ(b->getVisualState(), state);
    }
    b->setTitle("Go");
    b->handleHitTest(buttonHover(2, 2));
    EXPECT_EQ(b->getVisualState(), 1) << "with a title the whole button counts";
}

TEST_F(cOverlayControlButtonTest, DrawsItsBackgroundOrCheckBoxAndTitle) {
    struct sCase {
        const char* name;
        int kind;
        bool checked;
        // The check box is 20 - 6 = 14 square and centred at x = (40 - 14) / 2 = 13. The check is
        // a cross of two lines, from 13 to 25 across and 0 to 12 down, so it spans 12, the side
        // less the line width of 2. Unchecked, the same box is drawn without the lines. The push
        // button draws its fill in id 5 first, then the border in id 10, then the title.
        std::vector<std::string> expected;
    };
    // Titles measure 30 x 6: the check box is 20 - 6 square.
    const sCase cases[] = {
        {"push button",
         0,
         false,
         {"setColor 0.05 0.5 0.5 1", "fillRoundedRectangleI 0 0 40 20 3", "setColor 0.1 0.5 0.5 1",
          "drawRoundedRectangleI 0 0 40 20 1 3", "drawTextRegion Go 0 0 40 20 0 0 0.5 0.5 1"}},
        {"checked toggle",
         1,
         true,
         {"setColor 0.2 0.5 0.5 1", "drawRectangle 13 0 14 14 2", "setColor 0.2 0.5 0.5 1", "drawLine 2 13 0 25 12",
          "setColor 0.2 0.5 0.5 1", "drawLine 2 13 12 25 0", "drawTextRegion Go 0 0 40 20 0 0.2 0.5 0.5 1"}},
        {"unchecked three-state", 2, false,
         {"setColor 0.2 0.5 0.5 1", "drawRectangle 13 0 14 14 2", "drawTextRegion Go 0 0 40 20 0 0.2 0.5 0.5 1"}},
    };
    auto canvas = std::make_shared<zemUITest::cRecordingGraphics2D>();
    // Set before the first draw, because the title's height decides the size of the check box.
    canvas->measured = {30, 6};
    zemUI::cOverlayControlRenderer renderer(canvas);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button(c.kind);
        b->setTitle("Go");
        b->setChecked(c.checked);
        b->draw(renderer);
        // One canvas serves all the cases, so take() has to empty the record as well; otherwise a
        // case would also see the calls of the one before.
        EXPECT_EQ(canvas->take(), c.expected);
    }
}

}  // namespace
