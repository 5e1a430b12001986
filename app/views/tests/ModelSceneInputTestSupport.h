/*
 * Sets up a small 3D view with its tools, undo history and pins, and feeds it pointer, drag and
 * wheel events directly, without an operating system window delivering them. Setup installs
 * process-wide services first, then fills the property store, activates the dataset and shows the
 * view, and last scans the picture for pixels that tests can aim at. Events go straight to the
 * view's handlers, and their effects are read back through the hovered object, the undo history
 * and the user pins. Time moves when a test advances the manual clock, which also handles the
 * messages then waiting. Teardown takes the shared state out again, the application instance last.
 */
#pragma once

#include "app/views/cDissectionArea.h"
#include "app/views/cKVRPinManager.h"
#include "app/views/cModelManager.h"
#include "app/views/cPinEditorPopup.h"
#include "app/views/cModelSceneView.h"
#include "app/views/tests/ModelSceneViewTestSupport.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationStateServices.h"
#include "app/core/cToolManager.h"
#include "app/core/testing/cRecordingApplicationParts.h"

#include "state/cStateServices.h"
#include "state/cUndoManager.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "scenes/cKVR3DScene.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cStereoscopicCamera.h"
#include "system/cTimer.h"
#include "core/cNativeApplication.h"
#include "core/threads/MainThread.h"
#include "host/time/clock.h"
#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace LumivorTest {

// The parts the input tests need: the plane manager's planes for the undo
// producers and the dissection area whose events the view fires.
class cSceneInputParts : public cRecordingApplicationParts {
public:
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes(Lumivor::cPlaneManager& planes) override {
        return planes.getPlanes();
    }
    std::shared_ptr<zemUI::cComponent> makeDissectionArea() override {
        // A later call replaces the area kept here, and isDissectionArea then answers for the new
        // one.
        made = Lumivor::cDissectionArea::create();
        return made;
    }
    // Compares identity, not type: another dissection area gives false, and so does any component
    // before makeDissectionArea has run.
    bool isDissectionArea(const zemUI::cComponent& area) override { return &area == made.get(); }
    std::shared_ptr<Lumivor::cDissectionArea> made;
};

// A model scene view of 64 x 64 pixels over the views' test dataset (the
// two cubes about (4, 4, 4) and (12, 12, 12)), seen from +z, with a tool
// manager, a recording undo manager and the product pin manager in the
// property store, timers on a manual clock and the pointer inside. SetUp
// finds a pixel on each cube and one on nothing.
class cModelSceneInputFixture : public cModelSceneViewFixture {
protected:
    static constexpr int kSide = 64;

    void SetUp() override {
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setInstance(std::make_unique<zemCore::cNativeApplication>(
            std::vector<zemCore::cString>{zemCore::cString(u"lumivor_tests")}));
        // Timers follow this clock, so a delay passes when advance() steps it and not while the
        // test merely runs.
        host::setMessageClock(clock);
        zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        // Both cubes added and shown, as the model manager then shows them.
        for (const std::uint16_t object : {1, 2}) data.dataset->getObjectStateModel()->setState(object, 3);
        Lumivor::installApplicationParts(parts);
        Lumivor::installStateServices(std::make_shared<Lumivor::cApplicationStateServices>(store()));
        using Lumivor::KVRProperty;
        store().setValue(KVRProperty::TermDatabase, data.dataset->getStateModel()->getMorphidex());
        store().setValue(KVRProperty::PinsEnabled, true);
        tools = std::make_shared<Lumivor::cToolManager>();
        tools->setTool(Lumivor::ToolType::Highlight);
        store().setValue(KVRProperty::ToolManager, tools);
        undo = std::make_shared<Lumivor::cUndoManager>();
        undo->resumeRecording();
        store().setValue(KVRProperty::UndoManager, undo);
        pins = std::make_shared<Lumivor::cKVRPinManager>();
        // Stored under the base class pointer type, while the fixture keeps the derived one for
        // calls such as getPinEditorPopup.
        store().setValue(KVRProperty::PinManager, std::shared_ptr<zemVolumeApp::cPinManager>(pins));
        store().setValue(KVRProperty::ModelManager, models);
        application.activate(data.dataset);
        application.datasetManager->datasetReady.fire(data.dataset, nullptr);
        pins->setDataset(data.dataset);

        view = std::make_shared<Lumivor::cModelSceneView>(
            std::vector<zemVolumeApp::PinSetType>{zemVolumeApp::PinSetType::Dataset, zemVolumeApp::PinSetType::User3D});
        view->setDataset(data.dataset);
        show(view, kSide, kSide);
        paint(*view);
        // The camera is placed after the first frame and painted again, so the scan below picks
        // with the pose that the tests start from.
        resetCamera();
        paint(*view);
        view->setMouseInside(true);

        // Tries the odd pixels 1 to 63 in both directions, 32 x 32 picks, row by row. The tests
        // for a negative x keep the first match, the one with the lowest y and then the lowest x.
        // A hit outside the model group counts neither as a cube nor as empty.
        for (int y = 1; y < kSide; y += 2)
            for (int x = 1; x < kSide; x += 2) {
                view->pickAt({x, y});
                const auto& hit = *view->getCurrentHit();
                const zemMath::Point2<int> p{x, y};
                if (!hit.isValid() && empty.x < 0) empty = p;
                if (hit.isValid() && hit.matchesGroup(zemVolumeApp::c3DScene::ModelHitGroup)) {
                    if (hit.object() == 1 && first.x < 0) first = p;
                    if (hit.object() == 2 && second.x < 0) second = p;
                }
            }
        // A failed assertion here ends SetUp and GoogleTest skips the test body, so tests can use
        // the three points without checking them. TearDown still runs.
        ASSERT_GE(first.x, 0);
        ASSERT_GE(second.x, 0);
        ASSERT_GE(empty.x, 0);
        // The scan leaves the hit of its last pick, at (63, 63), as the current one; this pick
        // makes every test start over nothing.
        view->pickAt(empty);
    }

