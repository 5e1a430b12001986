// The input of the model scene view: picking, hover, the tools' taps, pins,
// the camera gestures around the manipulator, the recogniser's questions,
// the cursor and the popups in the scene.

#include "app/views/cModelSceneView.h"

#include "app/core/CoreManagers.h"
#include "app/views/HoverActive.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cKVRPinManager.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cToolManager.h"
#include "app/core/cUIManager.h"

#include "ui/overlay/cOffscreenOverlayControlGraphicsView2D.h"
#include "state/cUndoManager.h"
#include "scenes/PinHit.h"
#include "scenes/PlaneHit.h"
#include "scenes/cCrossSectionScene.h"
#include "scenes/cCrossSectionView.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/cKVR3DScene.h"
#include "scenes/pins/PinHighlightState.h"
#include "scenes/pins/cCombinedPinSets.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/pinOrientation.h"
#include "volume/cLumivorDataset.h"
#include "termdb/cColorTable.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "render/cRenderer.h"
#include "render/dx11/cNativeOnscreenContext3DDX.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cMeshNodeBase.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cStereoscopicCamera.h"
#include "system/cFutureAction.h"
#include "system/cTimer.h"
#include "ui/input/cKeyEvent.h"
#include "core/Number.h"
#include "core/math/Color4.h"

#include <cmath>
#include <utility>

