// The model scene view's input over the views' test dataset: the tools'
// taps, drags and wheel as the recogniser delivers them, highlights and
// their undo steps, pins, the pivot, cursors, finger counts, hover, the
// camera events and the popups hanging in the scene.

#include "app/views/tests/ModelSceneInputTestSupport.h"

#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaController.h"
#include "app/views/cScenePopupPointer.h"
#include "app/views/cPinEditorPopup.h"

#include "app/core/cUIManager.h"
#include "app/core/testing/cRecordingApplicationParts.h"

#include "ui/overlay/cOffscreenOverlayControlGraphicsView2D.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlColoredBackgroundContainer.h"
#include "scene/nodes/cTexture.h"
#include "canvas/image/cImage.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/windows/cFrame.h"
#include "ui/input/cKeyEvent.h"
#include "scenes/PinHit.h"
#include "scenes/cCrossSectionScene.h"
#include "scenes/cCrossSectionView.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/PlaneHit.h"
#include "scenes/PlaneStates.h"
#include "scenes/cPlane.h"
#include "scenes/cPlaneHitTestValidator.h"
#include "termdb/cColorTable.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTransform.h"
#include "canvas/cTextRegion.h"
#include "render/cRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <thread>

namespace {

using Lumivor::KVRProperty;
using Lumivor::ToolType;
using LumivorTest::cModelSceneInputFixture;
using zemMath::Vector3;
using zemUI::EventSource;
using zemUI::MouseButton;
using zemUI::TouchAction;
using namespace std::chrono_literals;

const zemMath::Color4<unsigned char> kOrange{232, 135, 26, 255};

enum class Motion { None, Turn, Pan, Zoom };

const char* motionName(Motion motion) {
    switch (motion) {
    case Motion::None: return "none";
    case Motion::Turn: return "turn";
    case Motion::Pan: return "pan";
    case Motion::Zoom: return "zoom";
    }
    return "?";
}

class cModelSceneViewInputTest : public cModelSceneInputFixture {
protected:
    zemVolumeApp::cVolumeAppIdentifiableObjectStateModel& objects() const {
        return *data.dataset->getObjectStateModel();
    }
    zemMorphidex::cColorTable& colors() const { return *data.dataset->getColorTable(); }

    // How the camera moved since the pose: a new orientation turned it; a
    // move across the line of sight panned it, one along it zoomed.
    Motion motionSince(const Vector3<float>& position, const zemMath::Quaternion& orientation) const {
        const auto& camera = *view->getStereoCamera();
        if (camera.orientation() != orientation) return Motion::Turn;
        const Vector3<float> moved = camera.position() - position;
        const float length = zemMath::length(moved);
        if (length < 1e-4f) return Motion::None;
        const float along = std::abs(zemMath::dot(moved, camera.viewDirection())) / length;
        return along > 0.5f ? Motion::Zoom : Motion::Pan;
    }

    // The first pixel of the pin's head under the pointer, (-1, -1) when
    // none is found.
    zemMath::Point2<int> pixelOfPin(const std::shared_ptr<zemVolumeApp::cPin>& pin) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                view->pickAt({x, y});
                const auto* hit = dynamic_cast<const zemVolumeApp::PinHit*>(view->getCurrentHit().get());
                if (hit && hit->pin == pin && hit->element() == zemVolumeApp::PinPartHead) return {x, y};
            }
        return {-1, -1};
    }
};