    void TearDown() override {
        // A shown editor holds the view it is anchored to.
        if (pins->getPinEditorPopup()) pins->getPinEditorPopup()->setVisible(false);
        root->setDisplayable(false);
        view.reset();
        // Has to come before the application instance is cleared below, because handling messages
        // goes through that instance.
        handlePendingMessages();
        // Drops the fixture's reference alone; the property store holds another until the
        // PinManager entry is removed below.
        pins.reset();
        store().remove(Lumivor::KVRProperty::ModelManager);
        models.reset();
        store().remove(Lumivor::KVRProperty::PinManager);
        store().remove(Lumivor::KVRProperty::UndoManager);
        store().remove(Lumivor::KVRProperty::ToolManager);
        undo.reset();
        tools.reset();
        Lumivor::installStateServices(nullptr);
        Lumivor::installApplicationParts(nullptr);
        zemUtilities::cTimer::setUIApplicationCheck(nullptr);
        host::setMessageClock(nullptr);
        zemCore::cNativeApplicationBase::setInstance(nullptr);
    }

    // From (8, 8, 60) onto the middle of the dataset, 24 units across.
    void resetCamera() {
        // 24 units over 64 pixels make 0.375 units a pixel, so the cube centres, 8 units apart in
        // x and in y, appear about 21 pixels apart each way.
        view->lookFrom({8.0f, 8.0f, 60.0f}, {8.0f, 8.0f, 8.0f}, {0.0f, 1.0f, 0.0f}, {24.0f, 24.0f});
        view->setPivotPoint({8.0f, 8.0f, 8.0f}, true);
    }

    void hover(const zemMath::Point2<int>& point, zemUI::EventSource source = zemUI::EventSource::Mouse) {
        zemUI::HitTestEventArg event;
        event.location = point;
        event.inside = true;
        event.sourceEventType = source;
        view->onHitTest(event);
    }

    void touch(zemUI::TouchAction action, const zemMath::Point2<int>& point,
               zemUI::EventSource source = zemUI::EventSource::Mouse, zemUI::ModifierFlags modifiers = 0,
               zemUI::MouseButton button = zemUI::MouseButton::Left) {
        // A gesture is sent as one finger without a button, so the button argument has no effect
        // for that source.
        const bool gesture = source == zemUI::EventSource::Gesture;
        view->onTouch(zemUI::TouchEventArg(
            zemUI::sGestureInformation(point, gesture ? zemUI::MouseButton::None : button, modifiers, gesture ? 1 : 0,
                                       source),
            action, 0.1f));
    }

