// The prosection area and its scene view over a prosection made of the
// small sample dataset's models: the series and the hit tester, pins placed,
// toggled, dragged and edited, the cursors, the recogniser's questions, the
// camera operations and the area's events; a 64 x 64 picture of a pin, and
// with LUMIVOR_SNAPSHOTS set the area at 1280 x 800 ("prosection-area.png").

#include "app/views/tests/ProsectionSceneViewTestSupport.h"

#include "app/views/cPinEditorPopup.h"
#include "app/core/cUIManager.h"
#include "app/core/testing/cRecordingApplicationParts.h"

#include "scenes/cDatasetHitTester.h"
#include "scenes/cGraphicalPin.h"
#include "render/cRenderer.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSphere.h"
#include "ui/layout/cBorderLayoutManager.h"
#include "ui/windows/cFrame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Lumivor::KVRProperty;
using Lumivor::ToolType;
using LumivorTest::cProsectionSceneViewFixture;
using zemMath::Vector3;
using zemUI::EventSource;
using zemUI::TouchAction;
using namespace std::chrono_literals;

// The cursor names as cursor types of their own.
class cProsectionCursorNames {
public:
    cProsectionCursorNames() {
        std::int32_t id = kFirst;
        for (const char16_t* name : {u"HighlightPlus", u"HighlightInvalid"}) {
            zemUI::mouseCursorTypes()[id] = std::make_shared<zemUI::cMouseCursorType>(id, zemCore::cString(name));
            ++id;
        }
    }
    ~cProsectionCursorNames() {
        for (std::int32_t id = kFirst; id < kFirst + 2; ++id) zemUI::mouseCursorTypes().erase(id);
    }
    static constexpr std::int32_t kFirst = 301;
};

// The series hangs in the scene once; the shown prosection carries the
// view's hit tester (mode 1) on the current dataset, the one left loses it.
TEST_F(cProsectionSceneViewFixture, TheSeriesHangsInTheSceneAndTheShownProsectionCarriesTheHitTester) {
    const auto& space = view->getScene()->getProsectionSpaceNode();
    EXPECT_GE(space->indexOfChild(series->getSceneNode().get()), 0);
    const auto& tester = view->getDatasetHitTester();
    ASSERT_TRUE(tester);
    EXPECT_EQ(tester->mode(), zemVolumeApp::cDatasetHitTester::Mode::Prosection);
    EXPECT_EQ(tester->source(), data->dataset);
    EXPECT_EQ(prosection->getHitTester(), tester);
    EXPECT_GE(surfacePixel().x, 0) << "the surface is hit in group 5";

    hideProsection();
    EXPECT_EQ(prosection->getHitTester(), nullptr);
    application->activate(nullptr);
    EXPECT_EQ(tester->source(), nullptr);
}

// The area: its one view fills it without a gap; the view is the 3D view's
// sister (4 samples, the reference orientation, the camera above the
// origin at first).
TEST_F(cProsectionSceneViewFixture, TheAreaIsFilledByItsOneView) {
    EXPECT_EQ(area->getSceneView(), area->getSceneView());
    EXPECT_EQ(area->getSceneView().get(), view.get());
    const auto layout = std::dynamic_pointer_cast<zemUI::cBorderLayoutManager>(area->getLayoutManager());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->getGap(), 0);
    EXPECT_EQ(layout->getRegionComponent(zemUI::cBorderLayoutManager::kCentre), area->getSceneView());

    const auto fresh = Lumivor::cProsectionArea::create();
    const auto& camera = *fresh->getProsectionSceneView()->getSceneCamera();
    EXPECT_EQ(camera.position(), (Vector3<float>{0.0f, 1000.0f, 0.0f}));
    EXPECT_NEAR(camera.viewDirection().y, -1.0f, 1e-5f);
    EXPECT_NEAR(camera.upVector().z, -1.0f, 1e-5f);
    // A camera change gives the scene's clipping.
    EXPECT_EQ(view->getSceneCamera()->farDistance(), 5000.0f);
    EXPECT_EQ(view->getSceneCamera()->nearDistance(), 5.0f) << "a thousandth of the far distance";
}

