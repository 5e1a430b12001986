// The input handlers of the product's cross-section view: hover, taps,
// holds, releases, finger counts, tap behaviour and manipulations.

#include "app/views/cCrossSectionView.h"

#include "app/core/CoreManagers.h"
#include "app/views/HoverActive.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cUIManager.h"

#include "state/cUndoManager.h"
#include "scenes/PinHit.h"
#include "scenes/cCrossSectionScene.h"
#include "scenes/pins/PinHighlightState.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/pinOrientation.h"
#include "volume/cVolumeAppDataset.h"
#include "termdb/cColorTable.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "scene/hits/NodeHit.h"
#include "core/Number.h"
#include "core/math/Color4.h"

#include <any>
#include <cmath>
#include <utility>

namespace Lumivor {

namespace {

// "Undo Highlight Structure" and "Redo Highlight Structure".
constexpr std::int32_t kUndoHighlight = 129;
constexpr std::int32_t kRedoHighlight = 168;
// A pin this near the slice is shown or hidden by a tap; one farther away
// brings the slice to it.
constexpr float kPinOnSliceDistance = 1.0f;

bool isTap(zemUI::TouchAction action) {
    return action == zemUI::TouchAction::Tapped || action == zemUI::TouchAction::NoTapped;
}

}  // namespace

// A mouse hover publishes the object under the pointer here, while a touch only moves the current
// hit and publishes later, from its tap or hold. The mouse passes false for the timer because its
// hover has no time limit. The base handler runs last, once the hit and the hovered object are up
// to date.
void cCrossSectionView::onHitTest(const zemUI::HitTestEventArg& event) {
    mLastInputFromMouse = event.sourceEventType == zemUI::EventSource::Mouse;
    updateHoverActive();
    pickAt(event.location);
    if (mLastInputFromMouse) updateHover(event.location, false, true);
    zemVolumeApp::cCrossSectionView::onHitTest(event);
}

// Control runs from the pick through the pin steps to one of tool tap, double tap or hold. Pins
// come first, so a tap that a pin consumes never reaches the structure behind it.
void cCrossSectionView::onTouch(const zemUI::TouchEventArg& event) {
    pickAt(event.location);
    mLastInputFromMouse = event.source == zemUI::EventSource::Mouse;
    // The old flag is read and cleared in one step: the NoTapped that follows a hold can still
    // count as a tap, yet the hold does not leak into the touches after it.
    const bool heldBefore = std::exchange(mPressAndHold, false);

    if (isTap(event.action)) {
        // While a pin is being edited, a tap refreshes the current hit and does nothing more.
        if (mPinManager && mPinManager->isEditingPin()) return;
        if (handlePinTap(event)) return;
    }
    // A NoTapped without a hold just before it does not work the tool. After Held, which sets the
    // flag, the next NoTapped finds heldBefore true and acts like a tap.
    if ((event.action == zemUI::TouchAction::Tapped || (event.action == zemUI::TouchAction::NoTapped && heldBefore)) &&
        isHoverActive(*this)) {
        handleToolTap(event);
    } else if (event.action == zemUI::TouchAction::DoubleTapped && !isHoverActive(*this)) {
        handleDoubleTap();
    } else if (event.action == zemUI::TouchAction::Held && event.source == zemUI::EventSource::Gesture &&
               getActionState() == zemVolumeApp::CrossSectionActionState::PanAvailable) {
        handleHold(event);
    }
    // This stands outside the chain above because it must run whatever the tool or hover state is.
    // The return to PanAvailable matters for the next touch: a hold is accepted in that state
    // only.
    if (event.action == zemUI::TouchAction::Released) {
        getScene()->resetPlaneLines();
        getScene()->publishActionState(zemVolumeApp::CrossSectionActionState::PanAvailable);
    }
}

// True means that the pin took the tap and onTouch stops there. False lets onTouch go on to the
// tool step, even where a pin editor was opened or a new pin was made.
bool cCrossSectionView::handlePinTap(const zemUI::TouchEventArg& event) {
    const std::shared_ptr<zemVolumeApp::cCrossSectionScene>& scene = getScene();
    const bool pinsTool = isCurrentTool(*this, ToolType::Pins);
    if (isPinHit()) {
        const auto* pinHit = dynamic_cast<const zemVolumeApp::PinHit*>(mCurrentHit.get());
        if (!pinHit) return false;
        // The edit button answers only while the Pins tool is current. It is tested before the
        // NoTapped check below, so a NoTapped on it opens the editor too.
        if (pinsTool && pinHit->element() == zemVolumeApp::PinPartEditButton) {
            mPinManager->editPin(pinHit->pin, scene, mCurrentHit);
            return false;
        }
        if (event.action == zemUI::TouchAction::NoTapped) return false;
        const std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset = scene->getDataset();
        if (!dataset) return true;
        const std::shared_ptr<zemVolumeApp::cPin> pin = pinHit->pin;
        // The signed distance picks the action. At 0.6, or at exactly 1.0, the tap toggles the
        // pin's text; at 5.0 the slice moves by -5.0 along its normal to reach the pin. With
        // Control the distance does not matter.
        const float offset = scene->pinPlaneOffset(*pin, scene->getPlaneAxis(), true);
        const bool control = event.modifiers == zemUI::ControlModifier;
        if (std::abs(offset) <= kPinOnSliceDistance && !control) {
            // The label: the pin itself stays, so that a second tap shows it again.
            pin->setTextVisible(!pin->isTextVisible());
            if (event.source == zemUI::EventSource::Gesture) {
                if (const auto pinSet = mPinManager->findPinSetOf(pin))
                    pinSet->updatePinGraphics(pin, pin == mPinManager->getSelectedPin()
                                                       ? zemVolumeApp::PinHighlightState::Selected
                                                       : zemVolumeApp::PinHighlightState::Normal);
            }
        } else if (control) {
            // Control moves the plane's origin to the pin and keeps the rotation the planes have,
            // so the other planes come to the pin as well.
            dataset->setPlaneTransform({pin->getPosition(), dataset->getPlaneTransform().getRotation()});
        } else {
            scene->moveAlongNormal(-offset, true);
        }
        return true;
    }
    if (pinsTool && mPinManager && event.button == zemUI::MouseButton::Left) {
        // Label 0 means no structure under the tap, so no pin is made there. Any other label is a
        // mask label and must be turned into a structure id before the pin manager can use it.
        const std::uint16_t label = sliceMaskLabel();
        const std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset = scene->getDataset();
        if (label != 0 && dataset && dataset->getStateModel()) {
            const std::uint16_t structure = dataset->getStateModel()->getStructureIdForObject(label);
            const auto pin = mPinManager->createPin(zemVolumeApp::PinSetType::User3D, structure, zemCore::cString(),
                                                    mCurrentHit->location(),
                                                    zemVolumeApp::pinOrientationForScene(*scene).direction, nullptr);
            // createPin can come back empty, hence the check. With the Number method the new pin
            // is left as it is; the other methods open the editor at once.
            if (pin && mPinManager->getPinNameMethod() != zemVolumeApp::PinNameMethod::Number)
                mPinManager->editPin(pin, scene, mCurrentHit);
        }
    }
    return false;
}

void cCrossSectionView::handleToolTap(const zemUI::TouchEventArg& event) {
    // The hover is refreshed before its value is read. A touch publishes nothing in onHitTest, so
    // without this call the tool would act on the object of an earlier touch.
    updateHover(event.location, !mLastInputFromMouse, true);
    const int value = mHovered ? mHovered->getValue() : 0;
    if (isCurrentTool(*this, ToolType::Highlight)) {
        // Highlight gets 0 as well, since a tap on nothing clears the highlights. Dissect needs a
        // real object and skips 0.
        handleHighlightTap(value);
    } else if (isCurrentTool(*this, ToolType::Dissect) && value != 0) {
        const std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset = getScene()->getDataset();
        if (const auto objects = dataset ? dataset->getObjectStateModel() : nullptr) {
            const auto object = static_cast<std::uint16_t>(value);
            objects->setVisible(object, !objects->isVisible(object));
        }
    }
    if (!mLastInputFromMouse) mHoverActive = false;
    updateCursor();
}

void cCrossSectionView::handleHighlightTap(int value) {
    const std::shared_ptr<zemVolumeApp::cVolumeAppDataset> dataset = getScene()->getDataset();
    const auto objects = dataset ? dataset->getObjectStateModel() : nullptr;
    if (!objects) return;
    if (value == 0) {
        objects->clearHighlights();
        return;
    }
    const std::shared_ptr<zemMorphidex::cColorTable> table = dataset->getColorTable();
    if (!table) return;
    const auto object = static_cast<std::uint16_t>(value);
    // The cast throws std::bad_any_cast if the property holds anything but this byte colour type.
    zemMath::Color4<unsigned char> color = std::any_cast<zemMath::Color4<unsigned char>>(
        cPropertyStore::instance().valueSlot(KVRProperty::HighlightColor));
    // noColor as the chosen colour stands for the colour that the object's table entry supplies.
    if (color == zemMorphidex::cColorTable::noColor) color = table->getColor(object, true);
    // A tap removes the highlight only if the object already shows the chosen colour. With an
    // object highlighted in red and blue chosen, the first tap recolours it blue and keeps it
    // highlighted, and the second removes the highlight. The custom colour itself is not reset.
    if (objects->isHighlighted(object) && table->getColor(object, false) == color) {
        objects->setHighlighted(object, false);
        return;
    }
    // The colour and the flag are one step: one undo must not leave the
    // structure un-highlighted in its new colour.
    cUndoGroup group(kUndoHighlight, kRedoHighlight);
    table->setCustomColor(object, color);
    objects->setHighlighted(object, true);
}

void cCrossSectionView::handleDoubleTap() {
    const std::shared_ptr<cUIManager> ui = uiManager();
    // The cast gives null both without a UI manager and with a template of another kind, so a
    // double tap does nothing in either case.
    const auto touch = std::dynamic_pointer_cast<cTouchViewTemplate>(ui ? ui->getCurrentViewTemplate() : nullptr);
    if (!touch) return;
    const auto self = std::dynamic_pointer_cast<zemVolumeApp::cCrossSectionView>(shared_from_this());
    // The test does not ask which view is expanded, so a double tap here collapses the expanded
    // one before this view can be expanded by another.
    if (cTouchViewTemplate::hasExpandedView())
        touch->collapseView(nullptr);
    else
        touch->expandView(self);
}

void cCrossSectionView::handleHold(const zemUI::TouchEventArg&) {
    // The flag is set for any tool: onManipulation reads it to let the hover follow the held
    // finger. Only the start of a pin placement depends on the Pins tool and on a structure under
    // the finger.
    mPressAndHold = true;
    if (mPinManager && isCurrentTool(*this, ToolType::Pins) && sliceMaskLabel() != 0)
        mPinManager->beginPinPlacement(zemVolumeApp::PinSetType::User3D, getScene());
}

void cCrossSectionView::onTapBehaviorRequest(zemUI::TapBehaviorRequestArg& request) {
    // Flags already in the request are kept. A double tap is waited for only while hover is
    // inactive, which matches onTouch, where double taps are ignored during active hover. The
    // conditional binds more loosely than the bitwise or, so its second branch adds both flags.
    request.tapBehavior |= isHoverActive(*this) ? zemUI::RecognisePressAndHold
                                                : zemUI::WaitForDoubleTap | zemUI::RecognisePressAndHold;
}

void cCrossSectionView::onDragNotification(zemUI::DragNotificationEventArg& event) {
    zemVolumeApp::cCrossSectionView::onDragNotification(event);
    updateCursor();
}

// The rotation states win over the count. Otherwise going from one finger to two asks for at least
// two, and a third finger raises that to three; going back from three to two sets no new minimum.
void cCrossSectionView::onFingerCountChanged(zemUI::FingerCountChangedEventArg& event) {
    if (isRotationActionState())
        event.setRequiredFingerCount(1);
    else if (event.currentCount > 2)
        event.setMinimumFingerCount(3);
    else if (event.previousCount < 2 && event.currentCount == 2)
        event.setMinimumFingerCount(2);
    // More than one finger means a gesture on the whole slice, so no structure stays hovered.
    if (event.currentCount > 1) setHovered(0);
}

void cCrossSectionView::onManipulation(const zemUI::ManipulationEventArg& event) {
    mLastInputFromMouse = event.source == zemUI::EventSource::Mouse;
    // A manipulation can arrive before a valid pick, and the pin gesture below should find a
    // current hit.
    if (!mCurrentHit->isValid()) pickAt(event.location);
    if (isCurrentTool(*this, ToolType::Pins)) {
        // With the Pins tool the scene is asked first. Dragging and Handled both keep the event
        // from the base view, so the slice does not move along with the pin; dragging also keeps
        // the hovered object current.
        const std::int32_t answer = getScene()->handlePinGesture(event);
        if (answer == zemVolumeApp::cPinScene::PinGestureDragging) {
            updateHover(event.location, !mLastInputFromMouse, true);
            return;
        }
        if (answer == zemVolumeApp::cPinScene::PinGestureHandled) return;
    }
    zemUI::ManipulationEventArg filtered = event;
    const bool controlDrag =
        event.button == zemUI::MouseButton::Left && (event.modifiers & zemUI::ControlModifier) != 0;
    const bool wheelStep = event.button == zemUI::MouseButton::None && event.fingerCount == 0;
    // These inputs never rotate, and only exactly two fingers may scale. Two fingers keep their
    // scale and lose the angle, while three fingers, a Control drag or a wheel step get angle 0
    // and scale 1, the neutral values.
    if (event.fingerCount >= 2 || controlDrag || wheelStep) {
        filtered.deltaRotateAngle = 0.0f;
        filtered.netRotateAngle = 0.0f;
        if (event.fingerCount != 2) {
            filtered.deltaScale = 1.0f;
            filtered.netScale = 1.0f;
        }
        leaveRotationState();
    } else if (event.fingerCount == 1 && !mPressAndHold) {
        // An ordinary one-finger drag passes its angle on only in a rotation state; elsewhere it
        // pans without turning the planes.
        if (!isRotationActionState()) {
            filtered.deltaRotateAngle = 0.0f;
            filtered.netRotateAngle = 0.0f;
        }
    } else if (mPressAndHold && event.fingerCount <= 1) {
        // A held finger names what it passes over, and each move restarts the hover timer. The
        // event itself goes on to the base view unfiltered.
        updateHover(event.location, true, true);
    }
    zemVolumeApp::cCrossSectionView::onManipulation(filtered);
}

bool cCrossSectionView::isRotationActionState() const {
    const zemVolumeApp::CrossSectionActionState state = getActionState();
    return state == zemVolumeApp::CrossSectionActionState::Rotating ||
           state == zemVolumeApp::CrossSectionActionState::RotateAvailable;
}

void cCrossSectionView::leaveRotationState() {
    // The state is checked first so that states other than the two rotation ones are not
    // overwritten.
    if (isRotationActionState()) getScene()->publishActionState(zemVolumeApp::CrossSectionActionState::PanAvailable);
}

}  // namespace Lumivor