// Every tool with the inputs that change something in one tool or another:
// what changes in the state model, the undo steps, the pins and the camera.
TEST_F(cModelSceneViewInputTest, EachToolActsOnTheInputsAsItsTableSays) {
    store().setValue(KVRProperty::HighlightColor, kOrange);
    // Numbered pins open no editor, so every row starts free.
    pins->setPinNameMethod(zemVolumeApp::PinNameMethod::Number);
    enum class Input { TapCube, RightTapCube, TapEmpty, LeftDrag, RightDrag, MiddleDrag, FingerDrag, TwoFingers, Wheel };
    struct sRow {
        ToolType tool;
        Input input;
        bool highlighted;
        bool hidden;
        std::size_t steps;
        std::size_t newPins;
        Motion motion;
    };
    const sRow rows[] = {
        {ToolType::Highlight, Input::TapCube, true, false, 1, 0, Motion::None},
        {ToolType::Highlight, Input::RightTapCube, true, false, 1, 0, Motion::None},
        {ToolType::Highlight, Input::LeftDrag, false, false, 0, 0, Motion::Turn},
        {ToolType::Highlight, Input::RightDrag, false, false, 0, 0, Motion::Pan},
        {ToolType::Highlight, Input::MiddleDrag, false, false, 0, 0, Motion::Pan},
        {ToolType::Highlight, Input::FingerDrag, false, false, 0, 0, Motion::Turn},
        {ToolType::Highlight, Input::TwoFingers, false, false, 0, 0, Motion::Pan},
        {ToolType::Highlight, Input::Wheel, false, false, 0, 0, Motion::Zoom},
        {ToolType::Dissect, Input::TapCube, false, true, 1, 0, Motion::None},
        {ToolType::Dissect, Input::TapEmpty, false, false, 0, 0, Motion::None},
        {ToolType::Dissect, Input::LeftDrag, false, false, 0, 0, Motion::Turn},
        {ToolType::Pins, Input::TapCube, false, false, 1, 1, Motion::None},
        {ToolType::Pins, Input::RightTapCube, false, false, 0, 0, Motion::None},
        {ToolType::Pins, Input::TapEmpty, false, false, 0, 0, Motion::None},
        {ToolType::Pins, Input::LeftDrag, false, false, 0, 0, Motion::Turn},
        {ToolType::Move, Input::TapCube, false, false, 0, 0, Motion::None},
        {ToolType::Move, Input::LeftDrag, false, false, 0, 0, Motion::Pan},
        {ToolType::Move, Input::RightDrag, false, false, 0, 0, Motion::Turn},
        {ToolType::Move, Input::FingerDrag, false, false, 0, 0, Motion::Pan},
        {ToolType::Move, Input::TwoFingers, false, false, 0, 0, Motion::Pan},
        {ToolType::Move, Input::Wheel, false, false, 0, 0, Motion::Zoom},
        {ToolType::Rotate, Input::TapCube, false, false, 0, 0, Motion::None},
        {ToolType::Rotate, Input::LeftDrag, false, false, 0, 0, Motion::Turn},
        {ToolType::Rotate, Input::RightDrag, false, false, 0, 0, Motion::Pan},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "tool " << static_cast<int>(row.tool) << ", input "
                                        << static_cast<int>(row.input));
        tools->setTool(row.tool);
        objects().clearHighlights();
        objects().setVisible(1, true);
        pins->getPinSet(zemVolumeApp::PinSetType::User3D)->removeAllPins();
        resetCamera();
        view->pickAt(empty);
        const std::size_t stepsBefore = steps();
        const std::size_t pinsBefore = userPins().size();
        const Vector3<float> position = view->getStereoCamera()->position();
        const zemMath::Quaternion orientation = view->getStereoCamera()->orientation();

        switch (row.input) {
        case Input::TapCube: touch(TouchAction::Tapped, first); break;
        case Input::RightTapCube: touch(TouchAction::Tapped, first, EventSource::Mouse, 0, MouseButton::Right); break;
        case Input::TapEmpty: touch(TouchAction::Tapped, empty); break;
        case Input::LeftDrag: drag(empty, MouseButton::Left); break;
        case Input::RightDrag: drag(empty, MouseButton::Right); break;
        case Input::MiddleDrag: drag(empty, MouseButton::Center); break;
        case Input::FingerDrag: drag(empty, MouseButton::None, 1); break;
        case Input::TwoFingers: drag(empty, MouseButton::None, 2); break;
        case Input::Wheel: wheel({kSide / 2, kSide / 2}); break;
        }
        EXPECT_EQ(objects().isHighlighted(1), row.highlighted);
        EXPECT_EQ(objects().isVisible(1), !row.hidden);
        EXPECT_EQ(steps() - stepsBefore, row.steps);
        EXPECT_EQ(userPins().size() - pinsBefore, row.newPins);
        EXPECT_STREQ(motionName(motionSince(position, orientation)), motionName(row.motion));
    }
}

// The highlight rows: one group in a new colour, taken off outside a group
// in the same one, the default colour under the no-colour value, every
// highlight cleared on empty space.
TEST_F(cModelSceneViewInputTest, AHighlightTapIsOneUndoStepAndTheSameColourTakesItOff) {
    store().setValue(KVRProperty::HighlightColor, kOrange);
    const std::size_t before = steps();
    touch(TouchAction::Tapped, first);
    EXPECT_TRUE(objects().isHighlighted(1));
    EXPECT_EQ(colors().getColor(1, false), kOrange);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(undo->getUndoLabel().toStdString(), "Undo Highlight Structure");
    undo->undo();
    EXPECT_EQ(undo->getRedoLabel().toStdString(), "Redo Highlight Structure");
    undo->redo();
    undo->undo();
    EXPECT_FALSE(objects().isHighlighted(1));
    EXPECT_EQ(colors().getColor(1, false), LumivorTest::cViewsTestDataset::kColorOne) << "one undo takes both back";
    undo->redo();
    EXPECT_TRUE(objects().isHighlighted(1));

    struct sTap {
        const char* what;
        zemMath::Color4<unsigned char> color;
        bool onSecond;
        std::uint16_t object;
        bool highlighted;
        zemMath::Color4<unsigned char> shown;
    };
    const zemMath::Color4<unsigned char> green{10, 200, 30, 255};
    const sTap taps[] = {
        {"same colour", kOrange, false, 1, false, kOrange},
        {"again", kOrange, false, 1, true, kOrange},
        {"another colour", green, false, 1, true, green},
        {"no colour", zemMorphidex::cColorTable::noColor, true, 2, true,
         LumivorTest::cViewsTestDataset::kColorTwo},
    };
    for (const sTap& tap : taps) {
        SCOPED_TRACE(tap.what);
        store().setValue(KVRProperty::HighlightColor, tap.color);
        const std::size_t stepsBefore = steps();
        touch(TouchAction::Tapped, tap.onSecond ? second : first);
        EXPECT_EQ(objects().isHighlighted(tap.object), tap.highlighted);
        EXPECT_EQ(colors().getColor(tap.object, false), tap.shown);
        EXPECT_EQ(steps(), stepsBefore + 1);
    }
    touch(TouchAction::Tapped, empty);
    EXPECT_FALSE(objects().isHighlighted(1));
    EXPECT_FALSE(objects().isHighlighted(2));
}