// A prosection keeps its dataset's coordinates, far from the origin the
// start position looks at: shown, it is looked down on from above with its
// box in the middle of the view.
TEST_F(cProsectionSceneViewFixture, AProsectionShownIsFramedFromAbove) {
    hideProsection();
    view->lookFrom({0.0f, 1000.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {100.0f, 100.0f});
    showProsection();
    const auto& camera = *view->getSceneCamera();
    const auto [low, high] = sceneBounds();
    const Vector3<float> centre = 0.5f * (low + high);
    EXPECT_NEAR(camera.viewDirection().y, -1.0f, 1e-5f) << "from above";
    EXPECT_NEAR(camera.upVector().z, -1.0f, 1e-5f);
    EXPECT_GT(camera.position().y, high.y);
    const Vector3<float> offAxis = zemMath::cross(centre - camera.position(), camera.viewDirection());
    EXPECT_LT(std::sqrt(offAxis.x * offAxis.x + offAxis.y * offAxis.y + offAxis.z * offAxis.z), 0.01f)
        << "the box's centre on the line of sight";
}

// A Pins tap on the surface with the Left button: one UserProsection pin
// (structure 0, the normal space up y and x) in one undo step, the editor
// after the next frame, the edit handed over 500 ms after it closes; the
// Right button places nothing; numbered pins open no editor.
TEST_F(cProsectionSceneViewFixture, APinsTapOnTheSurfaceAddsOneUserPinAsOneUndoStep) {
    const zemMath::Point2<int> surface = surfacePixel();
    ASSERT_GE(surface.x, 0);
    undo->clear();
    touch(TouchAction::Tapped, surface, EventSource::Mouse, zemUI::MouseButton::Right);
    EXPECT_TRUE(userPins().empty());

    touch(TouchAction::Tapped, surface);
    const auto placed = userPins();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->getStructureId(), 0);
    EXPECT_EQ(placed[0]->getNormalSpaceUp(), (Vector3<float>{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(placed[0]->getNormalSpaceX(), (Vector3<float>{1.0f, 0.0f, 0.0f}));
    const Vector3<float> expected = view->getSceneHit()->location();
    EXPECT_LT(zemMath::length(placed[0]->getPosition() - expected), 1e-3f) << "in the prosection's coordinates";
    const Vector3<float> towardsCamera = view->getScene()->getSceneToProsectionTransform().transformVector(
        -view->getSceneCamera()->viewDirection());
    EXPECT_LT(zemMath::length(placed[0]->getTextNormal() - towardsCamera), 1e-3f) << "the label faces the camera";
    EXPECT_EQ(undo->getHistory().size(), 1u);
    EXPECT_EQ(undo->getUndoLabel(), u"Undo New Pin Added");

    EXPECT_TRUE(pins->isEditingPin());
    EXPECT_FALSE(pins->getPinEditorPopup());
    paint();
    ASSERT_TRUE(pins->getPinEditorPopup());
    pins->getPinEditorPopup()->setVisible(false);
    advance(490ms);
    EXPECT_TRUE(pins->isEditingPin());
    advance(20ms);
    EXPECT_FALSE(pins->isEditingPin());

    undo->clear();
    undo->undo();
    pins->setPinNameMethod(zemVolumeApp::PinNameMethod::Number);
    touch(TouchAction::Tapped, surface);
    EXPECT_EQ(userPins().size(), 2u);
    EXPECT_FALSE(pins->isEditingPin());
    EXPECT_EQ(undo->getHistory().size(), 1u);
    undo->undo();
    EXPECT_EQ(userPins().size(), 1u) << "one undo takes the new pin away";
    EXPECT_EQ(undo->getRedoLabel(), u"Redo New Pin Added");
}

// A tap on a pin with another tool shows or hides its label, and back.
TEST_F(cProsectionSceneViewFixture, ATapOnAPinTogglesItsLabelAndBack) {
    tools->setTool(ToolType::Highlight);
    const auto pin = prosectionPin();
    ASSERT_TRUE(pin);
    const zemMath::Point2<int> head = pinPixel(pin, zemVolumeApp::PinPartHead);
    ASSERT_GE(head.x, 0);
    const bool shown = pin->isTextVisible();
    for (const EventSource source : {EventSource::Mouse, EventSource::Gesture}) {
        touch(TouchAction::Tapped, head, source);
        EXPECT_EQ(pin->isTextVisible(), !shown);
        touch(TouchAction::Tapped, head, source);
        EXPECT_EQ(pin->isTextVisible(), shown);
    }
    touch(TouchAction::NoTapped, head);
    EXPECT_EQ(pin->isTextVisible(), shown) << "only a tap toggles";
    EXPECT_TRUE(userPins().empty());
}

// A press-and-hold of a finger on the surface starts a placement, the end
// of the drag commits it where the finger is; a second finger cancels one.
TEST_F(cProsectionSceneViewFixture, HoldDragAndReleaseCommitsAPlacementAndASecondFingerCancelsIt) {
    const zemMath::Point2<int> surface = surfacePixel();
    ASSERT_GE(surface.x, 0);
    touch(TouchAction::Held, surface, EventSource::Gesture);
    EXPECT_TRUE(pins->isPlacingPin());
    drag(zemUI::ScrollPhase::Began, surface);
    drag(zemUI::ScrollPhase::Changed, surface);
    drag(zemUI::ScrollPhase::Ended, surface);
    EXPECT_FALSE(pins->isPlacingPin());
    ASSERT_EQ(userPins().size(), 1u);
    pins->finishPinEdit(zemVolumeApp::PinEditAction::Deselect);

    const Vector3<float> before = view->getSceneCamera()->position();
    // The new pin's head may cover the first pixel, facing the camera.
    const zemMath::Point2<int> bare = surfacePixel();
    ASSERT_GE(bare.x, 0);
    touch(TouchAction::Held, bare, EventSource::Gesture);
    ASSERT_TRUE(pins->isPlacingPin());
    zemUI::FingerCountChangedEventArg second;
    second.previousCount = 1;
    second.currentCount = 2;
    view->onFingerCountChanged(second);
    EXPECT_FALSE(pins->isPlacingPin());
    drag(zemUI::ScrollPhase::Ended, bare);
    EXPECT_EQ(userPins().size(), 1u);
    EXPECT_EQ(view->getSceneCamera()->position(), before);
}

// The pin's head drags it: pressed there, it follows the finger and lands
// where the drag ends.
TEST_F(cProsectionSceneViewFixture, DraggingAPinsHeadMovesIt) {
    const zemMath::Point2<int> surface = surfacePixel();
    ASSERT_GE(surface.x, 0);
    pins->setPinNameMethod(zemVolumeApp::PinNameMethod::Number);
    touch(TouchAction::Tapped, surface);
    ASSERT_EQ(userPins().size(), 1u);
    const auto pin = userPins()[0];
    paint();
    const zemMath::Point2<int> head = pinPixel(pin, zemVolumeApp::PinPartHead);
    ASSERT_GE(head.x, 0);
    const Vector3<float> start = pin->getPosition();
    const zemMath::Point2<int> target = findPixel([&](const zemGraphics::NodeHit& hit) {
        return hit.matchesGroup(5) && zemMath::length(view->getScene()->getSceneToProsectionTransform().transformPoint(hit.location()) -
                                                       start) > 5.0f;
    });
    ASSERT_GE(target.x, 0);

    view->pickAt(head);
    drag(zemUI::ScrollPhase::Began, head);
    EXPECT_EQ(pins->getDraggedPin(), pin);
    drag(zemUI::ScrollPhase::Changed, target);
    drag(zemUI::ScrollPhase::Ended, target);
    EXPECT_FALSE(pins->getDraggedPin());
    EXPECT_GT(zemMath::length(pin->getPosition() - start), 5.0f);
}

// The camera's share of the manipulations: two fingers away from a pin
// twist and pinch, a wheel step zooms also over a pin, one finger or a
// button away from a pin turns or pans; anything else is dropped.
TEST_F(cProsectionSceneViewFixture, ManipulationsMoveTheCameraAwayFromPinsAndTheWheelEverywhere) {
    const zemMath::Point2<int> head = pinPixel(prosectionPin(), zemVolumeApp::PinPartHead);
    const zemMath::Point2<int> surface = surfacePixel();
    ASSERT_GE(head.x, 0);
    ASSERT_GE(surface.x, 0);
    using zemUI::MouseButton;
    const struct {
        const char* name;
        ToolType tool;
        bool onPin;
        std::uint8_t fingers;
        MouseButton button;
        bool moves;
    } rows[] = {
        {"OneFingerTurns", ToolType::Highlight, false, 1, MouseButton::None, true},
        {"OneFingerOnAPinIsDropped", ToolType::Highlight, true, 1, MouseButton::None, false},
        {"LeftDragTurns", ToolType::Rotate, false, 0, MouseButton::Left, true},
        {"RightDragPans", ToolType::Move, false, 0, MouseButton::Right, true},
        {"RightDragOnAPinIsDropped", ToolType::Move, true, 0, MouseButton::Right, false},
        {"WheelZoomsOverAPin", ToolType::Highlight, true, 0, MouseButton::None, true},
        {"TwoFingersPinch", ToolType::Highlight, false, 2, MouseButton::None, true},
        {"TwoFingersOnAPinAreDropped", ToolType::Highlight, true, 2, MouseButton::None, false},
        {"PinsWithoutAPinInHandTurns", ToolType::Pins, false, 1, MouseButton::None, true},
    };
    auto& camera = *view->getSceneCamera();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tools->setTool(row.tool);
        lookFromAbove(1.2f);
        const zemMath::Point2<int> point = row.onPin ? head : surface;
        view->pickAt(point);
        const Vector3<float> position = camera.position();
        const zemMath::Quaternion turn = camera.orientation();
        zemUI::ManipulationEventArg event;
        static_cast<zemUI::sGestureInformation&>(event) = zemUI::sGestureInformation(
            point, row.button, 0, row.fingers, row.fingers ? EventSource::Gesture : EventSource::Mouse);
        event.phase = zemUI::ScrollPhase::Changed;
        const bool wheel = row.fingers == 0 && row.button == MouseButton::None;
        event.deltaTranslation = wheel ? zemMath::Vector2<float>(0.0f, 1.0f) : zemMath::Vector2<float>(12.0f, 8.0f);
        if (row.fingers == 2) event.deltaScale = 1.25f;
        view->onManipulation(event);
        const zemMath::Quaternion now = camera.orientation();
        const bool turned = std::abs(now.x * turn.x + now.y * turn.y + now.z * turn.z + now.w * turn.w) < 0.99999f;
        EXPECT_EQ(zemMath::length(camera.position() - position) > 1e-3f || turned, row.moves);
    }
    EXPECT_TRUE(userPins().empty());
}

// The cursor over a pin, over the surface and over nothing, per tool; a
// selected pin keeps the arrow with the Pins tool while nothing is placed.
TEST_F(cProsectionSceneViewFixture, TheCursorFollowsPinsAndTheSurface) {
    cProsectionCursorNames names;
    const auto pin = prosectionPin();
    const zemMath::Point2<int> head = pinPixel(pin, zemVolumeApp::PinPartHead);
    const zemMath::Point2<int> surface = surfacePixel();
    ASSERT_GE(head.x, 0);
    ASSERT_GE(surface.x, 0);
    const zemUI::MouseCursor plus = zemUI::findMouseCursorTypeId(zemCore::cString(u"HighlightPlus"));
    const zemUI::MouseCursor invalid = zemUI::findMouseCursorTypeId(zemCore::cString(u"HighlightInvalid"));
    constexpr zemUI::MouseCursor kLeft = 9;  // set before each row: what a tool that leaves the cursor shows
    const struct {
        const char* name;
        ToolType tool;
        zemMath::Point2<int> point;
        bool selected;
        zemUI::MouseCursor cursor;
    } rows[] = {
        {"PinsOverAPin", ToolType::Pins, head, false, 1},
        {"PinsOverTheSurface", ToolType::Pins, surface, false, plus},
        {"PinsOverNothing", ToolType::Pins, emptyPixel(), false, invalid},
        {"PinsWithASelectedPin", ToolType::Pins, surface, true, 1},
        {"HighlightOverAPin", ToolType::Highlight, head, false, 1},
        {"HighlightOverTheSurface", ToolType::Highlight, surface, false, kLeft},
        {"MoveOverNothing", ToolType::Move, emptyPixel(), false, kLeft},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tools->setTool(row.tool);
        pins->selectPin(row.selected ? pin : nullptr);
        view->setMouseCursor(kLeft);
        hover(row.point);
        EXPECT_EQ(view->getMouseCursor(), row.cursor);
    }
    pins->selectPin(nullptr);
    view->setMouseInside(false);
    view->setMouseCursor(kLeft);
    tools->setTool(ToolType::Pins);
    hover(surface);
    EXPECT_EQ(view->getMouseCursor(), kLeft) << "only while the mouse is inside";
}

// The first finger waits 100 ms; press-and-hold only with the Pins tool, a
// double tap always (the pivot moves only onto the surface).
TEST_F(cProsectionSceneViewFixture, FingerCountsTapBehaviourAndThePivot) {
    const struct {
        std::uint8_t previous, current;
        zemUI::FingerCountFilter filter;
        std::int32_t value;
    } counts[] = {
        {0, 1, zemUI::FingerCountFilter::Delay, 100},
        {1, 2, zemUI::FingerCountFilter::None, 0},
        {2, 1, zemUI::FingerCountFilter::None, 0},
    };
    for (const auto& row : counts) {
        zemUI::FingerCountChangedEventArg event;
        event.previousCount = row.previous;
        event.currentCount = row.current;
        view->onFingerCountChanged(event);
        EXPECT_EQ(event.filterType, row.filter) << int(row.previous) << " to " << int(row.current);
        EXPECT_EQ(event.filterValue, row.value);
    }
    for (const ToolType tool : {ToolType::Pins, ToolType::Rotate}) {
        tools->setTool(tool);
        zemUI::TapBehaviorRequestArg request;
        view->onTapBehaviorRequest(request);
        EXPECT_EQ(request.tapBehavior, zemUI::TapsRecognised | zemUI::WaitForDoubleTap |
                                           (tool == ToolType::Pins ? zemUI::RecognisePressAndHold : 0));
    }

    const Vector3<float> pivot = view->pivotPoint();
    touch(TouchAction::DoubleTapped, emptyPixel());
    EXPECT_EQ(view->pivotPoint(), pivot) << "a double tap on nothing leaves the pivot";
    const zemMath::Point2<int> surface = surfacePixel();
    touch(TouchAction::DoubleTapped, surface);
    EXPECT_EQ(view->pivotPoint(), view->getCurrentHit()->location());
}

// Standard views outside 0 to 5 are the first; a fit asked before the view
// can draw waits for its first frame.
TEST_F(cProsectionSceneViewFixture, StandardViewsOutsideTheSixAreTheFirstAndAFitWaitsForTheFirstFrame) {
    auto& camera = *view->getSceneCamera();
    view->rotateToStandardView(0);
    const Vector3<float> first = camera.position();
    const zemMath::Quaternion turn = camera.orientation();
    for (const int asked : {7, -1}) {
        view->rotateToStandardView(4);
        EXPECT_GT(zemMath::length(camera.position() - first), 1.0f);
        view->rotateToStandardView(asked);
        EXPECT_LT(zemMath::length(camera.position() - first), 1e-2f) << asked;
        const zemMath::Quaternion now = camera.orientation();
        EXPECT_GT(std::abs(now.x * turn.x + now.y * turn.y + now.z * turn.z + now.w * turn.w), 0.9999f) << asked;
    }

    const auto fresh = Lumivor::cProsectionArea::create();
    const auto& freshView = *fresh->getProsectionSceneView();
    const Vector3<float> before = freshView.getSceneCamera()->position();
    fresh->getProsectionSceneView()->fitSize(200.0f, 100.0f);
    EXPECT_EQ(freshView.getSceneCamera()->position(), before);
    root->removeComponent(area);
    area = fresh;
    view = fresh->getProsectionSceneView();
    show(kSide, kSide);
    paint();
    // Square, 45 degrees of a monitor of the view's width: tan(22.5) = 0.414.
    const float distance = 200.0f / (2.0f * std::tan(freshView.getSceneCamera()->perspectiveViewAngle() / 2.0f));
    EXPECT_NEAR(freshView.getSceneCamera()->focalDistance, distance, distance * 1e-4f);
    EXPECT_NEAR(zemMath::length(freshView.getSceneCamera()->focalPoint()), 0.0f, 1e-2f);
    EXPECT_EQ(freshView.getCameraSnapshot().position(), freshView.getSceneCamera()->position());
}

// The parts that make the area, over the recording double.
class cProsectionAreaParts : public LumivorTest::cRecordingApplicationParts {
public:
    explicit cProsectionAreaParts(std::shared_ptr<Lumivor::cProsectionArea> area) : made(std::move(area)) {}
    std::shared_ptr<zemUI::cComponent> makeProsectionArea() override { return made; }
    bool isProsectionArea(const zemUI::cComponent& area) override { return &area == made.get(); }
    std::shared_ptr<Lumivor::cProsectionArea> made;
};

// The fits and the pivot reach the area's events through the UI manager of
// KVRProperty::UIManager: nothing is fired (nor read) before it is published.
TEST_F(cProsectionSceneViewFixture, TheCameraAndPivotEventsWaitForThePublishedUIManager) {
    // The undo manager follows the UI manager's areas through a state
    // coordinator, which this test has not.
    store().remove(KVRProperty::UndoManager);
    undo.reset();
    auto parts = std::make_shared<cProsectionAreaParts>(area);
    Lumivor::installApplicationParts(parts);
    store().setValue(KVRProperty::LessonIndex, zemCore::cString(u"https://lessons.example/start.html"));
    auto manager = std::make_shared<Lumivor::cUIManager>(std::make_shared<zemUI::cFrame>(zemCore::cString(u"main")),
                                                         nullptr, [](std::function<void()>) {});
    ASSERT_TRUE(parts->made);
    std::vector<std::pair<float, float>> fits;
    std::vector<std::pair<Vector3<float>, Vector3<float>>> pivots;
    parts->made->cameraChanged.addListener(1, [&](const zemGraphics::cCamera& now, const zemGraphics::cCamera& before) {
        fits.emplace_back(now.focalDistance, before.focalDistance);
    });
    parts->made->pivotPointChanged.addListener(1, [&](const Vector3<float>& now, const Vector3<float>& before) {
        pivots.emplace_back(now, before);
    });

    view->fitSize(100.0f, 100.0f);
    view->setPivotPoint({1.0f, 2.0f, 3.0f}, false);
    EXPECT_TRUE(fits.empty() && pivots.empty()) << "no UI manager published";
    // A UI manager whose prosection area is of another class.
    Lumivor::installApplicationParts(std::make_shared<LumivorTest::cRecordingApplicationParts>());
    auto other = std::make_shared<Lumivor::cUIManager>(std::make_shared<zemUI::cFrame>(zemCore::cString(u"other")),
                                                       nullptr, [](std::function<void()>) {});
    store().setValue(KVRProperty::UIManager, other);
    view->fitSize(100.0f, 100.0f);
    view->setPivotPoint({1.0f, 2.0f, 3.0f}, false);
    EXPECT_TRUE(fits.empty() && pivots.empty()) << "no prosection area";
    store().remove(KVRProperty::UIManager);
    other.reset();

    Lumivor::installApplicationParts(parts);
    store().setValue(KVRProperty::UIManager, manager);
    const float fitted = view->getSceneCamera()->focalDistance;
    view->fitSize(200.0f, 200.0f);
    view->setPivotPoint({4.0f, 5.0f, 6.0f}, false);
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_NEAR(fits[0].first, 2.0f * fitted, 1e-2f);
    EXPECT_EQ(fits[0].second, fitted) << "the camera after the fit before";
    ASSERT_EQ(pivots.size(), 1u);
    EXPECT_EQ(pivots[0].first, (Vector3<float>{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(pivots[0].second, (Vector3<float>{1.0f, 2.0f, 3.0f}));

    store().remove(KVRProperty::UIManager);
    manager.reset();
    Lumivor::installApplicationParts(nullptr);
}

// The pin manager's listener goes with the view: publishing another one
// afterwards reaches no view that is gone.
TEST_F(cProsectionSceneViewFixture, ThePinManagerListenerGoesWithTheView) {
    auto gone = Lumivor::cProsectionArea::create();
    const std::weak_ptr<Lumivor::cProsectionSceneView> watched = gone->getProsectionSceneView();
    gone.reset();
    EXPECT_TRUE(watched.expired());
    const auto other = std::make_shared<Lumivor::cKVRPinManager>();
    store().setValue(KVRProperty::PinManager, std::shared_ptr<zemVolumeApp::cPinManager>(other));
    store().setValue(KVRProperty::PinManager, std::shared_ptr<zemVolumeApp::cPinManager>(pins));
    EXPECT_EQ(view->getScene()->getPinManager(), pins);
}

// The prosection's pin drawn at 64 x 64: its head shows in the pin colour
// at the pixel its centre projects to.
TEST_F(cProsectionSceneViewFixture, ThePinsHeadIsDrawnAtItsProjectedPixel) {
    const auto pin = prosectionPin();
    const auto graphic = prosection->getPinSet()->getGraphicalPin(pin, view->getScene());
    ASSERT_TRUE(graphic);
    paint();
    const auto& frame = paint();
    const auto toWorld = view->getRenderer()->nodeTransform(view->getSceneRoot(), graphic->head());
    ASSERT_TRUE(toWorld);
    const auto& camera = *view->getSceneCamera();
    const Vector3<float> pixel =
        camera.project(camera.viewTransform().transformPoint(toWorld->transformPoint({0.0f, 0.0f, 0.0f})),
                       {kSide, kSide});
    const int x = static_cast<int>(pixel.x), y = static_cast<int>(pixel.y);
    ASSERT_TRUE(x >= 1 && y >= 1 && x < kSide - 1 && y < kSide - 1);
    // The pin's colour is red: lit, its red stands well above green and blue
    // at its pixel or a neighbour (a head facing the light shows its
    // highlight, white, at the middle).
    const auto red = [&](int px, int py) {
        const std::uint8_t* p = frame.pixels.data() + (static_cast<std::size_t>(py) * frame.width + px) * 4;
        return p[0] > 90 && p[0] > p[1] + 50 && p[0] > p[2] + 50;
    };
    bool shown = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) shown = shown || red(x + dx, y + dy);
    EXPECT_TRUE(shown) << "no red pixel around (" << x << ", " << y << ")";
    keep(frame, "prosection-pin.png");
}

// The area at 1280 x 800 with the prosection's pin and a user pin placed by
// a tap, both labelled.
// The prosection's pin and a user's, each drawn with its head and label
// over the surface; at 64 x 64, and at 1280 x 800 for the snapshot.
TEST_F(cProsectionSceneViewFixture, SnapshotOfTheAreaWithTwoPins) {
    if (std::getenv("LUMIVOR_SNAPSHOTS")) {
        root->removeComponent(area);
        show(1280, 800);
    }
    lookFromAbove(1.6f, 0.4f);
    prosectionPin()->setTextVisible(true);
    pins->setPinNameMethod(zemVolumeApp::PinNameMethod::Number);
    const zemMath::Point2<int> surface = surfacePixel();
    ASSERT_GE(surface.x, 0);
    touch(TouchAction::Tapped, surface);
    ASSERT_EQ(userPins().size(), 1u);
    userPins()[0]->setLabel(zemCore::cString(u"Superior Frontal"));
    for (int frame = 0; frame < 3; ++frame) paint();
    const host::sPresentedFrame frame = paint();
    keep(frame, "prosection-area.png");
    const auto colourAt = [&frame](const zemMath::Point2<int>& point) {
        const std::uint8_t* pixel = frame.pixels.data() + (std::size_t(point.y) * frame.width + point.x) * 4;
        return std::array<std::uint8_t, 3>{pixel[0], pixel[1], pixel[2]};
    };
    ASSERT_EQ(frame.width, unsigned(view->getBounds().width));
    ASSERT_EQ(frame.height, unsigned(view->getBounds().height));
    const auto background = colourAt(emptyPixel());
    for (const auto& pin : {prosectionPin(), userPins()[0]})
        for (const std::int32_t element : {1, 2}) {
            SCOPED_TRACE(std::string(pin->getLabel().utf8()) + (element == 1 ? " head" : " label"));
            const zemMath::Point2<int> point = pinPixel(pin, element);
            ASSERT_TRUE(point.x >= 0 && point.y >= 0) << "not drawn";
            EXPECT_NE(colourAt(point), background);
        }
}

}  // namespace
