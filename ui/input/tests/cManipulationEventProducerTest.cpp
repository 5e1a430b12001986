/*
 * Feeds mouse and gesture input into the manipulation recogniser and compares what it reports,
 * written as lines of text. A row of sequences holds timed steps, the answers to give and the
 * expected lines; the parameterised test moves the test clock to the time of a step, hands the
 * event in and compares the whole log at the end. sRecogniserRecorder sits on the output side,
 * where it logs a record first and then writes its answer into it. The last two tests look at the
 * tap question and at the state kept between events.
 */
#include "ui/input/cManipulationEventProducer.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <optional>
#include <vector>

namespace {

using namespace zemUITest;

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", std::abs(value) < 1e-6f ? 0.0f : value);
    return text;
}

std::string point(const Point2<int>& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

std::string pair(const Vector2<float>& v) {
    return "(" + number(v.x) + "," + number(v.y) + ")";
}

// The part common to touch, drag and manipulation lines. Modifiers appear as the number of their
// bits, so Shift reads m8, and f is the finger count, which is 0 for mouse input.
std::string information(const sGestureInformation& info) {
    return point(info.location) + " " + getName(info.button).toStdString() + " m" + std::to_string(info.modifiers) +
           " f" + std::to_string(info.fingerCount) + " " + getName(info.source).toStdString();
}

// Writes down every record of the recogniser as one line and answers its
// questions as the case says.
struct sRecogniserRecorder {
    // The listeners hold this, so the recorder must stay in place, neither moved nor destroyed,
    // for as long as the recogniser fires.
    explicit sRecogniserRecorder(cManipulationEventProducer& recogniser) {
        // Entering alone gives no hit line in the hover row; the move after it does, and leaving
        // gives one at (-1,0) marked out.
        recogniser.hitTestEvent.addListener(1, [this](const HitTestEventArg& hit) {
            log.push_back("hit " + point(hit.location) + " m" + std::to_string(hit.modifiers) + " " +
                          getName(hit.sourceEventType).toStdString() + (hit.inside ? " in" : " out"));
        });
        // The time restarts with each contact. In the tap row the contact at 1000 and the tap at
        // 1120 give t120, and after the second contact at 2000 the hold at 2600 gives t600.
        recogniser.touchEvent.addListener(1, [this](const TouchEventArg& touch) {
            // Contact times in whole milliseconds of the message clock.
            log.push_back("touch " + getName(touch.action).toStdString() + " " + information(touch) + " t" +
                          std::to_string(std::lround(touch.contactTime * 1000)));
        });
        // Logged before the answer is written, so the line shows what the recogniser proposes:
        // Translate, with the point of contact as origin. A question raised by a finger reads
        // Mouse and f0 as well, since that is how the record arrives. After a refusal the mouse
        // asks again on the next drag.
        recogniser.dragNotificationEvent.addListener(1, [this](DragNotificationEventArg& drag) {
            log.push_back("drag " + information(drag) + " " + getName(drag.targetAction).toStdString() + " o" +
                          point(drag.rotateOrigin));
            drag.targetAction = dragAnswer;
            if (rotateOrigin) drag.rotateOrigin = *rotateOrigin;
        });
        // The phase is 0 for the first record, 1 for those between and 2 for the last. After it
        // come the step (d) and the total (n) of the translation, then rotation and scale as
        // step/total. In the wheel row four events of 1 raise the total from 1 to 4, the ending
        // one included, while the event without a phase adds no line.
        recogniser.manipulationEvent.addListener(1, [this](const ManipulationEventArg& m) {
            log.push_back("manip " + std::to_string(static_cast<int>(m.phase)) + " " + information(m) + " d" +
                          pair(m.deltaTranslation) + " n" + pair(m.netTranslation) + " r" + number(m.deltaRotateAngle) +
                          "/" + number(m.netRotateAngle) + " s" + number(m.deltaScale) + "/" + number(m.netScale));
        });
        // The filter type is logged as it was before this answer, hence None on the first question
        // and RequiredFingerCount on later ones. With two fingers required, the update with one
        // finger still asks 2>1 but yields no manipulation; when two are back, 1>2 is asked and
        // the first manipulation follows.
        recogniser.fingerCountChangedEvent.addListener(1, [this](FingerCountChangedEventArg& change) {
            log.push_back("fingers " + std::to_string(change.previousCount) + ">" +
                          std::to_string(change.currentCount) + " " + getName(change.filterType).toStdString());
            if (filter == FingerCountFilter::Delay) change.setDelay(filterValue);
            if (filter == FingerCountFilter::MinimumFingerCount) change.setMinimumFingerCount(filterValue);
            if (filter == FingerCountFilter::RequiredFingerCount) change.setRequiredFingerCount(filterValue);
        });
    }

    std::vector<std::string> log;
    // The defaults here match those of sSequence, so a row that leaves them off behaves like an
    // untouched recorder.
    DragTargetAction dragAnswer = DragTargetAction::Translate;
    // Set for the rotation row. Around (0,0) the mouse goes from (10,0) to (0,10) and on to
    // (-10,0), two quarter turns. Each gives a step of -1, but the total after the half turn is 0
    // and not -2, so the total is not the sum of the steps.
    std::optional<Point2<int>> rotateOrigin;
    FingerCountFilter filter = FingerCountFilter::None;
    // A finger count or, for Delay, milliseconds since the contact. With 200 the updates at 100
    // and 199 are dropped and the one at 200 passes; it reports the total (3,0) that it carries
    // itself, so the dropped steps are not lost from it.
    std::int32_t filterValue = 0;
};

// One input at a time in milliseconds since the sequence began.
struct sStep {
    // Two constructors let a row be written as a time and an event of either kind. The event that
    // is not given stays default made, and isGesture tells which one to use.
    sStep(std::int64_t at, const cMouseEvent& event) : at(at), mouse(event) {}
    sStep(std::int64_t at, const cGestureEvent& event) : at(at), isGesture(true), gesture(event) {}
    std::int64_t at;
    bool isGesture = false;
    cMouseEvent mouse;
    cGestureEvent gesture;
};

// Filled as an aggregate, so a row may stop after its expected lines, but to set a filter it must
// also write out the drag answer and the origin before it.
struct sSequence {
    const char* name;
    std::vector<sStep> steps;
    std::vector<std::string> expected;
    DragTargetAction dragAnswer = DragTargetAction::Translate;
    std::optional<Point2<int>> rotateOrigin = {};
    FingerCountFilter filter = FingerCountFilter::None;
    std::int32_t filterValue = 0;
};

using M = MouseEventAction;
using G = GestureKind;

// Mouse and fingers differ in how a manipulation begins and ends. A mouse release repeats the
// total with a zero step, n(5,3) in the first row, whereas ContactEnded reports zeros for both.
// Two fingers manipulate without a drag question; one finger is asked about first. If the answer
// is None, no manipulation begins and the end is reported as a touch Released. EndedWithoutTap
// gives a touch NoTapped line even after a manipulation has begun.
const sSequence sequences[] = {
    {"mouse drag taken as translation",
     {{0, mouse(M::Pressed, 10, 10, MouseButton::Left, ShiftModifier)},
      {50, mouse(M::Dragged, 12, 10, MouseButton::Left, ShiftModifier)},
      {100, mouse(M::Dragged, 15, 13, MouseButton::Left, ShiftModifier)},
      {150, mouse(M::Released, 15, 13, MouseButton::Left, ShiftModifier)}},
     {"touch Contact (10,10) Left m8 f0 Mouse t0",
      "drag (10,10) Left m8 f0 Mouse Translate o(10,10)",
      "manip 0 (12,10) Left m8 f0 Mouse d(2,0) n(2,0) r0/0 s1/1",
      "manip 1 (15,13) Left m8 f0 Mouse d(3,3) n(5,3) r0/0 s1/1",
      "manip 2 (15,13) Left m8 f0 Mouse d(0,0) n(5,3) r0/0 s1/1"}},
    {"mouse drag refused is asked about again and ends as a release",
     {{0, mouse(M::Pressed, 10, 10)}, {50, mouse(M::Dragged, 12, 10)}, {100, mouse(M::Dragged, 15, 13)},
      {150, mouse(M::Released, 15, 13)}},
     {"touch Contact (10,10) Left m0 f0 Mouse t0", "drag (10,10) Left m0 f0 Mouse Translate o(10,10)",
      "drag (10,10) Left m0 f0 Mouse Translate o(10,10)", "touch Released (15,13) Left m0 f0 Mouse t150"},
     DragTargetAction::None},
    {"mouse drag about an origin rotates",
     {{0, mouse(M::Pressed, 10, 0)}, {10, mouse(M::Dragged, 0, 10)}, {20, mouse(M::Dragged, -10, 0)},
      {30, mouse(M::Released, -10, 0)}},
     {"touch Contact (10,0) Left m0 f0 Mouse t0", "drag (10,0) Left m0 f0 Mouse Translate o(10,0)",
      "manip 0 (0,10) Left m0 f0 Mouse d(0,0) n(0,0) r-1/-1 s1/1",
      "manip 1 (-10,0) Left m0 f0 Mouse d(0,0) n(0,0) r-1/0 s1/1",
      "manip 2 (-10,0) Left m0 f0 Mouse d(0,0) n(0,0) r0/0 s1/1"},
     DragTargetAction::Rotate, Point2<int>(0, 0)},
    {"press held, then clicked",
     {{0, mouse(M::Pressed, 4, 4, MouseButton::Right)}, {300, mouse(M::PressedAndHeld, 4, 4, MouseButton::Right)},
      {420, mouse(M::Released, 4, 4, MouseButton::Right)}, {430, mouse(M::Clicked, 4, 4, MouseButton::Right)}},
     {"touch Contact (4,4) Right m0 f0 Mouse t0", "touch Held (4,4) Right m0 f0 Mouse t300",
      "touch Released (4,4) Right m0 f0 Mouse t420", "touch Tapped (4,4) Right m0 f0 Mouse t430"}},
    {"wheel scroll adds up its deltas",
     {{0, wheel(ScrollPhase::Began, 1, 5, 6)}, {10, wheel(ScrollPhase::Changed, 1, 5, 6)},
      {20, wheel(ScrollPhase::Changed, 1, 5, 6)}, {30, wheel(ScrollPhase::Ended, 1, 5, 6)},
      {40, wheel(ScrollPhase::None, 1, 5, 6)}},
     {"manip 0 (5,6) None m0 f0 Mouse d(0,1) n(0,1) r0/0 s1/1",
      "manip 1 (5,6) None m0 f0 Mouse d(0,1) n(0,2) r0/0 s1/1",
      "manip 1 (5,6) None m0 f0 Mouse d(0,1) n(0,3) r0/0 s1/1",
      "manip 2 (5,6) None m0 f0 Mouse d(0,1) n(0,4) r0/0 s1/1"}},
    {"hover and leave",
     {{0, mouse(M::Entered, 3, 4, MouseButton::None)}, {5, mouse(M::Moved, 3, 4, MouseButton::None, ControlModifier)},
      {9, mouse(M::Exited, 3, 4, MouseButton::None)}},
     {"hit (3,4) m4 Mouse in", "hit (-1,0) m0 Mouse out"}},
    {"two fingers manipulate at once",
     {{0, gesture(G::ContactBegan, 20.7f, 30.2f, 2)},
      {50, update(22.9f, 30.2f, 2, {2, 0}, {2, 0}, 50, 1.5f, 0.25f)},
      {100, update(25, 31, 2, {2, 1}, {4, 1}, 100, 2.0f, 0.5f)},
      {150, gesture(G::ContactEnded, 25, 31, 2)}},
     {"hit (20,30) m0 Gesture in", "touch Contact (20,30) None m0 f2 Gesture t0", "fingers 0>2 None",
      "manip 0 (22,30) None m0 f2 Gesture d(2,0) n(2,0) r0.25/0.25 s1.5/1.5",
      "manip 1 (25,31) None m0 f2 Gesture d(2,1) n(4,1) r0.5/0.5 s2/2",
      "manip 2 (25,31) None m0 f2 Gesture d(0,0) n(0,0) r0/0 s1/1"}},
    {"one finger asks how to drag",
     {{0, gesture(G::ContactBegan, 8, 9, 1)}, {40, update(10, 9, 1, {2, 0}, {2, 0}, 40)},
      {80, update(12, 9, 1, {2, 0}, {4, 0}, 80)}, {90, gesture(G::ContactEnded, 12, 9, 1)}},
     {"hit (8,9) m0 Gesture in", "touch Contact (8,9) None m0 f1 Gesture t0", "fingers 0>1 None",
      "drag (8,9) None m0 f0 Mouse Translate o(8,9)", "manip 0 (10,9) None m0 f1 Gesture d(2,0) n(2,0) r0/0 s1/1",
      "manip 1 (12,9) None m0 f1 Gesture d(2,0) n(4,0) r0/0 s1/1",
      "manip 2 (12,9) None m0 f1 Gesture d(0,0) n(0,0) r0/0 s1/1"}},
    {"one finger refused ends as a release",
     {{0, gesture(G::ContactBegan, 8, 9, 1)}, {40, update(10, 9, 1, {2, 0}, {2, 0}, 40)},
      {90, gesture(G::ContactEnded, 10, 9, 1)}},
     {"hit (8,9) m0 Gesture in", "touch Contact (8,9) None m0 f1 Gesture t0", "fingers 0>1 None",
      "drag (8,9) None m0 f0 Mouse Translate o(8,9)", "touch Released (10,9) None m0 f1 Gesture t90"},
     DragTargetAction::None},
    {"a required finger count drops other counts",
     {{0, gesture(G::ContactBegan, 0, 0, 2)}, {20, update(1, 0, 1, {1, 0}, {1, 0}, 20)},
      {30, gesture(G::EndedWithoutTap, 1, 0, 1)}, {40, update(2, 0, 2, {1, 0}, {2, 0}, 40)},
      {50, gesture(G::EndedWithoutTap, 2, 0, 2)}},
     {"hit (0,0) m0 Gesture in", "touch Contact (0,0) None m0 f2 Gesture t0", "fingers 0>2 None",
      "fingers 2>1 RequiredFingerCount", "fingers 1>2 RequiredFingerCount",
      "manip 0 (2,0) None m0 f2 Gesture d(1,0) n(2,0) r0/0 s1/1", "touch NoTapped (2,0) None m0 f2 Gesture t50"},
     DragTargetAction::Translate, {}, FingerCountFilter::RequiredFingerCount, 2},
    {"a delay drops early updates",
     {{0, gesture(G::ContactBegan, 0, 0, 2)}, {100, update(1, 0, 2, {1, 0}, {1, 0}, 100)},
      {199, update(2, 0, 2, {1, 0}, {2, 0}, 199)}, {200, update(3, 0, 2, {1, 0}, {3, 0}, 200)}},
     {"hit (0,0) m0 Gesture in", "touch Contact (0,0) None m0 f2 Gesture t0", "fingers 0>2 None",
      "manip 0 (3,0) None m0 f2 Gesture d(1,0) n(3,0) r0/0 s1/1"},
     DragTargetAction::Translate, {}, FingerCountFilter::Delay, 200},
    {"taps count from the contact's beginning",
     {{1000, gesture(G::ContactBegan, 5, 5, 1)}, {1120, gesture(G::Tap, 5, 5, 1)},
      {2000, gesture(G::ContactBegan, 5, 5, 1)}, {2300, gesture(G::DoubleTap, 5, 5, 1)},
      {2600, gesture(G::PressAndHold, 5, 5, 1)}, {2650, gesture(G::FingerRequirementBroken, 5, 5, 1)}},
     {"hit (5,5) m0 Gesture in", "touch Contact (5,5) None m0 f1 Gesture t0", "fingers 0>1 None",
      "touch Tapped (5,5) None m0 f1 Gesture t120", "hit (5,5) m0 Gesture in",
      "touch Contact (5,5) None m0 f1 Gesture t0", "fingers 0>1 None", "touch DoubleTapped (5,5) None m0 f1 Gesture t300",
      "touch Held (5,5) None m0 f1 Gesture t600"}},
};

// Joins the fixture that supplies the clock and elapsed() with the row under test.
class cManipulationSequenceTest : public cInputClockTest, public testing::WithParamInterface<sSequence> {};

TEST_P(cManipulationSequenceTest, GivesTheRecordsOfItsInput) {
    const sSequence& sequence = GetParam();
    cManipulationEventProducer recogniser;
    sRecogniserRecorder recorder(recogniser);
    recorder.dragAnswer = sequence.dragAnswer;
    recorder.rotateOrigin = sequence.rotateOrigin;
    recorder.filter = sequence.filter;
    recorder.filterValue = sequence.filterValue;
    // The clock need not stand at zero here, so step times are counted from this value.
    const std::int64_t start = elapsed();
    for (const sStep& step : sequence.steps) {
        // Advances by the distance still missing to the step, so steps at 100 and then 199 move
        // the clock by 99. The times in a row must therefore not go backwards. This has to happen
        // before the event is handed in, because contact times and delays depend on it.
        clock->advance(std::chrono::milliseconds(start + step.at - elapsed()));
        if (step.isGesture)
            EXPECT_EQ(recogniser.handleGestureEvent(step.gesture), 0);
        else
            recogniser.handleMouseEvent(step.mouse);
    }
    // Compares the complete log, so an extra record fails the test just as a missing one does.
    EXPECT_EQ(recorder.log, sequence.expected);
}

INSTANTIATE_TEST_SUITE_P(Sequences, cManipulationSequenceTest, testing::ValuesIn(sequences),
                         [](const testing::TestParamInfo<sSequence>& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts letters, digits and underscores in a parameter
                             // name, and names must differ. "press held, then clicked" becomes
                             // "press_held__then_clicked", so two rows must not differ in
                             // punctuation alone. The cast is needed because isalnum is undefined
                             // for negative values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(cManipulationEventProducerTest, TapBehaviourQuestionCarriesTheAnswerBack) {
    cManipulationEventProducer recogniser;
    recogniser.tapBehaviorRequestEvent.addListener(1, [](TapBehaviorRequestArg& request) {
        EXPECT_EQ(request.location, Point2<int>(-3, 7));  // toward zero
        EXPECT_EQ(request.fingerCount, 1);                 // the low byte of 257
        EXPECT_EQ(request.source, EventSource::Gesture);
        // The request arrives with the caller's flags in it, so adding one keeps TapsRecognised.
        // The result checked below contains WaitForDoubleTap only if this listener ran, which also
        // guards the expectations above from being skipped unnoticed.
        request.tapBehavior |= WaitForDoubleTap;
        request.inset = Inset<float>(10, 10, 10, 10);
    });
    TapBehavior behavior = TapsRecognised;
    Inset<float> inset;
    // Both last arguments are read and written: the recogniser puts them into the request and
    // copies the answers back after the listeners have run.
    recogniser.handleTapBehaviorRequest(gesture(GestureKind::ContactBegan, -3.9f, 7.9f, 257), behavior, inset);
    EXPECT_EQ(behavior, TapsRecognised | WaitForDoubleTap);
    EXPECT_EQ(inset, Inset<float>(10, 10, 10, 10));
}

TEST(cManipulationEventProducerTest, PressButtonLastsUntilRelease) {
    cManipulationEventProducer recogniser;
    // Center is used because it differs from the helper's default button, so the value must come
    // from this event.
    recogniser.handleMouseEvent(mouse(MouseEventAction::Pressed, 0, 0, MouseButton::Center));
    EXPECT_EQ(recogniser.pressButton(), MouseButton::Center);
    recogniser.handleMouseEvent(mouse(MouseEventAction::Released, 0, 0, MouseButton::Center));
    EXPECT_EQ(recogniser.pressButton(), MouseButton::None);
    // The finger count is taken over from the contact itself; no update has to follow.
    recogniser.handleGestureEvent(gesture(GestureKind::ContactBegan, 0, 0, 3));
    EXPECT_EQ(recogniser.fingerCount(), 3);
}

}  // namespace