// A left tap with Pins adds a User3D pin on the cube and the editor opens
// after the next frame; its action reaches the pin manager 500 ms after it
// closes. A wheel turn meanwhile moves nothing and records nothing.
TEST_F(cModelSceneViewInputTest, APinsTapAddsAPinOpenedInTheEditorAndTheWheelWaitsForIt) {
    tools->setTool(ToolType::Pins);
    touch(TouchAction::Tapped, first);
    const auto placed = userPins();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->getStructureId(), data.dataset->getStateModel()->getStructureIdForObject(1));
    EXPECT_TRUE(pins->isEditingPin());
    EXPECT_FALSE(pins->getPinEditorPopup());

    const Vector3<float> position = view->getStereoCamera()->position();
    const std::size_t stepsBefore = steps();
    wheel({kSide / 2, kSide / 2});
    EXPECT_EQ(view->getStereoCamera()->position(), position);
    EXPECT_EQ(steps(), stepsBefore);

    hover(second);
    paint(*view);
    ASSERT_TRUE(pins->getPinEditorPopup());
    EXPECT_EQ(hovered(), 0) << "the editor takes the pointer";
    pins->getPinEditorPopup()->setVisible(false);
    advance(490ms);
    EXPECT_TRUE(pins->isEditingPin());
    advance(20ms);
    EXPECT_FALSE(pins->isEditingPin());
    wheel({kSide / 2, kSide / 2});
    EXPECT_NE(view->getStereoCamera()->position(), position);

    pins->setPinNameMethod(zemVolumeApp::PinNameMethod::Number);
    resetCamera();
    touch(TouchAction::Tapped, second);
    EXPECT_EQ(userPins().size(), 2u);
    EXPECT_FALSE(pins->isEditingPin()) << "numbered pins are not opened";
}

// A Control-tap on a pin brings the section planes to it and keeps their
// rotation; a plain tap shows or hides its label.
TEST_F(cModelSceneViewInputTest, TapsOnAPinMoveThePlanesOrToggleItsLabel) {
    pins->setPinNameMethod(zemVolumeApp::PinNameMethod::Number);
    tools->setTool(ToolType::Pins);
    touch(TouchAction::Tapped, second);
    ASSERT_EQ(userPins().size(), 1u);
    const auto pin = userPins()[0];
    paint(*view);
    const zemMath::Point2<int> head = pixelOfPin(pin);
    ASSERT_GE(head.x, 0);

    const zemMath::Quaternion turned = zemMath::Quaternion::fromAxisAngle(0.3f, {0.0f, 0.0f, 1.0f});
    data.dataset->setPlaneTransform({{8.0f, 8.0f, 8.0f}, turned});
    tools->setTool(ToolType::Highlight);
    touch(TouchAction::Tapped, head, EventSource::Mouse, zemUI::ControlModifier);
    const auto& planes = data.dataset->getPlaneTransform();
    EXPECT_TRUE(planes.getTranslation().equalsWithin(pin->getPosition(), 1e-3f));
    EXPECT_FALSE(planes.getRotation() != turned);
    EXPECT_FALSE(objects().isHighlighted(2)) << "the tap was the pin's";

    const bool label = pin->isTextVisible();
    touch(TouchAction::Tapped, head);
    EXPECT_EQ(pin->isTextVisible(), !label);
    touch(TouchAction::Tapped, head);
    EXPECT_EQ(pin->isTextVisible(), label);
}