namespace Lumivor {

namespace {

// "Undo Highlight Structure" and "Redo Highlight Structure".
constexpr std::int32_t kSceneUndoHighlight = 129;
// The pair of ids goes to the cUndoGroup in handleHighlightTap, so the colour change and the
// highlight flag are undone and redone as one named step.
constexpr std::int32_t kSceneRedoHighlight = 168;
// Time between the pin editor reporting its action and finishPinEdit running on the pin manager.
constexpr std::uint64_t kScenePinEditFinishDelayMs = 500;
// The first finger waits this long for a second one.
constexpr std::int32_t kSceneFirstFingerDelayMs = 100;

constexpr int kSceneArrowCursor = 1;
constexpr int kSceneOpenHandCursor = 3;
constexpr int kSceneClosedHandCursor = 4;
constexpr int kSceneArrowEastWestCursor = 6;

// mDragMode holds kDragTurning or kDragPanning from the start of a drag to its end, and 0
// otherwise. kDragStatePan belongs to mDragState instead, which is 4 while a drag event pans, 5
// while it turns, and 0 outside the handling of a drag event.
constexpr int kDragTurning = 1;
constexpr int kDragPanning = 2;
constexpr int kDragStatePan = 4;

// Separate bits of mCameraGestures, because a wheel zoom and a pointer drag can overlap and each
// has to end on its own.
constexpr int kWheelGesture = 1;
constexpr int kPointerGesture = 2;

// NoTapped passes as well, since handleTap still accepts it for a touch that followed a
// press-and-hold.
bool isSceneTap(zemUI::TouchAction action) {
    return action == zemUI::TouchAction::Tapped || action == zemUI::TouchAction::NoTapped;
}

bool isSceneWheelStep(const zemUI::ManipulationEventArg& event) {
    return event.button == zemUI::MouseButton::None && event.fingerCount == 0;
}

// A touch gesture's end, its fingers lifted, looks like a wheel step but for
// its source.
int cameraGestureOf(const zemUI::ManipulationEventArg& event) {
    // The source decides between the two: without it the end of a touch gesture would clear the
    // wheel bit and leave the pointer bit set, and the view would stay in single-sample frames.
    return isSceneWheelStep(event) && event.source == zemUI::EventSource::Mouse ? kWheelGesture : kPointerGesture;
}

// These tools act on what lies under the pointer, so they need the hover kept up to date. Move and
// Rotate only need a pick for the cursor.
bool isSceneHoverTool(ToolType tool) {
    return tool == ToolType::Highlight || tool == ToolType::Dissect || tool == ToolType::Pins;
}

}  // namespace

ToolType cModelSceneView::currentTool() const {
    const std::shared_ptr<cToolManager> tools = mToolManager.lock();
    return tools ? tools->getTool() : ToolType::None;
}

zemMath::Dimension2<int> cModelSceneView::viewSize() const { return {getBounds().width, getBounds().height}; }

// The view leaves the old manager before it joins the new one, so a replaced manager can no longer
// change this view's cursor or hover. An empty value only leaves.
void cModelSceneView::onToolManager(const std::any& value) {
    auto tools = value.has_value() ? std::any_cast<std::shared_ptr<cToolManager>>(value) : nullptr;
    if (const auto previous = mToolManager.lock()) previous->toolChanged.removeListener(listenerOwner());
    mToolManager = tools;
    if (tools) tools->toolChanged.addListener(listenerOwner(), [this](ToolType tool) { onToolChanged(tool); });
}

void cModelSceneView::onHoveredNumberChanged(const std::any& value) {
    auto hovered = value.has_value() ? std::any_cast<std::shared_ptr<zemCore::Number<int>>>(value) : nullptr;
    // Publishing the same number again must not add a second listener, or each change would update
    // the cursor twice.
    if (hovered == mHovered) return;
    if (mHovered) mHovered->changed.removeListener(listenerOwner());
    mHovered = std::move(hovered);
    if (mHovered) mHovered->changed.addListener(listenerOwner(), [this](int, int) { updateCursor(); });
}

void cModelSceneView::onToolChanged(ToolType tool) {
    // With a mouse the structure already under the pointer becomes hovered at once, without
    // waiting for a move. After touch input there is no resting pointer, so the hover is cleared.
    // Neither branch repaints, because the repaint below covers both.
    if (mPointerIsMouse && isSceneHoverTool(tool) && isDisplayable())
        updateHover(getMousePosition(), true, false);
    else
        setHoveredObject(0, false, false);
    repaint();
    updateCursor();
    setDoubleClickEnabled(tool == ToolType::Move || tool == ToolType::Rotate);
    mHoverActiveEvent.fire(isSceneHoverTool(tool));
}

void cModelSceneView::onPinActivated(const std::shared_ptr<zemVolumeApp::cPin>& pin, zemVolumeApp::PinSetType type,
                                     const std::shared_ptr<zemVolumeApp::cPinScene>& scene,
                                     const zemMath::Vector3<float>& position) {
    // An activation meant for another scene, or for a pin set this scene doesn't show, is ignored.
    if (scene != mScene || !mScene->showsPinSetType(type)) return;
    const std::weak_ptr<zemUI::cComponent> self = shared_from_this();
    // The editor opens only after the next frame, which the repaint below asks for. The action
    // holds the view weakly and locks it before using this, so a view destroyed in between is not
    // touched.
    mPostFrameAction = [this, self, pin, position] {
        if (self.lock()) openPinEditor(pin, position);
    };
    repaint();
}

void cModelSceneView::openPinEditor(const std::shared_ptr<zemVolumeApp::cPin>& pin,
                                    const zemMath::Vector3<float>& position) {
    // The hover goes first, so no structure stays marked as hovered behind the editor.
    setHoveredObject(0, false, false);
    repaint();
    const auto editors = std::dynamic_pointer_cast<cKVRPinManager>(mPinManager);
    if (!editors) return;
    // The pin position is taken through the view transform before projection, which gives the
    // pixel in this view where the editor is anchored.
    const zemMath::Vector3<float> pixel = mCamera->project(mCamera->viewTransform().transformPoint(position), viewSize());
    const std::weak_ptr<zemVolumeApp::cPinManager> manager = mPinManager;
    // The callback can outlive both the view and the pin manager, so it captures only a weak
    // manager and skips the finish when that is gone.
    editors->showPinEditor(pin, mScene, {pixel.x, pixel.y}, shared_from_this(),
                           [manager](zemVolumeApp::PinEditAction action) {
                               zemUtilities::performAfter(kScenePinEditFinishDelayMs, [manager, action] {
                                   if (const auto pins = manager.lock()) pins->finishPinEdit(action);
                               });
                           });
}

void cModelSceneView::onPivotPointChanged(const zemMath::Vector3<float>& point, const zemMath::Vector3<float>& old) {
    if (const auto area = dissectionArea()) area->centerOfRotationChanged.fire(point, old);
}

void cModelSceneView::onKey(const zemUI::cKeyEvent& event) {
    if (event.action() == zemUI::KeyEventKind::Typed) mPopupPointer.typeCharacter(static_cast<char>(event.rawCode()));
}

// Renews mCurrentHit, on which hitObject, isPinHit, the tap handlers and updateCursor all rely.
// The scene is picked first, then the popups, and the pin manager comes last, so that it sees the
// final hit.
void cModelSceneView::pickAt(const zemMath::Point2<int>& point) {
    zemGraphics::cRenderer& renderer = *getRenderer();
    zemMath::Vector3<float> origin, end;
    mCurrentHit = mScene->pick(renderer, *mCamera, point.x, point.y, viewSize(), origin, end);
    // The second argument tells the scene whether a button or a single finger is down during this
    // pick.
    mScene->setHoverHit(mCurrentHit, pressButton() != zemUI::MouseButton::None || fingerCount() == 1);

    // The hit's distance along the ray, in the world units of the ray (the
    // record's own distance is the scene's).
    float distance = mCurrentHit->isValid() ? zemMath::length(mCurrentHit->location() - origin)
                                            : ulkGeometry::HitInfo::InvalidDistance;
    // The ray runs from origin to end and is not of unit length, which is why it is normalised
    // before a distance is applied to it.
    const zemMath::Vector3<float> ray = end - origin;
    const bool onPopup = mPopupPointer.pick(origin, ray, distance);
    // Also the last position of a popup the pointer just left, so that
    // nothing in it stays hovered or pressed.
    if (mPopupPointer.hasTarget()) mPopupPointer.sendPointer();
    // A popup in front replaces the scene's hit, so nothing behind it can be tapped. The new hit
    // faces the viewer: with the origin at (0,0,0), a ray of (0,0,10) and a distance of 4 it lies
    // at (0,0,4) with the normal (0,0,-1).
    if (onPopup) {
        const zemMath::Vector3<float> direction = ray.normalized();
        mCurrentHit = std::make_shared<zemGraphics::MeshHit>(mPopupPointer.getPointedPopup()->getNode(), distance,
                                                             origin + direction * distance, -direction);
    }
    if (mPinManager)
        mPinManager->updateInteractivePin(mPinSetTypes, mScene, renderer, mCamera, mScene->getRootNode(), mCurrentHit);
}

// A model hit carries the object id itself, while a plane hit gives the mask label at that spot.
// Everything else yields 0, which the callers take as no structure.
int cModelSceneView::hitObject() const {
    if (mCurrentHit->matchesGroup(zemVolumeApp::c3DScene::ModelHitGroup)) return static_cast<int>(mCurrentHit->object());
    if (mCurrentHit->matchesGroup(zemVolumeApp::c3DScene::PlaneHitGroup))
        if (const auto* plane = dynamic_cast<const zemVolumeApp::PlaneHit*>(mCurrentHit.get()))
            return plane->getMaskLabel();
    return 0;
}

bool cModelSceneView::isModelOrPlaneHit() const {
    return mCurrentHit->matchesAnyGroup({zemVolumeApp::c3DScene::ModelHitGroup, zemVolumeApp::c3DScene::PlaneHitGroup});
}

// True also guarantees that mPinManager is set and that the cast to PinHit succeeds. handlePinTap
// and handlePinManipulation use both without checking again, so this test must keep all its parts.
bool cModelSceneView::isPinHit() const {
    return mPinManager && mCurrentHit->matchesAnyGroup(mPinManager->getPinHitGroups(mPinSetTypes, nullptr)) &&
           dynamic_cast<const zemVolumeApp::PinHit*>(mCurrentHit.get());
}

void cModelSceneView::updateHover(const zemMath::Point2<int>& point, bool restartTimer, bool repaintView) {
    pickAt(point);
    setHoveredObject(hitObject(), restartTimer, repaintView);
}

// The one place where the hovered id changes. The timer is stopped every time and started again
// only on request, so an earlier countdown never runs on for a different object. An id of 0 clears
// the hover.
void cModelSceneView::setHoveredObject(int id, bool restartTimer, bool repaintView) {
    if (mHovered) mHovered->setValue(id);
    if (repaintView) repaint();
    mHoverTimer->stop();
    if (restartTimer) mHoverTimer->start();
}

// Only a real structure of the model can become the centre of rotation. A plane, a pin or the
// background gives no value.
std::optional<zemMath::Vector3<float>> cModelSceneView::calculateInteractiveCenterOfRotation() {
    if (mCurrentHit->matchesGroup(zemVolumeApp::c3DScene::ModelHitGroup) && mCurrentHit->object() != 0)
        return mCurrentHit->location();
    return std::nullopt;
}

// Waiting for a possible second tap delays the first one, so it is asked for only when hover is
// not active. The flags are added to those already in the request.
void cModelSceneView::onTapBehaviorRequest(zemUI::TapBehaviorRequestArg& request) {
    request.tapBehavior |= isHoverActive(*this) ? zemUI::RecognisePressAndHold
                                                : zemUI::WaitForDoubleTap | zemUI::RecognisePressAndHold;
}

void cModelSceneView::onHitTest(const zemUI::HitTestEventArg& event) {
    const bool hoverActive = isHoverActive(*this);
    // The event fires only when the state changes, not on every pointer move.
    if (hoverActive != mHoverActive) {
        mHoverActive = hoverActive;
        mHoverActiveEvent.fire(hoverActive);
    }
    const ToolType tool = currentTool();
    const bool gesture = event.sourceEventType == zemUI::EventSource::Gesture;
    // For these two tools a touch sets the hover from the tap handlers instead, so the hit tests
    // of a gesture are left out.
    if ((tool == ToolType::Highlight || tool == ToolType::Dissect) && gesture) return;
    if (isSceneHoverTool(tool)) {
        if (event.inside)
            updateHover(event.location, gesture, true);
        else
            setHoveredObject(0, gesture, true);
    } else if ((tool == ToolType::Move || tool == ToolType::Rotate) && event.inside) {
        // Move and Rotate hover no structure, but the pick is still needed: the cursor becomes an
        // arrow over a pin.
        pickAt(event.location);
        updateCursor();
    }
}

void cModelSceneView::onTouch(const zemUI::TouchEventArg& event) {
    pickAt(event.location);
    mPointerIsMouse = event.source == zemUI::EventSource::Mouse;
    // The hold flag lasts until the next touch event. That event gets the old value as heldBefore,
    // so a NoTapped right after a hold can still count as a tap.
    const bool heldBefore = std::exchange(mHeld, false);

    // Press and release over a popup belong to the popup. The pressed state has to be set before
    // sendPointer, which delivers it together with the position.
    if (mPopupPointer.hasTarget() &&
        (event.action == zemUI::TouchAction::Contact || event.action == zemUI::TouchAction::Released)) {
        mPopupPointer.setPressed(event.action == zemUI::TouchAction::Contact);
        mPopupPointer.sendPointer();
        return;
    }
    if (event.action == zemUI::TouchAction::DoubleTapped) {
        cGraphicsView3D::onTouch(event);
        return;
    }
    if (event.action == zemUI::TouchAction::Held) {
        if (event.source != zemUI::EventSource::Gesture) return;
        // Until the next touch event this makes onManipulation move the hover instead of the
        // camera.
        mHeld = true;
        // With the Pins tool a hold starts placing a new pin on a model or plane. With the other
        // tools a hold on a pin brings the section planes to it.
        if (currentTool() == ToolType::Pins) {
            if (mPinManager && isModelOrPlaneHit())
                mPinManager->beginPinPlacement(zemVolumeApp::PinSetType::User3D, mScene);
        } else if (isPinHit()) {
            movePlanesToPin(zemVolumeApp::pinFromHit(mCurrentHit));
        }
        return;
    }
    if (!isSceneTap(event.action)) return;
    // While a pin is being edited, taps in the scene neither add pins nor change structures.
    if (mPinManager && mPinManager->isEditingPin()) return;
    handleTap(event, heldBefore);
    if (event.source != zemUI::EventSource::Gesture) updateCursor();
}

void cModelSceneView::handleTap(const zemUI::TouchEventArg& event, bool heldBefore) {
    const int id = hitObject();
    const ToolType tool = currentTool();
    // Pins come before the tool's own action, so a tap on a pin never highlights or hides the
    // structure behind it.
    if (isPinHit()) {
        handlePinTap(event);
        return;
    }
    if (tool == ToolType::Pins && isModelOrPlaneHit() && event.button == zemUI::MouseButton::Left) {
        addPinAtHit(id);
        return;
    }
    // A touch that was no clean tap ends here unless it came after a hold: NoTapped with
    // heldBefore true goes on to highlight or dissect, NoTapped with heldBefore false does
    // nothing.
    if (event.action != zemUI::TouchAction::Tapped && !heldBefore) return;
    const bool gesture = event.source == zemUI::EventSource::Gesture;
    if (tool == ToolType::Highlight) {
        handleHighlightTap(id, event);
    } else if (tool == ToolType::Dissect) {
        if (gesture) updateHover(event.location, true, true);
        const auto objects = mDataset ? mDataset->getObjectStateModel() : nullptr;
        if (id != 0 && objects) {
            const auto object = static_cast<std::uint16_t>(id);
            objects->setVisible(object, !objects->isVisible(object));
            // Showing or hiding the structure changes what lies under a resting mouse, so the
            // scene is picked again.
            if (mPointerIsMouse) updateHover(event.location, false, true);
        }
    }
}

void cModelSceneView::handlePinTap(const zemUI::TouchEventArg& event) {
    const auto* pinHit = dynamic_cast<const zemVolumeApp::PinHit*>(mCurrentHit.get());
    const std::shared_ptr<zemVolumeApp::cPin> pin = pinHit->pin;
    // The edit button is tested before the check for a clean tap, so it also reacts to a NoTapped.
    if (currentTool() == ToolType::Pins && pinHit->element() == zemVolumeApp::PinPartEditButton) {
        mPinManager->editPin(pin, mScene, mCurrentHit);
        return;
    }
    if (event.action != zemUI::TouchAction::Tapped) return;
    // The modifiers must be exactly Control; together with another key the tap is handled as a
    // plain one.
    if (event.modifiers == zemUI::ControlModifier) {
        movePlanesToPin(pin);
        return;
    }
    // A pin that always shows, with its stem following the planes, stands
    // on a section plane: the tap brings that slice to it.
    const auto sets = mPinManager->combinePinSets({zemVolumeApp::PinSetType::User3D, zemVolumeApp::PinSetType::Dataset});
    std::shared_ptr<zemVolumeApp::cGraphicalPin> graphic;
    if (sets)
        for (const auto& pinSet : sets->getPinSets())
            if (!graphic) graphic = pinSet->getGraphicalPin(pin, mScene);
    const bool onPlane = graphic && graphic->getPinMode() == zemVolumeApp::cGraphicalPin::Shown &&
                         graphic->getStemMode() == zemVolumeApp::cGraphicalPin::FollowsPin;
    // The label is switched only if no slice was moved: a pin off the planes, or one whose slice
    // can't be moved, shows or hides its text instead.
    if (!(onPlane && moveSectionToPin(pin))) pin->setTextVisible(!pin->isTextVisible());
    if (event.source == zemUI::EventSource::Gesture)
        if (const auto pinSet = mPinManager->findPinSetOf(pin))
            pinSet->updatePinGraphics(pin, pin == mPinManager->getSelectedPin()
                                               ? zemVolumeApp::PinHighlightState::Selected
                                               : zemVolumeApp::PinHighlightState::Normal);
}

void cModelSceneView::addPinAtHit(int id) {
    if (!mPinManager || !mDataset || !mDataset->getStateModel()) return;
    const auto* plane = dynamic_cast<const zemVolumeApp::PlaneHit*>(mCurrentHit.get());
    const std::uint16_t structure = mDataset->getStateModel()->getStructureIdForObject(static_cast<std::uint16_t>(id));
    // A point on the model needs a structure to belong to. On a section plane a pin may stand
    // without one, so a structure id of 0 is accepted there.
    if (structure == 0 && !plane) return;
    // On a surface the pin follows the normal at the hit. On a plane it takes the direction the
    // scene gives, and no mesh is passed on.
    const zemMath::Vector3<float> direction =
        plane ? zemVolumeApp::pinOrientationForScene(*mScene).direction : mCurrentHit->normal();
    const auto mesh = plane ? nullptr : std::dynamic_pointer_cast<zemGraphics::cMeshNodeBase>(mCurrentHit->node());
    const auto pin = mPinManager->createPin(zemVolumeApp::PinSetType::User3D, structure, zemCore::cString(),
                                            mCurrentHit->location(), direction, mesh);
    // With number naming the new pin is complete as it is. With any other method the editor opens
    // right away.
    if (pin && mPinManager->getPinNameMethod() != zemVolumeApp::PinNameMethod::Number)
        mPinManager->editPin(pin, mScene, mCurrentHit);
}

void cModelSceneView::handleHighlightTap(int id, const zemUI::TouchEventArg& event) {
    const auto objects = mDataset ? mDataset->getObjectStateModel() : nullptr;
    const std::shared_ptr<zemMorphidex::cColorTable> table = mDataset ? mDataset->getColorTable() : nullptr;
    // A tap beside every structure clears all highlights.
    if (objects && id == 0) {
        objects->clearHighlights();
    } else if (objects && table) {
        const auto object = static_cast<std::uint16_t>(id);
        // The property must hold a colour of exactly this type, since any_cast throws on anything
        // else. The value noColor means that the structure's own table colour is used.
        zemMath::Color4<unsigned char> color = std::any_cast<zemMath::Color4<unsigned char>>(
            cPropertyStore::instance().valueSlot(KVRProperty::HighlightColor));
        if (color == zemMorphidex::cColorTable::noColor) color = table->getColor(object, true);
        // The tap toggles per colour. A structure highlighted in red loses its highlight when
        // tapped with red, but tapped with blue it stays highlighted and turns blue.
        if (objects->isHighlighted(object) && table->getColor(object, false) == color) {
            objects->setHighlighted(object, false);
        } else {
            // The colour and the flag are one step: one undo must not leave
            // the structure un-highlighted in its new colour.
            cUndoGroup group(kSceneUndoHighlight, kSceneRedoHighlight);
            table->setCustomColor(object, color);
            objects->setHighlighted(object, true);
        }
    }
    if (event.source == zemUI::EventSource::Gesture)
        updateHover(event.location, true, true);
    else
        updateCursor();
}

void cModelSceneView::onDragNotification(zemUI::DragNotificationEventArg&) { updateCursor(); }

void cModelSceneView::onFingerCountChanged(zemUI::FingerCountChangedEventArg& event) {
    if (event.previousCount == 0 && event.currentCount == 1) {
        event.setDelay(kSceneFirstFingerDelayMs);
    } else if (event.currentCount == 2) {
        // A second finger means a camera gesture, so a pin placement begun with the first finger
        // ends here. The first argument is false, unlike the true that a finished drag passes.
        if (mPinManager && currentTool() == ToolType::Pins) mPinManager->endPinPlacement(false, true);
        if (isHoverActive(*this)) event.setRequiredFingerCount(2);
    }
    // With several fingers down no single point is being pointed at, so the hover is cleared.
    if (event.currentCount > 1) setHoveredObject(0, false, false);
}

// Returns true when the event was used up for a pin and must not reach the popups or the camera.
// Wheel steps are turned away first, so zooming still works with the Pins tool.
bool cModelSceneView::handlePinManipulation(const zemUI::ManipulationEventArg& event, bool onPin) {
    if (!mPinManager || currentTool() != ToolType::Pins || isSceneWheelStep(event)) return false;
    if (event.fingerCount != 1 && event.button != zemUI::MouseButton::Left) return false;
    // A drag that starts on any part of a pin is taken, so it doesn't turn the camera, but only
    // the head lets the pin be dragged.
    if (event.phase == zemUI::ScrollPhase::Began && onPin) {
        const auto* pinHit = dynamic_cast<const zemVolumeApp::PinHit*>(mCurrentHit.get());
        if (pinHit->element() == zemVolumeApp::PinPartHead) mPinManager->startPinDrag(pinHit->pin, mScene);
        return true;
    }
    if (!mPinManager->getDraggedPin() && !mPinManager->isPlacingPin()) return false;
    if (event.phase == zemUI::ScrollPhase::Ended) {
        mPinManager->endPinPlacement(true, true);
        return true;
    }
    if (event.phase == zemUI::ScrollPhase::Changed) {
        // The pick inside updateHover hands the new hit to the pin manager through
        // updateInteractivePin.
        updateHover(event.location, !mPointerIsMouse, true);
        return true;
    }
    return false;
}

void cModelSceneView::handlePopupManipulation(const zemUI::ManipulationEventArg& event) {
    zemMath::Vector3<float> origin;
    const zemMath::Vector3<float> ray =
        getRenderer()->pixelRay(*mCamera, event.location.x, event.location.y, viewSize(), origin);
    float distance = 0.0f;
    mPopupPointer.dragTo(origin, ray, distance);
    // The release is set before the last sendPointer, so the popup gets it with the final position
    // and doesn't stay pressed.
    if (event.phase == zemUI::ScrollPhase::Ended) mPopupPointer.setPressed(false);
    mPopupPointer.sendPointer();
}

// Offers each event to the pins first, then to a popup, and only then to the camera. The camera
// part depends on the kind of input: two fingers, a wheel step, or one finger or a button.
void cModelSceneView::onManipulation(const zemUI::ManipulationEventArg& event) {
    mPointerIsMouse = event.source == zemUI::EventSource::Mouse;
    // A valid hit from the last pick is kept, so the gesture stays with what it started on. Only
    // without one is the scene picked again.
    if (!mCurrentHit->isValid()) pickAt(event.location);
    const bool onPin = isPinHit();
    if (handlePinManipulation(event, onPin)) return;
    if (mPopupPointer.hasTarget()) {
        handlePopupManipulation(event);
        return;
    }
    const zemMath::Dimension2<int> size = viewSize();
    if (event.fingerCount == 2 && !onPin) {
        handleManipulation(event, size);
    } else if (isSceneWheelStep(event)) {
        handleWheel(event, size);
    } else if (event.fingerCount == 1 || event.button != zemUI::MouseButton::None) {
        if (onPin || mHeld) {
            // After a press-and-hold the drag only moves the hover.
            updateHover(event.location, !mPointerIsMouse, true);
        } else {
            mRightButtonDrag = event.button == zemUI::MouseButton::Right;
            const bool turn = event.fingerCount == 1 || event.button == zemUI::MouseButton::Left;
            // One finger or the left button turns, and another button pans. The Move tool swaps
            // the two: a right drag with Move has turn false and turns true, so mDragState becomes
            // 5 and the camera rotates.
            const bool turns = currentTool() == ToolType::Move ? !turn : turn;
            // Set before handleDrag, because updateCursor reads it from inside that call, as it
            // does mRightButtonDrag. Both are reset straight after, so the cursor at rest depends
            // on the tool alone.
            mDragState = kDragStatePan + (turns ? 1 : 0);
            handleDrag(event, turns ? zemGraphics::DragMode::Rotate : zemGraphics::DragMode::Pan, size);
            mRightButtonDrag = false;
            mDragState = 0;
        }
    }
    if (event.phase == zemUI::ScrollPhase::Ended) {
        // Also when the end went to a pin or a popup instead of the camera.
        setCameraGesture(event, false);
        updateCursor();
    }
}

void cModelSceneView::setCameraGesture(const zemUI::ManipulationEventArg& event, bool running) {
    const bool before = mCameraGestures != 0;
    const int gesture = cameraGestureOf(event);
    // With wheel and pointer both running the value is 3. When the wheel ends it becomes 2, and
    // single-sample frames go on until the pointer ends too and it reaches 0.
    mCameraGestures = running ? mCameraGestures | gesture : mCameraGestures & ~gesture;
    const bool now = mCameraGestures != 0;
    // Only the first start and the last end switch the buffers, so ending a gesture that has
    // already ended has no effect.
    if (now == before) return;
    // The multisampled buffers cost a frame about two and a half times the
    // time of single-sample ones on a software rasteriser (app/README.md).
    getRenderContext()->setSingleSampleFrames(now);
    // The last frame of the gesture was single-sample, so one more is drawn with multisampling.
    if (!now) repaint();
}

void cModelSceneView::handleDrag(const zemUI::ManipulationEventArg& event, zemGraphics::DragMode mode,
                                 const zemMath::Dimension2<int>& size) {
    if (event.phase == zemUI::ScrollPhase::Began) {
        // Taken before the base class moves the camera, so it holds the view from before the drag.
        takeCameraSnapshot();
        // Has to be set before updateCursor, which picks the turning arrow or the closed hand from
        // it.
        mDragMode = mode == zemGraphics::DragMode::Rotate ? kDragTurning : kDragPanning;
        updateCursor();
    }
    // The sampling is switched before the base class handles the event.
    setCameraGesture(event, event.phase != zemUI::ScrollPhase::Ended);
    cGraphicsView3D::handleDrag(event, mode, size);
    if (event.phase == zemUI::ScrollPhase::Ended) {
        mDragMode = 0;
        updateCursor();
        // Reported once per drag, after the base class has applied the last movement.
        fireCameraChanged();
    }
}

void cModelSceneView::handleManipulation(const zemUI::ManipulationEventArg& event,
                                         const zemMath::Dimension2<int>& size) {
    if (event.phase == zemUI::ScrollPhase::Began) takeCameraSnapshot();
    setCameraGesture(event, event.phase != zemUI::ScrollPhase::Ended);
    cGraphicsView3D::handleManipulation(event, size);
    if (event.phase == zemUI::ScrollPhase::Ended) fireCameraChanged();
}

void cModelSceneView::handleWheel(const zemUI::ManipulationEventArg& event, const zemMath::Dimension2<int>& size) {
    // The camera doesn't zoom while a pin is being edited.
    if (mPinManager && mPinManager->isEditingPin()) return;
    if (event.phase == zemUI::ScrollPhase::Began) takeCameraSnapshot();
    setCameraGesture(event, event.phase != zemUI::ScrollPhase::Ended);
    cGraphicsView3D::handleWheel(event, size);
    if (event.phase == zemUI::ScrollPhase::Ended) fireCameraChanged();
}

// The cases are ordered by priority: a running turn, then a pin, then the tool's own hover cursor,
// then the hand or arrow of the camera tools. Moving a case changes which cursor wins.
void cModelSceneView::updateCursor() {
    if (!isMouseInside()) return;
    const ToolType tool = currentTool();
    const bool pinActive = mPinManager && mPinManager->isEditingPin();
    if (mDragMode == kDragTurning) {
        setMouseCursor(kSceneArrowEastWestCursor);
    } else if (pinActive || isPinHit()) {
        setMouseCursor(kSceneArrowCursor);
    } else if (isHoverActive(*this) && (tool != ToolType::Pins || mDragState == 0)) {
        const std::shared_ptr<cToolManager> tools = mToolManager.lock();
        // When a pin is selected and none is being placed, the plain arrow replaces the tool's
        // cursor.
        if (tool == ToolType::Pins && mPinManager && mPinManager->getSelectedPin() && !mPinManager->isPlacingPin())
            setMouseCursor(kSceneArrowCursor);
        else
            setMouseCursor(tools ? tools->getCursorType() : kSceneArrowCursor);
    } else if ((tool == ToolType::Move && !mRightButtonDrag) || (tool == ToolType::Rotate && mRightButtonDrag) ||
               mDragState == kDragStatePan) {
        // The hand is closed during a pan and open at rest. The test of mDragState brings the Pins
        // tool here too, as its hover case above is skipped during a drag.
        setMouseCursor(mDragMode == kDragPanning ? kSceneClosedHandCursor : kSceneOpenHandCursor);
    } else if ((tool == ToolType::Rotate && !mRightButtonDrag) || (tool == ToolType::Move && mRightButtonDrag)) {
        setMouseCursor(kSceneArrowEastWestCursor);
    }
}

// Only the translation is replaced, so the planes keep their orientation and meet at the pin.
// Returns false when there is no pin or no dataset.
bool cModelSceneView::movePlanesToPin(const std::shared_ptr<zemVolumeApp::cPin>& pin) {
    if (!pin || !mDataset) return false;
    zemVolumeApp::cVolumeAppDataset::Transform planes = mDataset->getPlaneTransform();
    // Within the transform's tolerance the planes stay where they are.
    planes.setTranslation(pin->getPosition());
    mDataset->setPlaneTransform(planes);
    return true;
}

bool cModelSceneView::moveSectionToPin(const std::shared_ptr<zemVolumeApp::cPin>& pin) {
    // Without a slice to move the tap shows or hides the label instead, so
    // that it never does nothing.
    if (!pin || !mDataset) return false;
    // Only the axes whose image planes this scene shows are considered. NoPlaneAxis means that
    // none fits.
    const std::int32_t axis = mScene->nearestPlaneAxis(*pin, mScene->getImagePlaneAxes());
    if (axis == zemVolumeApp::cPinScene::NoPlaneAxis ||
        mScene->pinPlaneOffset(*pin, axis, false) > zemVolumeApp::cPinScene::PinShownDistance)
        return false;
    const auto ui = uiManager();
    const auto area = ui ? ui->getAreaForAxis(axis) : nullptr;
    const auto view = area ? getApplicationParts().getCrossSectionView(*area) : nullptr;
    if (!view) return false;
    const std::shared_ptr<zemVolumeApp::cCrossSectionScene>& scene = view->getScene();
    // The signed offset is measured in the section's own scene and negated, so an offset of 3
    // moves the slice by -3 along its normal.
    scene->moveAlongNormal(-scene->pinPlaneOffset(*pin, axis, true), true);
    return true;
}

}  // namespace Lumivor