    static zemUI::ManipulationEventArg manipulation(const zemMath::Point2<int>& point, zemUI::MouseButton button,
                                                    std::uint8_t fingers, zemUI::ScrollPhase phase,
                                                    zemMath::Vector2<float> delta) {
        zemUI::ManipulationEventArg event;
        // The gesture information is a base of the event and is assigned as a whole through the
        // cast. Zero fingers mean the mouse, any other number a touch gesture.
        static_cast<zemUI::sGestureInformation&>(event) = zemUI::sGestureInformation(
            point, button, 0, fingers, fingers == 0 ? zemUI::EventSource::Mouse : zemUI::EventSource::Gesture);
        event.deltaTranslation = delta;
        // The net translation equals this event's own delta; it is not summed over the phases.
        event.netTranslation = delta;
        event.phase = phase;
        return event;
    }

    // A drag of (12, 6) pixels from the point in three steps, as the
    // recogniser delivers it; phases stop after the one given.
    void drag(const zemMath::Point2<int>& from, zemUI::MouseButton button, std::uint8_t fingers = 0,
              zemUI::ScrollPhase last = zemUI::ScrollPhase::Ended) {
        // From (10, 20) the events are Began at (10, 20), Changed at (22, 26) with the delta (12,
        // 6), and Ended at (22, 26) with none. Stopping at Began or Changed leaves the drag open,
        // so a test can look at the state in the middle of it.
        view->onManipulation(manipulation(from, button, fingers, zemUI::ScrollPhase::Began, {0.0f, 0.0f}));
        if (last == zemUI::ScrollPhase::Began) return;
        view->onManipulation(
            manipulation({from.x + 12, from.y + 6}, button, fingers, zemUI::ScrollPhase::Changed, {12.0f, 6.0f}));
        if (last == zemUI::ScrollPhase::Changed) return;
        view->onManipulation(
            manipulation({from.x + 12, from.y + 6}, button, fingers, zemUI::ScrollPhase::Ended, {0.0f, 0.0f}));
    }

    // Two notches forward at the point.
    void wheel(const zemMath::Point2<int>& at) {
        // No button and no fingers set the wheel apart from a drag. Began and Changed carry one
        // notch each, and Ended adds nothing.
        const zemUI::MouseButton none = zemUI::MouseButton::None;
        view->onManipulation(manipulation(at, none, 0, zemUI::ScrollPhase::Began, {0.0f, 1.0f}));
        view->onManipulation(manipulation(at, none, 0, zemUI::ScrollPhase::Changed, {0.0f, 1.0f}));
        view->onManipulation(manipulation(at, none, 0, zemUI::ScrollPhase::Ended, {0.0f, 0.0f}));
    }

    int hovered() const { return application.hovered->getValue(); }
    // Tests compare this before and after an action to see whether it was recorded as an undo
    // step.
    std::size_t steps() const { return undo->getHistory().size(); }
    // The pins of the User3D set at the time of the call, in the set's own order. Pins of the
    // dataset set are left out, and later additions do not appear in the returned list.
    std::vector<std::shared_ptr<zemVolumeApp::cPin>> userPins() const {
        std::vector<std::shared_ptr<zemVolumeApp::cPin>> found;
        pins->getPinSet(zemVolumeApp::PinSetType::User3D)->forEachPin(
            [&](const std::shared_ptr<zemVolumeApp::cPin>& pin) { found.push_back(pin); });
        return found;
    }

    void advance(std::chrono::milliseconds step) {
        clock->advance(step);
        // Handled after the step, so that what falls due at the new time has taken effect when the
        // call returns.
        handlePendingMessages();
    }

    static void handlePendingMessages() {
        // The cast holds because SetUp installs a cNativeApplication as the instance; call this
        // just between SetUp and the end of TearDown. The loop runs until the queue is empty, so
        // messages posted by a handler are handled too.
        auto& native = static_cast<zemCore::cNativeApplication&>(*zemCore::cNativeApplicationBase::getInstance());
        host::MSG message;
        while (host::peekMessage(message, host::PM_REMOVE)) native.handleMessage(message);
    }

    std::shared_ptr<host::cManualClock> clock = std::make_shared<host::cManualClock>();
    std::shared_ptr<cSceneInputParts> parts = std::make_shared<cSceneInputParts>();
    std::shared_ptr<Lumivor::cToolManager> tools;
    std::shared_ptr<Lumivor::cUndoManager> undo;
    std::shared_ptr<Lumivor::cKVRPinManager> pins;
    std::shared_ptr<Lumivor::cModelManager> models = std::make_shared<Lumivor::cModelManager>();
    std::shared_ptr<Lumivor::cModelSceneView> view;
    // Pixels are never negative, so -1 marks a point that the scan in SetUp has not found yet.
    zemMath::Point2<int> first{-1, -1}, second{-1, -1}, empty{-1, -1};
};

}  // namespace LumivorTest