// A plain tap on a pin that stands on a shown plane brings the slice of
// that plane's cross-section area to the pin, and leaves its label.
TEST_F(cModelSceneViewInputTest, ATapOnAPinOnAPlaneBringsItsSliceToIt) {
    pins->setPinNameMethod(zemVolumeApp::PinNameMethod::Number);
    tools->setTool(ToolType::Pins);
    touch(TouchAction::Tapped, second);
    ASSERT_EQ(userPins().size(), 1u);
    const auto pin = userPins()[0];
    tools->setTool(ToolType::Highlight);

    store().setValue(KVRProperty::LessonIndex, zemCore::cString(u"https://lessons.example/start.html"));
    auto manager = std::make_shared<Lumivor::cUIManager>(std::make_shared<zemUI::cFrame>(zemCore::cString(u"main")),
                                                         nullptr, [](std::function<void()>) {});
    store().setValue(KVRProperty::UIManager, manager);
    const auto transverse = parts->getCrossSectionView(*manager->getAreaForAxis(2));
    ASSERT_NE(transverse, nullptr);
    transverse->getScene()->setDataset(data.dataset);

    // The transverse plane shows its slice 2 below the pin.
    const float pinZ = pin->getPosition().z;
    data.dataset->setPlaneTransform({{8.0f, 8.0f, pinZ - 2.0f}, zemMath::IdentityRotation});
    store().getPlaneManager(KVRProperty::PlaneManager)->getPlanes().at(2)->setDrawState(
        zemVolumeApp::PlaneDrawState::Image);
    paint(*view);
    const zemMath::Point2<int> head = pixelOfPin(pin);
    ASSERT_GE(head.x, 0);
    const auto graphic = pins->getPinSet(zemVolumeApp::PinSetType::User3D)->getGraphicalPin(pin, view->getScene());
    ASSERT_NE(graphic, nullptr);
    graphic->pinMode = zemVolumeApp::cGraphicalPin::Shown;
    graphic->stemMode = zemVolumeApp::cGraphicalPin::FollowsPin;

    const bool label = pin->isTextVisible();
    touch(TouchAction::Tapped, head);
    EXPECT_NEAR(data.dataset->getPlaneTransform().getTranslation().z, pinZ, 1e-3f);
    EXPECT_EQ(pin->isTextVisible(), label);

    // Off every shown plane the tap shows or hides the label instead.
    store().getPlaneManager(KVRProperty::PlaneManager)->getPlanes().at(2)->setDrawState(
        zemVolumeApp::PlaneDrawState::Hidden);
    graphic->pinMode = zemVolumeApp::cGraphicalPin::Shown;
    graphic->stemMode = zemVolumeApp::cGraphicalPin::FollowsPin;
    view->pickAt(head);
    touch(TouchAction::Tapped, head);
    EXPECT_EQ(pin->isTextVisible(), !label);
}

// The pivot moves only onto a model, and only Move and Rotate ask for
// double clicks.
TEST_F(cModelSceneViewInputTest, ADoubleTapMovesThePivotOnlyOntoAModel) {
    const Vector3<float> start = view->pivotPoint();
    tools->setTool(ToolType::Move);
    EXPECT_TRUE(view->isDoubleClickEnabled());
    touch(TouchAction::DoubleTapped, empty);
    EXPECT_EQ(view->pivotPoint(), start);
    touch(TouchAction::DoubleTapped, first);
    const Vector3<float> moved = view->pivotPoint();
    EXPECT_NE(moved, start);
    EXPECT_NEAR(moved.z, 6.0f, 0.05f) << "on the cube's front face";
    for (const ToolType tool : {ToolType::Highlight, ToolType::Dissect, ToolType::Pins}) {
        tools->setTool(tool);
        EXPECT_FALSE(view->isDoubleClickEnabled());
    }
    tools->setTool(ToolType::Rotate);
    EXPECT_TRUE(view->isDoubleClickEnabled());
}

// The transverse plane showing its slice between the cubes: a Dissect tap
// on it over a structure toggles the structure under the plane point, a
// double tap there leaves the pivot.
TEST_F(cModelSceneViewInputTest, APlaneOverAStructureTakesDissectTapsButNotThePivot) {
    // Through the octants of the labels of objects 1 and 2.
    data.dataset->setPlaneTransform({{8.0f, 8.0f, 4.0f}, zemMath::IdentityRotation});
    const auto planes = store().getPlaneManager(KVRProperty::PlaneManager)->getPlanes();
    planes.at(2)->setDrawState(zemVolumeApp::PlaneDrawState::Image);
    // The validator takes the dataset once the scene hands it over on the
    // main thread.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!view->getScene()->getPlaneHitValidator()->dataset() && std::chrono::steady_clock::now() < deadline) {
        handlePendingMessages();
        paint(*view);
        std::this_thread::yield();
    }
    ASSERT_NE(view->getScene()->getPlaneHitValidator()->dataset(), nullptr);
    paint(*view);
    zemMath::Point2<int> onPlane{-1, -1};
    std::uint16_t label = 0;
    for (int y = 1; y < kSide && onPlane.x < 0; y += 2)
        for (int x = 1; x < kSide && onPlane.x < 0; x += 2) {
            view->pickAt({x, y});
            const auto* plane = dynamic_cast<const zemVolumeApp::PlaneHit*>(view->getCurrentHit().get());
            if (plane && (plane->getMaskLabel() == 1 || plane->getMaskLabel() == 2)) {
                onPlane = {x, y};
                label = plane->getMaskLabel();
            }
        }
    ASSERT_GE(onPlane.x, 0) << "the plane shows over a structure";

    tools->setTool(ToolType::Dissect);
    const bool visible = objects().isVisible(label);
    touch(TouchAction::Tapped, onPlane);
    EXPECT_EQ(objects().isVisible(label), !visible);

    tools->setTool(ToolType::Rotate);
    view->pickAt(onPlane);
    ASSERT_NE(dynamic_cast<const zemVolumeApp::PlaneHit*>(view->getCurrentHit().get()), nullptr);
    const Vector3<float> pivot = view->pivotPoint();
    touch(TouchAction::DoubleTapped, onPlane);
    EXPECT_EQ(view->pivotPoint(), pivot);
}

