/*
 * Provides a fixture that turns what one view's listeners receive into strings a test can compare.
 * The replies those listeners give (answer, tapBehavior, wantInertia) are read at each event, so a
 * test may change them in mid-sequence. Much of the setup is process-wide: the Windows version,
 * the timer check, the user32 entries, the processor factories and the static members of the
 * scripted processors. A derived fixture therefore runs cTouchTest::SetUp before its own setup and
 * cTouchTest::TearDown after its own cleanup.
 */
#pragma once

// What the touch producer's and touch processor's tests share: a view that is
// a gesture producer, recording its events, trace and finger contacts; the
// stepped message clock of the headless display with main-thread timers; and
// manipulation processors whose callbacks the tests call themselves.

#include "platform/win32/input/cNativeGestureEventProducer.h"

#include "ui/input/cGestureEvent.h"
#include "ui/input/cGestureEventProducer.h"
#include "ui/testing/RecordingPeers.h"

#include "system/cTimer.h"

#include "core/WindowsVersion.h"

#include "host/window/cInertiaProcessor.h"
#include "host/window/cManipulationProcessor.h"
#include "host/window/headless/cHeadlessDisplay.h"

#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zemUITest {

class cTouchView : public cTestComponent, public zemUI::cGestureEventProducer {};

class cRecordingTrace final : public zemUI::cGestureTraceLogger {
public:
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    // The marker shows where among the lines a sequence closed.
    void endSequence() override { lines.emplace_back("<end>"); }
    std::vector<std::string> lines;
};

// A manipulation processor that calls back only what the test chooses: on
// each move, `moved` (when set) with the sink. Its velocity is the test's.
class cSilentManipulationProcessor final : public host::cManipulationProcessor {
public:
    explicit cSilentManipulationProcessor(host::cManipulationEvents& sink)
        : host::cManipulationProcessor(sink), mSink(sink) {}
    // Downs and ups are dropped, so no start or completion comes from here; a test that wants one
    // makes the call itself.
    void processDownWithTime(std::uint32_t, float, float, std::uint32_t) override {}
    void processMoveWithTime(std::uint32_t id, float, float, std::uint32_t) override {
        // The id lets a test react to one finger, so that a frame with two moving fingers can
        // still yield a single step.
        if (moved) moved(mSink, id);
    }
    void processUpWithTime(std::uint32_t, float, float, std::uint32_t) override {}
    float getVelocityX() const override { return velocityX; }
    float getVelocityY() const override { return velocityY; }
    // Static because a factory creates the instance inside the touch processor, where the test has
    // no pointer to it.
    static inline float velocityX = 0;
    static inline float velocityY = 0;
    static inline std::function<void(host::cManipulationEvents&, std::uint32_t id)> moved;

private:
    host::cManipulationEvents& mSink;
};

// Our inertia processor, remembering the initial velocities it was given.
class cRecordingInertiaProcessor final : public host::cInertiaProcessor {
public:
    using host::cInertiaProcessor::cInertiaProcessor;
    void setInitialVelocityX(float perMs) override {
        // Noted and then forwarded, so the inertia itself still runs with the given speed.
        velocities.push_back(perMs);
        host::cInertiaProcessor::setInitialVelocityX(perMs);
    }
    static inline std::vector<float> velocities;
};

// "kind fingers x,y" per gesture event (Update adds its scale step); the
// answer to Update events is `answer`.
class cTouchTest : public testing::Test {
protected:
    void SetUp() override {
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        // Version 12 selects the pointer message path; tests of the WM_TOUCH path set 9
        // themselves.
        zemCore::setWindowsVersion(12);
        view->setTraceLogger(trace);
        view->gestureEvent.addListener(1, [this](const zemUI::cGestureEvent& event, zemUI::GestureEventAction& action) {
            events.push_back(std::to_string(static_cast<int>(event.kind())) + " " +
                             std::to_string(event.fingerCount()) + " " + point(event.location()));
            // Events of all kinds are kept, so after a start and two changes the first change is
            // updates[1], not updates[0].
            updates.push_back(event);
            if (event.kind() == zemUI::GestureKind::Update) action = answer;
        });
        view->tapBehaviorRequest.addListener(
            1, [this](const zemUI::cGestureEvent&, zemUI::TapBehavior& behavior, zemMath::Inset<float>&) {
                behavior = tapBehavior;
            });
        view->gestureClaim.addListener(1, [this](bool& wanted) { wanted = wantInertia; });
        view->fingerContactsEvent.addListener(1, [this](const zemCore::cArray<zemUI::FingerContact>& contacts) {
            // One string per report, "identifier:action" parted by spaces: "2:0 1:1" is finger 2
            // down and finger 1 moving.
            std::string text;
            for (std::uint64_t i = 0; i < contacts.count(); ++i)
                text += (i > 0 ? " " : "") + std::to_string(contacts.at(i).identifier) + ":" +
                        std::to_string(contacts.at(i).action);
            fingers.push_back(text);
        });
    }
    void TearDown() override {
        // Queued work finishes while the settings it ran under are still in place.
        display.runUntilIdle();
        zemCore::setWindowsVersion(0);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        zemUI::cNativeGestureEventProducer::setUser32TouchEntries(
            zemUI::cNativeGestureEventProducer::systemUser32TouchEntries());
        host::setManipulationProcessorFactory({});
        host::setInertiaProcessorFactory({});
        // The callback may hold references to a test's locals, which are gone by now.
        cSilentManipulationProcessor::moved = nullptr;
        zemUI::cGestureEventProducer::setPenInputDisabled(false);
    }

    // The processors the tests script: silent manipulations, recorded inertia.
    static void useScriptedProcessors() {
        // Call this before the producer is made: its touch processor asks the factories for both
        // processors on construction.
        host::setManipulationProcessorFactory([](host::cManipulationEvents& sink) {
            return std::make_unique<cSilentManipulationProcessor>(sink);
        });
        host::setInertiaProcessorFactory([](host::cManipulationEvents& sink) {
            return std::make_unique<cRecordingInertiaProcessor>(sink);
        });
        cRecordingInertiaProcessor::velocities.clear();
        cSilentManipulationProcessor::velocityX = cSilentManipulationProcessor::velocityY = 0;
        cSilentManipulationProcessor::moved = nullptr;
    }

    static std::string point(zemMath::Point2<float> at) {
        // Rounded, not truncated: (12.7, 10.2) reads "13,10", which tells it apart from a point
        // the producer has truncated to 12.
        return std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y));
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }

    // Declared first, so it outlives the view and the trace.
    host::cHeadlessDisplay display;
    std::shared_ptr<cTouchView> view = std::make_shared<cTouchView>();
    std::shared_ptr<cRecordingTrace> trace = std::make_shared<cRecordingTrace>();
    std::vector<std::string> events;
    std::vector<zemUI::cGestureEvent> updates;
    std::vector<std::string> fingers;
    zemUI::GestureEventAction answer = 0;
    zemUI::TapBehavior tapBehavior = zemUI::TapsRecognised;
    bool wantInertia = false;
};

}  // namespace zemUITest
