// The input handlers of the prosection scene view: picking, the cursor,
// taps and holds, finger counts, tap behaviour and manipulations.

#include "app/views/cProsectionSceneView.h"

#include "app/core/CoreManagers.h"
#include "app/views/HoverActive.h"

#include "state/cUndoManager.h"
#include "scenes/PinHit.h"
#include "scenes/pins/HitGroup.h"
#include "scenes/pins/PinHighlightState.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/prosections/cProsectionScene.h"
#include "render/cRenderer.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "scene/nodes/cSeparator.h"
#include "ui/input/cMouseCursorType.h"

namespace Lumivor {

namespace {

// "Undo New Pin Added" and "Redo New Pin Added".
constexpr std::int32_t kUndoNewPin = 962;
constexpr std::int32_t kRedoNewPin = 966;
constexpr zemUI::MouseCursor kProsectionArrowCursor = 1;
// The first finger waits this long, so that a second one can join it.
constexpr std::int32_t kFirstFingerDelayMs = 100;
constexpr std::int32_t kProsectionSurfaceGroup = static_cast<std::int32_t>(zemVolumeApp::HitGroup::ProsectionModel);

// A step with neither a button nor a finger counts as the wheel. handlePinManipulation refuses it,
// so the wheel reaches handleWheel even with the Pins tool.
bool isProsectionWheelStep(const zemUI::ManipulationEventArg& event) {
    return event.button == zemUI::MouseButton::None && event.fingerCount == 0;
}

}  // namespace

void cProsectionSceneView::pickAt(const zemMath::Point2<int>& point) {
    zemGraphics::cRenderer& renderer = *getRenderer();
    zemMath::Vector3<float> origin, end;
    // pick also fills origin and end, which nothing here reads afterwards.
    mCurrentHit = mScene->pick(renderer, *mCamera, point.x, point.y, viewportSize(), origin, end);
    // The clone is a separate object owned by mSceneHit, so the transform below leaves mCurrentHit
    // in world coordinates for the camera's pivot.
    mSceneHit.reset(static_cast<zemGraphics::NodeHit*>(mCurrentHit->clone().release()));
    if (mSceneHit->isValid()) mSceneHit->transform(mScene->getSceneToProsectionTransform());
    // A pin's edit button shows pressed while a button or one finger is down.
    mScene->setHoverHit(mSceneHit, pressButton() != zemUI::MouseButton::None || fingerCount() == 1);
    // The manager gets the world hit, not mSceneHit. This call is what lets a pin in hand follow
    // the pointer, as handlePinManipulation does nothing but pick again while the drag goes on.
    if (mPinManager)
        mPinManager->updateInteractivePin(mPinSetTypes, mScene, renderer, mCamera, mScene->getRootNode(), mCurrentHit);
}

// False without a pin manager, so a caller that gets true may use mPinManager without testing it
// again.
bool cProsectionSceneView::isPinHit() const {
    return mPinManager && mCurrentHit->matchesAnyGroup(mPinManager->getPinHitGroups(mPinSetTypes, nullptr));
}

bool cProsectionSceneView::isSurfaceHit() const { return mCurrentHit->matchesGroup(kProsectionSurfaceGroup); }

void cProsectionSceneView::updateCursor() {
    if (!isMouseInside()) return;
    // The pin test stands before the tool test, so the arrow over a pin appears with every tool.
    if (mPinManager && (mPinManager->isEditingPin() || isPinHit())) {
        setMouseCursor(kProsectionArrowCursor);
        return;
    }
    if (!isCurrentTool(*this, ToolType::Pins)) return;
    if (mPinManager && mPinManager->getSelectedPin() && !mPinManager->isPlacingPin())
        setMouseCursor(kProsectionArrowCursor);
    else
        setMouseCursor(zemUI::findMouseCursorTypeId(
            zemCore::cString(isSurfaceHit() ? u"HighlightPlus" : u"HighlightInvalid")));
}

// Reads the last pick and makes none itself, so the pivot is only as recent as the last pickAt.
std::optional<zemMath::Vector3<float>> cProsectionSceneView::calculateInteractiveCenterOfRotation() {
    if (!isSurfaceHit()) return std::nullopt;
    return mCurrentHit->location();
}

void cProsectionSceneView::onHitTest(const zemUI::HitTestEventArg& event) {
    const auto tools = toolManager();
    // Without a tool the move does not pick, and mCurrentHit keeps the result of an earlier event.
    if (!tools || tools->getTool() == ToolType::None) return;
    pickAt(event.location);
    updateCursor();
}

void cProsectionSceneView::onTouch(const zemUI::TouchEventArg& event) {
    // The pick has to come first: the branches below and handleTap decide from mCurrentHit and
    // mSceneHit.
    pickAt(event.location);
    if (event.action == zemUI::TouchAction::DoubleTapped) {
        cGraphicsView3D::onTouch(event);
    } else if (event.action == zemUI::TouchAction::Held) {
        if (event.source == zemUI::EventSource::Gesture && mPinManager && isCurrentTool(*this, ToolType::Pins) &&
            isSurfaceHit())
            mPinManager->beginPinPlacement(zemVolumeApp::PinSetType::UserProsection, mScene);
    } else if (event.action == zemUI::TouchAction::Tapped || event.action == zemUI::TouchAction::NoTapped) {
        // NoTapped may open the editor or add a pin as Tapped does, but handleTap switches a label
        // for Tapped alone. While a pin is being edited, neither has an effect here.
        if (mPinManager && !mPinManager->isEditingPin()) handleTap(event);
    }
}

// The caller has tested mPinManager and picked at the tap. Pins are tested before the surface, so
// a tap on a pin never adds another one behind it.
void cProsectionSceneView::handleTap(const zemUI::TouchEventArg& event) {
    const bool pinsTool = isCurrentTool(*this, ToolType::Pins);
    if (isPinHit()) {
        const auto* pinHit = dynamic_cast<const zemVolumeApp::PinHit*>(mCurrentHit.get());
        // The edit button works with the Pins tool only. With another tool a tap on it goes on to
        // the next case and switches the label like the rest of the pin.
        if (pinHit && pinsTool && pinHit->element() == zemVolumeApp::PinPartEditButton) {
            mPinManager->editPin(pinHit->pin, mScene, mSceneHit);
        } else if (pinHit && event.action == zemUI::TouchAction::Tapped) {
            // The label: the pin itself stays, so that a second tap shows it again.
            const std::shared_ptr<zemVolumeApp::cPin>& pin = pinHit->pin;
            // The reference points into mCurrentHit, so a new pick must not replace that hit
            // before the last use of pin.
            pin->setTextVisible(!pin->isTextVisible());
            if (event.source == zemUI::EventSource::Gesture) {
                if (const auto pinSet = mPinManager->findPinSetOf(pin))
                    pinSet->updatePinGraphics(pin, pin == mPinManager->getSelectedPin()
                                                       ? zemVolumeApp::PinHighlightState::Selected
                                                       : zemVolumeApp::PinHighlightState::Normal);
            }
        }
    } else if (pinsTool && isSurfaceHit() && event.button == zemUI::MouseButton::Left) {
        addPinAtSceneHit();
    }
    if (event.source != zemUI::EventSource::Gesture) updateCursor();
}

void cProsectionSceneView::addPinAtSceneHit() {
    // The pin and its label are one step: one undo takes the pin away whole.
    cUndoGroup group(kUndoNewPin, kRedoNewPin);
    // Null when the node under the hit is not a mesh node; createPin is then called with a null
    // mesh. Location and normal come from mSceneHit because pins are kept in the prosection's
    // coordinates.
    const auto meshNode = std::dynamic_pointer_cast<zemGraphics::cMeshNodeBase>(mSceneHit->node());
    const auto pin = mPinManager->createPin(zemVolumeApp::PinSetType::UserProsection, 0, zemCore::cString(),
                                            mSceneHit->location(), mSceneHit->normal(), meshNode);
    if (!pin) return;
    pin->setNormalSpace({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    // The label faces the camera it was placed from, not along the surface.
    pin->setTextNormal(mScene->getSceneToProsectionTransform().transformVector(-mCamera->viewDirection()));
    if (mPinManager->getPinNameMethod() != zemVolumeApp::PinNameMethod::Number)
        mPinManager->editPin(pin, mScene, mSceneHit);
}

void cProsectionSceneView::onTapBehaviorRequest(zemUI::TapBehaviorRequestArg& request) {
    // The flag is added with "or", so behaviour already requested stays. The Held branch of
    // onTouch builds on it.
    if (isCurrentTool(*this, ToolType::Pins)) request.tapBehavior |= zemUI::RecognisePressAndHold;
    cGraphicsView3D::onTapBehaviorRequest(request);
}

void cProsectionSceneView::onDragNotification(zemUI::DragNotificationEventArg&) { updateCursor(); }

// From 0 to 1 finger only the delay is set. From 1 to 2, or straight from 0 to 2, a placement is
// ended with false as first argument, where the end of a drag passes true. From 2 to 1 nothing
// happens.
void cProsectionSceneView::onFingerCountChanged(zemUI::FingerCountChangedEventArg& event) {
    if (event.previousCount == 0 && event.currentCount == 1) {
        event.setDelay(kFirstFingerDelayMs);
        return;
    }
    if (event.currentCount == 2 && mPinManager && isCurrentTool(*this, ToolType::Pins))
        mPinManager->endPinPlacement(false, true);
}

void cProsectionSceneView::onManipulation(const zemUI::ManipulationEventArg& event) {
    // A valid hit is kept, so that the manipulation stays with what it started on. onPin is taken
    // once before the handlers run, because the pin handler may pick again and change the answer.
    if (!mCurrentHit->isValid()) pickAt(event.location);
    const bool onPin = isPinHit();
    if (!handlePinManipulation(event, onPin)) handleCameraManipulation(event, onPin);
    if (event.phase == zemUI::ScrollPhase::Ended) updateCursor();
}

// True means the event is used up and the camera must not see it.
bool cProsectionSceneView::handlePinManipulation(const zemUI::ManipulationEventArg& event, bool onPin) {
    if (!mPinManager || !isCurrentTool(*this, ToolType::Pins) || isProsectionWheelStep(event) ||
        (event.fingerCount != 1 && event.button != zemUI::MouseButton::Left))
        return false;
    // A pin held by a drag or a placement: its end commits it.
    const bool pinInHand = mPinManager->getDraggedPin() || mPinManager->isPlacingPin();
    switch (event.phase) {
    case zemUI::ScrollPhase::Began:
        if (!onPin) return false;
        // Only the head starts a drag. A press on another part of the pin is still used up, so the
        // camera does not turn.
        if (const auto* pinHit = dynamic_cast<const zemVolumeApp::PinHit*>(mCurrentHit.get());
            pinHit && pinHit->element() == zemVolumeApp::PinPartHead)
            mPinManager->startPinDrag(pinHit->pin, mScene);
        return true;
    case zemUI::ScrollPhase::Changed:
        if (!pinInHand) return false;
        // onManipulation picks only after an invalid hit, so without this pick the pin in hand
        // would stay where it was.
        pickAt(event.location);
        repaint();
        return true;
    case zemUI::ScrollPhase::Ended:
        if (!pinInHand) return false;
        mPinManager->endPinPlacement(true, true);
        return true;
    default:
        return false;
    }
}

// The wheel has no pin test and zooms over a pin too. Two fingers on a pin match none of the
// branches, so the camera stays still.
void cProsectionSceneView::handleCameraManipulation(const zemUI::ManipulationEventArg& event, bool onPin) {
    if (event.fingerCount == 2 && !onPin) {
        handleManipulation(event, viewportSize());
    } else if (isProsectionWheelStep(event)) {
        handleWheel(event, viewportSize());
    } else if ((event.fingerCount == 1 || event.button != zemUI::MouseButton::None) && !onPin) {
        cGraphicsView3D::onManipulation(event);
    }
}

}  // namespace Lumivor