TEST_F(cModelSceneViewInputTest, TheCursorFollowsTheToolTheDragAndThePins) {
    struct sRow {
        const char* what;
        ToolType tool;
        MouseButton button;
        // The drag is held at its start while the cursor is read.
        bool dragging;
        int cursor;
    };
    const sRow rows[] = {
        {"move", ToolType::Move, MouseButton::None, false, 3},
        {"move, panning", ToolType::Move, MouseButton::Left, true, 4},
        {"move, right drag turns", ToolType::Move, MouseButton::Right, true, 6},
        {"rotate", ToolType::Rotate, MouseButton::None, false, 6},
        {"rotate, right drag pans", ToolType::Rotate, MouseButton::Right, true, 4},
        {"highlight, turning", ToolType::Highlight, MouseButton::Left, true, 6},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        tools->setTool(row.tool);
        view->setMouseCursor(0);
        if (row.dragging) {
            drag(empty, row.button, 0, zemUI::ScrollPhase::Began);
            EXPECT_EQ(view->getMouseCursor(), row.cursor);
            view->onManipulation(manipulation(empty, row.button, 0, zemUI::ScrollPhase::Ended, {0.0f, 0.0f}));
        } else {
            view->updateCursor();
            EXPECT_EQ(view->getMouseCursor(), row.cursor);
        }
    }

    // Hovering tools show the tool's cursor, a pin open in the editor the
    // arrow; outside the view the cursor stays.
    tools->setTool(ToolType::Highlight);
    hover(first);
    EXPECT_EQ(view->getMouseCursor(), tools->getCursorType());
    tools->setTool(ToolType::Pins);
    touch(TouchAction::Tapped, first);
    ASSERT_TRUE(pins->isEditingPin());
    view->updateCursor();
    EXPECT_EQ(view->getMouseCursor(), 1);
    view->setMouseInside(false);
    view->setMouseCursor(4);
    view->updateCursor();
    EXPECT_EQ(view->getMouseCursor(), 4);
}

TEST_F(cModelSceneViewInputTest, FingerCountsAndTapBehaviourAreAnsweredByToolAndHover) {
    using zemUI::FingerCountFilter;
    struct sRow {
        const char* what;
        ToolType tool;
        bool inside;
        std::uint8_t previous, current;
        FingerCountFilter filter;
        std::int32_t value;
    };
    const sRow rows[] = {
        {"first finger", ToolType::Highlight, true, 0, 1, FingerCountFilter::Delay, 100},
        {"second finger, hovering", ToolType::Highlight, true, 1, 2, FingerCountFilter::RequiredFingerCount, 2},
        {"second finger, outside", ToolType::Highlight, false, 1, 2, FingerCountFilter::None, 0},
        {"second finger, move", ToolType::Move, true, 1, 2, FingerCountFilter::None, 0},
        {"third finger", ToolType::Dissect, true, 2, 3, FingerCountFilter::None, 0},
        {"back to one", ToolType::Dissect, true, 2, 1, FingerCountFilter::None, 0},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        tools->setTool(row.tool);
        view->setMouseInside(row.inside);
        application.hovered->setValue(1);
        zemUI::FingerCountChangedEventArg event;
        event.previousCount = row.previous;
        event.currentCount = row.current;
        view->onFingerCountChanged(event);
        EXPECT_EQ(event.filterType, row.filter);
        EXPECT_EQ(event.filterValue, row.value);
        EXPECT_EQ(hovered(), row.current > 1 ? 0 : 1);
    }

    // The recogniser waits for double taps only while the view does not
    // hover.
    for (const auto& [tool, behavior] : {std::pair{ToolType::Highlight, zemUI::RecognisePressAndHold},
                                         std::pair{ToolType::Move, zemUI::WaitForDoubleTap |
                                                                       zemUI::RecognisePressAndHold}}) {
        tools->setTool(tool);
        view->setMouseInside(true);
        zemUI::TapBehaviorRequestArg request;
        view->onTapBehaviorRequest(request);
        EXPECT_EQ(request.tapBehavior, zemUI::TapsRecognised | behavior);
    }

    // With Pins a second finger drops a placement.
    tools->setTool(ToolType::Pins);
    view->setMouseInside(true);
    touch(TouchAction::Held, first, EventSource::Gesture);
    EXPECT_TRUE(view->isHeld());
    ASSERT_TRUE(pins->isPlacingPin());
    zemUI::FingerCountChangedEventArg second;
    second.previousCount = 1;
    second.currentCount = 2;
    view->onFingerCountChanged(second);
    EXPECT_FALSE(pins->isPlacingPin());
    EXPECT_TRUE(userPins().empty());
}

