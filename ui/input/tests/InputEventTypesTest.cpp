/*
 * Pins down the small value types of the input layer: the names of enum values and modifiers, the
 * state of newly made records, and which user options count as acceptance. The tests are
 * independent of each other and need no window, clock or message loop. Values outside the named
 * ones are included on purpose, since the functions must answer for them too.
 */
#include "ui/input/InputEventTypes.h"
#include "ui/input/ManipulationEventArgs.h"
#include "ui/UserOption.h"
#include "ui/input/cGestureEvent.h"
#include "ui/input/cMouseEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zemUI;

TEST(InputEventTypesTest, ValuesHaveTheirNames) {
    // Values without a name, such as 11 or -1 cast to an enum, must give an empty string. Modifier
    // names exist for single flags only, so Alt and Shift together give an empty string as well.
    const std::pair<cString, const char*> names[] = {
        {getName(MouseEventAction::None), ""},
        {getName(MouseEventAction::DoubleClicked), "double clicked"},
        {getName(MouseEventAction::PressedAndHeld), "pressed and held"},
        {getName(MouseEventAction::Scroll), "scroll"},
        {getName(static_cast<MouseEventAction>(11)), ""},
        {getName(MouseButton::Center), "Center"},
        {getName(ScrollPhase::None), "None"},
        {getName(KeyEventKind::Typed), "typed"},
        {getName(EventSource::Gesture), "Gesture"},
        {getName(TouchAction::NoTapped), "NoTapped"},
        {getName(DragTargetAction::Rotate), "Rotate"},
        {getName(FingerCountFilter::Delay), "Delate"},
        {getName(static_cast<FingerCountFilter>(-1)), ""},
        {getModifierName(AltModifier), "Alt"},
        {getModifierName(ControlModifier), "Control"},
        {getModifierName(ShiftModifier), "Shift"},  // key text of 63, which has no table name
        {getModifierName(AltModifier | ShiftModifier), ""},
    };
    for (const auto& [name, expected] : names) EXPECT_EQ(name.toStdString(), expected);
    // Key type 15 has neither a name nor a virtual-key code: one unit 0.
    const cString fourth = getModifierName(FourthModifier);
    // Checked apart from the table because a const char* ends at its first 0 and could not express
    // a string of one 0 unit. The length is asserted first so that reading unit 0 below is valid.
    ASSERT_EQ(fourth.length(), 1);
    EXPECT_EQ(fourth.wideChars()[0], u'\0');
}

// Code that fills in only some fields relies on these defaults. A scale of 1 is the neutral
// factor, so a gesture that sets none changes no size.
TEST(InputEventTypesTest, NewRecordsCarryNothing) {
    const cMouseEvent mouse;
    EXPECT_EQ(mouse.action(), MouseEventAction::None);
    EXPECT_EQ(mouse.button(), MouseButton::None);
    EXPECT_EQ(mouse.point(), Point2<int>(0, 0));
    EXPECT_EQ(mouse.wheelDelta(), Vector2<float>(0, 0));
    EXPECT_FALSE(mouse.isInverted());
    EXPECT_EQ(mouse.scrollPhase(), ScrollPhase::None);
    EXPECT_EQ(mouse.modifiers(), 0);
    EXPECT_FALSE(mouse.isHandled());

    const cGestureEvent gesture;
    EXPECT_EQ(gesture.scale(), 1.0f);
    EXPECT_EQ(gesture.axisLock(), 2);
    EXPECT_EQ(gesture.requestedFingerCount(), -1);
    EXPECT_FALSE(gesture.isHandled());

    const sGestureInformation information;
    // Either one alone is enough to make the answer false: the Left button with no contacts, or
    // two contacts with no button.
    EXPECT_TRUE(information.hasNoButtonOrContacts());
    EXPECT_FALSE(sGestureInformation({}, MouseButton::Left, 0, 0, EventSource::Mouse).hasNoButtonOrContacts());
    EXPECT_FALSE(sGestureInformation({}, MouseButton::None, 0, 2, EventSource::Gesture).hasNoButtonOrContacts());

    // Each setter chooses the filter type along with its value, so the last call wins: after
    // setDelay(200) and setRequiredFingerCount(2) the type is RequiredFingerCount and the value 2,
    // with nothing left of the 200.
    FingerCountChangedEventArg change;
    change.setDelay(200);
    EXPECT_EQ(change.filterType, FingerCountFilter::Delay);
    change.setRequiredFingerCount(2);
    EXPECT_EQ(change.filterType, FingerCountFilter::RequiredFingerCount);
    EXPECT_EQ(change.filterValue, 2);
}

TEST(InputEventTypesTest, OnlyAcceptingAnswersAreAffirmative) {
    // The range goes below zero and well past 14, the highest accepting option, so that unknown
    // answers are shown to count as not accepting.
    for (UserOption option = -2; option <= 40; ++option) {
        // Adds the option to a failure message, which would otherwise show only the two booleans.
        SCOPED_TRACE(option);
        const bool accepting = option == 1 || option == 4 || option == 5 || option == 10 || option == 12 || option == 14;
        EXPECT_EQ(isAffirmativeUserOption(option), accepting);
    }
}

}  // namespace