TEST_F(cModelSceneViewInputTest, TouchHoverClearsFourSecondsAfterTheLastTouchAndMouseHoverStays) {
    tools->setTool(ToolType::Dissect);
    touch(TouchAction::Tapped, first, EventSource::Gesture);
    EXPECT_EQ(hovered(), 1);
    EXPECT_FALSE(objects().isVisible(1));
    advance(3990ms);
    EXPECT_EQ(hovered(), 1);
    advance(20ms);
    EXPECT_EQ(hovered(), 0);

    hover(second);
    EXPECT_EQ(hovered(), 2);
    advance(5000ms);
    EXPECT_EQ(hovered(), 2);
    // A gesture's hover test leaves Dissect's number to the touches.
    hover(empty, EventSource::Gesture);
    EXPECT_EQ(hovered(), 2);
    hover(empty);
    EXPECT_EQ(hovered(), 0);
}

// A press-and-hold with Pins on a cube starts a placement, which the drag
// moves and its end places; the next touch clears the held flag. A drag
// from a pin's head moves the pin.
TEST_F(cModelSceneViewInputTest, AHoldWithPinsPlacesAPinAndADragFromItsHeadMovesIt) {
    tools->setTool(ToolType::Pins);
    pins->setPinNameMethod(zemVolumeApp::PinNameMethod::Number);
    touch(TouchAction::Held, first, EventSource::Gesture);
    ASSERT_TRUE(pins->isPlacingPin());
    const Vector3<float> position = view->getStereoCamera()->position();
    for (const zemUI::ScrollPhase phase :
         {zemUI::ScrollPhase::Began, zemUI::ScrollPhase::Changed, zemUI::ScrollPhase::Ended})
        view->onManipulation(manipulation(first, MouseButton::None, 1, phase, {0.0f, 0.0f}));
    EXPECT_FALSE(pins->isPlacingPin());
    EXPECT_EQ(userPins().size(), 1u);
    EXPECT_EQ(view->getStereoCamera()->position(), position) << "the drag moved the pin, not the camera";
    touch(TouchAction::Released, first, EventSource::Gesture);
    EXPECT_FALSE(view->isHeld());

    // A left drag from the pin's head carries the pin to the other cube.
    const auto pin = userPins()[0];
    paint(*view);
    const zemMath::Point2<int> head = pixelOfPin(pin);
    ASSERT_GE(head.x, 0);
    view->onManipulation(manipulation(head, MouseButton::Left, 0, zemUI::ScrollPhase::Began, {0.0f, 0.0f}));
    EXPECT_EQ(pins->getDraggedPin(), pin);
    view->onManipulation(manipulation(second, MouseButton::Left, 0, zemUI::ScrollPhase::Changed,
                                      {static_cast<float>(second.x - head.x), static_cast<float>(second.y - head.y)}));
    view->onManipulation(manipulation(second, MouseButton::Left, 0, zemUI::ScrollPhase::Ended, {0.0f, 0.0f}));
    EXPECT_EQ(pins->getDraggedPin(), nullptr);
    EXPECT_GT(pin->getPosition().x, 8.0f) << "on the second cube";
    EXPECT_EQ(view->getStereoCamera()->position(), position);
}

// Each gesture is one camera event with the camera from its start, and a
// new pivot one centre-of-rotation event; nothing while there is no UI
// manager.
TEST_F(cModelSceneViewInputTest, AGestureIsOneCameraEventAndThePivotIsOne) {
    store().setValue(KVRProperty::LessonIndex, zemCore::cString(u"https://lessons.example/start.html"));
    auto manager = std::make_shared<Lumivor::cUIManager>(std::make_shared<zemUI::cFrame>(zemCore::cString(u"main")),
                                                         nullptr, [](std::function<void()>) {});
    ASSERT_NE(parts->made, nullptr);
    std::vector<std::pair<Vector3<float>, Vector3<float>>> cameras, pivots;
    parts->made->cameraChanged.addListener(1, [&](const zemGraphics::cCamera& now, const zemGraphics::cCamera& before) {
        cameras.emplace_back(now.position(), before.position());
    });
    parts->made->centerOfRotationChanged.addListener(
        1, [&](const Vector3<float>& now, const Vector3<float>& before) { pivots.emplace_back(now, before); });

    drag(empty, MouseButton::Right);
    EXPECT_TRUE(cameras.empty()) << "no UI manager published";
    store().setValue(KVRProperty::UIManager, manager);
    tools->setTool(ToolType::Move);
    const Vector3<float> start = view->getStereoCamera()->position();
    for (const MouseButton button : {MouseButton::Left, MouseButton::Right}) drag(empty, button);
    wheel({kSide / 2, kSide / 2});
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(cameras[0].second, start);
    EXPECT_EQ(cameras[1].second, cameras[0].first);
    EXPECT_EQ(cameras[2].first, view->getStereoCamera()->position());

    resetCamera();
    pivots.clear();
    const Vector3<float> pivot = view->pivotPoint();
    touch(TouchAction::DoubleTapped, first);
    ASSERT_EQ(pivots.size(), 1u);
    EXPECT_EQ(pivots[0].second, pivot);
    EXPECT_EQ(pivots[0].first, view->pivotPoint());

}

// A recording button: what the pointer did to it and the characters typed
// into it.
class cRecordingPopupButton : public zemUI::cOverlayControlButton {
public:
    cRecordingPopupButton() : cOverlayControlButton({10, 10, 40, 20}, 0, false) {
        setTitle(zemCore::cString(u"OK"));
        setTitleFont(std::make_shared<zemGraphics::cFont>(zemCore::cString(u"DejaVu Sans"), 12, false, false));
    }
    bool acceptsFocus() override { return true; }
    zemUI::KeyEventAction handleKeyEvent(const zemUI::cKeyEvent& event) override {
        if (event.action() == zemUI::KeyEventKind::Typed) typed += static_cast<char>(event.rawCode());
        return zemUI::KeyConsumed;
    }
    std::string typed;
};

// A popup hanging between the camera and the first cube: the ray through
// it hits the popup at its distance; leaving it lets the button go; typed
// characters reach the control in focus.
TEST_F(cModelSceneViewInputTest, APopupInTheSceneTakesThePointerBeforeTheModels) {
    auto content = std::make_shared<zemUI::cOverlayControlContainer>(zemMath::Rectangle<int>(0, 0, 60, 40));
    auto button = std::make_shared<cRecordingPopupButton>();
    content->insertControl(button, 0);
    auto stripe = std::make_shared<zemUI::cOverlayControlColoredBackgroundContainer>();
    stripe->setBounds({0, 0, 60, 4});
    stripe->setCustomColor(5, {1.0f, 0.0f, 0.0f, 1.0f});
    content->insertControl(stripe, 1);
    auto popup = std::make_shared<zemUI::cOffscreenOverlayControlGraphicsView2D>(content, zemMath::Dimension2<int>{60, 40},
                                                                                 zemMath::Vector2<float>{6.0f, 4.0f});
    // On the ray through the first cube's pixel, at z = 20 between the
    // camera and the cube (z 2 to 6), facing the camera.
    Vector3<float> origin;
    const Vector3<float> ray = view->getRenderer()->pixelRay(*view->camera(), first.x, first.y, {kSide, kSide}, origin);
    const Vector3<float> centre = origin + ray * ((20.0f - origin.z) / ray.z);
    popup->getPlacement()->setTranslation(centre);
    Lumivor::cScenePopupPointer& pointer = view->getPopupPointer();
    pointer.addPopup(popup);
    pointer.setActive(true);

    // The view's pixel ray at the quad's centre finds the button's pixel.
    float t = 0.0f;
    zemMath::Point2<int> pixel;
    ASSERT_TRUE(popup->hitTestRay(centre + Vector3<float>(0.0f, 0.0f, 40.0f), {0.0f, 0.0f, -1.0f}, t, pixel));
    EXPECT_NEAR(t, 40.0f, 1e-4f);
    EXPECT_EQ(pixel, (zemMath::Point2<int>{30, 20}));
    const zemMath::Rectangle<int> bounds = button->getBounds();
    EXPECT_TRUE(pixel.x >= bounds.x && pixel.x < bounds.x + bounds.width && pixel.y >= bounds.y &&
                pixel.y < bounds.y + bounds.height);

    view->pickAt(first);
    ASSERT_TRUE(pointer.hasTarget());
    const auto& hit = *view->getCurrentHit();
    ASSERT_NE(dynamic_cast<const zemGraphics::MeshHit*>(&hit), nullptr);
    EXPECT_EQ(hit.node(), popup->getNode());
    EXPECT_NEAR(hit.location().z, 20.0f, 0.05f);
    EXPECT_GT(hit.normal().z, 0.9f) << "back along the ray";
    EXPECT_EQ(button->getVisualState(), 1) << "hovered";

    // Pressed and dragged off the popup: one last position outside its
    // edge with the button up, and nothing acts.
    int actions = 0;
    button->actionPerformed.addListener(1, [&] { ++actions; });
    touch(TouchAction::Contact, first);
    EXPECT_TRUE(pointer.isPressed());
    EXPECT_EQ(button->getVisualState(), 2) << "pressed";
    button->setFocused(true);
    zemUI::KeyEventAction action = zemUI::KeyNotConsumed;
    for (const char character : {'a', 'b'})
        view->keyEvent.fire(zemUI::cKeyEvent(zemUI::KeyEventKind::Typed, character, 0, 0, false, nullptr), action);
    EXPECT_EQ(button->typed, "ab");

    view->pickAt(second);
    EXPECT_FALSE(pointer.hasTarget());
    EXPECT_FALSE(pointer.isPressed());
    const zemMath::Point2<int> outside = pointer.getPixel();
    EXPECT_TRUE(outside.x == -1 || outside.x == 60);
    EXPECT_TRUE(outside.y == -1 || outside.y == 40);
    EXPECT_EQ(button->getVisualState(), 0);
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(view->getCurrentHit()->matchesGroup(zemVolumeApp::c3DScene::ModelHitGroup));

    // Drawn into its texture with the frame, the top of the content at the
    // quad's top (the texture's last row); a disabled popup is passed by.
    paint(*view);
    const zemImaging::cImage& texture = *popup->getTexture()->image();
    const auto texel = [&](unsigned x, unsigned y) {
        const std::uint8_t* p = texture.data() + y * texture.rowBytes() + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(texel(30, texture.height() - 1), (std::array<int, 3>{255, 0, 0})) << "the red top stripe";
    EXPECT_NE(texel(30, 0), (std::array<int, 3>{255, 0, 0}));
    popup->getNode()->setEnabled(false);
    view->pickAt(first);
    EXPECT_FALSE(pointer.hasTarget());
    EXPECT_EQ(view->getCurrentHit()->object(), 1);
}

// The dissection area's label shows for a Move or Rotate hold as for a
// hovering tool.
TEST_F(cModelSceneViewInputTest, TheAreasLabelShowsForAHoldWithMove) {
    auto area = Lumivor::cDissectionArea::create();
    auto& areaView = *area->getController()->getModelSceneView();
    const auto& label = *area->getController()->getStructureLabel();
    area->getController()->onDatasetChanged(data.dataset, nullptr);
    show(area->getController()->getModelSceneView(), kSide, kSide);
    tools->setTool(ToolType::Move);
    areaView.setMouseInside(true);
    application.hovered->setValue(1);
    EXPECT_FALSE(label.isVisible());
    areaView.onTouch(zemUI::TouchEventArg(
        zemUI::sGestureInformation(empty, MouseButton::None, 0, 1, EventSource::Gesture), TouchAction::Held, 0.6f));
    ASSERT_TRUE(areaView.isHeld());
    application.hovered->setValue(2);
    EXPECT_TRUE(label.isVisible()) << label.text().toStdString();
    tools->setTool(ToolType::Dissect);
    application.hovered->setValue(1);
    EXPECT_TRUE(label.isVisible()) << "hover-active";
    areaView.setMouseInside(false);
    tools->setTool(ToolType::Highlight);
    EXPECT_FALSE(label.isVisible());
}

// Pictures at 64 x 64: the tapped cube's lit faces in the blend of the
// highlight colour, a dissected cube gone to the background.
TEST_F(cModelSceneViewInputTest, TheTappedCubeShowsTheHighlightAndDissectedItGoes) {
    paint(*view);
    const LumivorTest::Rgb background = pixel(paint(*view), empty.x, empty.y);
    const LumivorTest::Rgb plain = pixel(paint(*view), first.x, first.y);
    EXPECT_GT(brightness(plain), brightness(background) + 30);

    store().setValue(KVRProperty::HighlightColor, kOrange);
    touch(TouchAction::Tapped, first);
    const auto& highlighted = paint(*view);
    keep(highlighted, "3d-highlight-tap.png");
    const LumivorTest::Rgb tinted = pixel(highlighted, first.x, first.y);
    // The model's colour at 0.35 over the lit surface, in the encoded values
    // the frame holds.
    const std::array<int, 3> orange{kOrange.red, kOrange.green, kOrange.blue};
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(tinted[k], std::lround(0.35f * static_cast<float>(orange[k]) + 0.65f * static_cast<float>(plain[k])),
                    4)
            << "channel " << k;

    tools->setTool(ToolType::Dissect);
    touch(TouchAction::Tapped, first);
    const auto& dissected = paint(*view);
    keep(dissected, "3d-dissect-tap.png");
    EXPECT_EQ(pixel(dissected, first.x, first.y), background);
}

}  // namespace
