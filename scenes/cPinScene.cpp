/*
 * Keeps a scene's pins in step with the pin manager's sets, the pointer and the section planes.
 * Until setPinManager has bound a manager, setHoverHit only stores the hit, gestures are ignored
 * and refreshPins returns at once. The stored hit links hovering to dragging: setHoverHit replaces
 * it, and handlePinGesture reads it to choose the pin a press takes and to judge where a release
 * lands. Listeners are registered under the scene's address and capture a bare this, so they have
 * to be removed before the scene is gone.
 */
#include "scenes/cPinScene.h"

#include "scenes/PinHit.h"
#include "scenes/PlaneHit.h"
#include "scenes/cGraphicalPin.h"
#include "scenes/pins/cCombinedPinSets.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinManager.h"
#include "scenes/pins/cPinSet.h"
#include "scenes/pins/pinOrientation.h"

#include "volume/cVolumeAppDataset.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cCamera.h"
#include "core/ManipulationEventArg.h"
#include "core/cExceptionBase.h"
#include "core/math/RigidBodyTransformT.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace zemVolumeApp {

cPinScene::cPinScene(bool followsModels)
    : mFollowsModels(followsModels), mCurrentHit(std::make_shared<zemGraphics::NodeHit>(nullptr)) {}

cPinScene::~cPinScene() {
    const std::uint64_t id = pinListenerId();
    // Sets that are gone already have no event to leave. The graphs are not taken out here: the
    // derived part is destroyed by now, so its removePinSetGraph can no longer be called.
    for (const auto& joined : mJoinedPinSets)
        if (const auto pinSet = joined.lock()) pinSet->changed.removeListener(id);
    if (mPinManager) {
        mPinManager->pinSetAdded.removeListener(id);
        mPinManager->pinSetRemoved.removeListener(id);
    }
}

std::uint64_t cPinScene::pinListenerId() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

bool cPinScene::showsPinSetType(PinSetType kind) const {
    return std::find(mShownPinSetTypes.begin(), mShownPinSetTypes.end(), kind) != mShownPinSetTypes.end();
}

float cPinScene::pinPlaneOffset(const cPin& pin, std::int32_t axis, bool signedOffset) {
    // Checked before the dataset is used, so NoPlaneAxis needs none.
    if (axis < 0 || axis > 2) return 0.0f;
    // The inverse takes a scene position into the planes' frame. With the planes moved by (10, 0,
    // 0) and not turned, a pin at (7, 2, 0) has x = -3 there: axis 0 gives -3 signed and 3
    // otherwise.
    const zemMath::RigidBodyTransformT<float> toPlanes = getDataset()->getPlaneTransform().inverse();
    const zemMath::Vector3<float> inFrame = toPlanes.transformPoint(pin.getPosition());
    const float offset = axis == 0 ? inFrame.x : axis == 1 ? inFrame.y : inFrame.z;
    return signedOffset ? offset : std::abs(offset);
}

std::int32_t cPinScene::nearestPlaneAxis(const cPin& pin, const std::vector<std::int32_t>& axes) {
    std::int32_t bestAxis = NoPlaneAxis;
    float bestDistance = FLT_MAX;
    for (const std::int32_t axis : axes) {
        const float distance = pinPlaneOffset(pin, axis, false);
        // The strict comparison keeps the earlier of equal axes: distances 4, 2, 2 for axes 0, 1,
        // 2 give axis 1. The list should hold only 0 to 2, as another value measures 0 and would
        // beat a real distance.
        if (distance < bestDistance) {
            bestAxis = axis;
            bestDistance = distance;
        }
    }
    return bestAxis;
}

void cPinScene::setPinManager(std::shared_ptr<cPinManager> manager, std::vector<PinSetType> kinds) {
    // A second binding would join the manager's events twice, which they
    // refuse only after the first of them took the listener.
    if (mPinManager) throw zemCore::cExceptionBase(zemCore::cString(u"setPinManager - Scene is bound already."));
    // Throws std::bad_weak_ptr if no shared pointer owns the scene, and does so before anything
    // has changed. For the same reason the binding cannot be made from a constructor.
    const std::shared_ptr<cPinScene> self = shared_from_this();
    // Has to come before the two moves below, which empty manager and kinds.
    mPinHitGroups = manager->getPinHitGroups(kinds, nullptr);
    mPinManager = std::move(manager);
    mShownPinSetTypes = std::move(kinds);
    const std::uint64_t id = pinListenerId();
    mPinManager->pinSetAdded.addListener(
        id, [this](const std::shared_ptr<cPinSet>& pinSet, PinSetType kind) { onPinSetAdded(pinSet, kind); });
    mPinManager->pinSetRemoved.addListener(
        id, [this](const std::shared_ptr<cPinSet>& pinSet, PinSetType kind) { onPinSetRemoved(pinSet, kind); });
    for (const auto& pinSet : mPinManager->getPinSets(mShownPinSetTypes)) {
        // A kind listed twice names its set twice; it is added once.
        if (!pinSet->getSceneGraph(self)) addShownPinSet(pinSet);
    }
}

void cPinScene::onPinSetAdded(const std::shared_ptr<cPinSet>& pinSet, PinSetType kind) {
    if (showsPinSetType(kind)) addShownPinSet(pinSet);
}

void cPinScene::addShownPinSet(const std::shared_ptr<cPinSet>& pinSet) {
    // The set must know the scene before addPinSetGraph hangs its graph for it. That graph is also
    // what setPinManager checks to avoid adding a set twice.
    pinSet->addToScene(shared_from_this());
    pinSet->changed.addListener(pinListenerId(), [this] { sceneChanged.fire(false); });
    mJoinedPinSets.push_back(pinSet);
    addPinSetGraph(pinSet);
}

void cPinScene::onPinSetRemoved(const std::shared_ptr<cPinSet>& pinSet, PinSetType kind) {
    if (!showsPinSetType(kind)) return;
    pinSet->changed.removeListener(pinListenerId());
    // Also clears out entries whose set no longer exists.
    std::erase_if(mJoinedPinSets, [&pinSet](const std::weak_ptr<cPinSet>& joined) {
        const auto held = joined.lock();
        return !held || held == pinSet;
    });
    // The scene lets go of the graph before the set forgets the scene.
    removePinSetGraph(pinSet);
    pinSet->removeFromScene(shared_from_this());
}

void cPinScene::restorePinHighlight(const std::shared_ptr<cPin>& pin) {
    // A pin that no longer belongs to a set is left alone.
    if (const auto pinSet = mPinManager->findPinSetOf(pin))
        pinSet->updatePinGraphics(pin, pin == mPinManager->getSelectedPin() ? PinHighlightState::Selected
                                                                            : PinHighlightState::Normal);
}

void cPinScene::setHoverHit(std::shared_ptr<zemGraphics::NodeHit> hit, bool pressed) {
    // Keeps mCurrentHit from ever becoming null, which the dereferences here and in
    // handlePinGesture rely on.
    if (!hit) return;
    // The old hit is held until the method ends, because previousPin points into it.
    const std::shared_ptr<zemGraphics::NodeHit> previous = std::exchange(mCurrentHit, std::move(hit));
    if (!mPinManager) return;
    const auto pinOf = [this](const zemGraphics::NodeHit& nodeHit) -> const PinHit* {
        // Pins of kinds this scene does not show count as no pin.
        if (!nodeHit.matchesAnyGroup(mPinHitGroups)) return nullptr;
        return dynamic_cast<const PinHit*>(&nodeHit);
    };
    const PinHit* const previousPin = pinOf(*previous);
    const PinHit* const currentPin = pinOf(*mCurrentHit);
    if (currentPin) {
        const auto pinSet = mPinManager->findPinSetOf(currentPin->pin);
        if (!pinSet) return;
        if (previousPin && previousPin->pin != currentPin->pin) restorePinHighlight(previousPin->pin);
        PinHighlightState state = PinHighlightState::HeadHovered;
        // Selection outranks the part under the pointer: hovering the label gives LabelHovered on
        // an unselected pin but Selected on the selected one. A part that is neither edit button
        // nor label counts as the head.
        if (currentPin->pin == mPinManager->getSelectedPin())
            state = PinHighlightState::Selected;
        else if (currentPin->element() == PinPartEditButton)
            state = pressed ? PinHighlightState::EditButtonPressed : PinHighlightState::EditButtonHovered;
        else if (currentPin->element() == PinPartLabel)
            state = PinHighlightState::LabelHovered;
        pinSet->updatePinGraphics(currentPin->pin, state);
    } else if (previousPin) {
        restorePinHighlight(previousPin->pin);
    }
}

std::int32_t cPinScene::handlePinGesture(const zemUI::ManipulationEventArg& event) {
    // A gesture passes whatever its button; other sources need the left one.
    if (event.source != zemUI::EventSource::Gesture && event.button != zemUI::MouseButton::Left)
        return PinGestureIgnored;
    if (!mPinManager) return PinGestureIgnored;
    const bool running = mPinManager->getDraggedPin() || mPinManager->isPlacingPin();
    switch (event.phase) {
    case zemUI::ScrollPhase::Began: {
        if (!mCurrentHit->matchesAnyGroup(mPinManager->getPinHitGroups(mShownPinSetTypes, nullptr)))
            return PinGestureIgnored;
        const auto* pinHit = dynamic_cast<const PinHit*>(mCurrentHit.get());
        // Only the head starts a drag. A press on the label or the edit button is still answered
        // as handled.
        if (pinHit && pinHit->element() == PinPartHead) mPinManager->startPinDrag(pinHit->pin, shared_from_this());
        return PinGestureHandled;
    }
    case zemUI::ScrollPhase::Changed:
        return running ? PinGestureDragging : PinGestureIgnored;
    case zemUI::ScrollPhase::Ended: {
        if (!running) return PinGestureIgnored;
        // Let go over the plane outside every structure: the pin stays.
        const auto* planeHit = dynamic_cast<const PlaneHit*>(mCurrentHit.get());
        // The first argument is false only for a plane hit with mask label 0. A plane hit with
        // label 4, or a hit on something else, makes it true.
        mPinManager->endPinPlacement(!(planeHit && planeHit->getMaskLabel() == 0), true);
        return PinGestureHandled;
    }
    default:
        return PinGestureIgnored;
    }
}

void cPinScene::refreshPins(cVolumeAppDataset& dataset, const std::vector<std::int32_t>& axes, bool orientToCamera) {
    if (!mPinManager) return;
    // A scene no longer shared is being destroyed (a derived scene taking
    // its dataset down on the way): its pins are not laid out again.
    const bool shared = !weak_from_this().expired();
    // refreshPin calls shared_from_this, which would throw for an expired scene. Without combined
    // sets no pin is laid out, but sceneChanged still fires.
    if (const auto combined = shared ? mPinManager->combinePinSets(mShownPinSetTypes) : nullptr) {
        for (const auto& pinSet : combined->getPinSets())
            pinSet->forEachVisiblePin([&](const std::shared_ptr<cPin>& pin) {
                refreshPin(pin, *combined, dataset, axes, orientToCamera);
            });
    }
    sceneChanged.fire(false);
}

void cPinScene::refreshPin(const std::shared_ptr<cPin>& pin, const cCombinedPinSets& sets, cVolumeAppDataset& dataset,
                           const std::vector<std::int32_t>& axes, bool orientToCamera) {
    const std::shared_ptr<cGraphicalPin> graphic = sets.findGraphicalPin(pin, shared_from_this());
    if (!graphic) return;
    const PinSetType kind = pin->getPinSetType();
    const bool prosectionPin = kind == PinSetType::Prosection || kind == PinSetType::UserProsection;
    // Distance plays no part here, so pin and stem share one mode and the pose is left as it is.
    // Prosection pins follow their own visibility even when their structure is not available.
    if (axes.empty() || prosectionPin) {
        const std::int32_t mode =
            prosectionPin || pin->isStructureAvailable() ? cGraphicalPin::FollowsPin : cGraphicalPin::Hidden;
        graphic->pinMode = mode;
        graphic->stemMode = mode;
        graphic->updateVisibility();
        return;
    }
    const zemMath::Vector3<float> inPlanes = dataset.getPlaneTransform().inverse().transformPoint(pin->getPosition());
    float best = FLT_MAX;
    for (const std::int32_t axis : axes) {
        if (axis < 0 || axis > 2) continue;
        const float distance = std::abs(axis == 0 ? inPlanes.x : axis == 1 ? inPlanes.y : inPlanes.z);
        // Each nearer plane overwrites the modes set for the one before, so the nearest decides.
        // The negated test also skips a distance that is not a number. If the list has no axis
        // from 0 to 2, the graphic keeps its state.
        if (!(distance < best)) continue;
        // Pins on a model stay shown away from the planes and are forced
        // visible near them; pins without one show only near a plane.
        if (mFollowsModels && graphic->getModelNode()) {
            // At distance 3 a pin on a model is Shown and its stem FollowsPin; without a model the
            // pin is FollowsPin and the stem Hidden. Exactly 5 or 1 still counts as near.
            graphic->pinMode = distance > PinShownDistance ? cGraphicalPin::FollowsPin : cGraphicalPin::Shown;
            graphic->stemMode = distance > StemShownDistance ? cGraphicalPin::FollowsPin : cGraphicalPin::Shown;
        } else {
            graphic->pinMode = distance > PinShownDistance ? cGraphicalPin::Hidden : cGraphicalPin::FollowsPin;
            graphic->stemMode = distance > StemShownDistance ? cGraphicalPin::Hidden : cGraphicalPin::FollowsPin;
        }
        graphic->updateVisibility();
        if (orientToCamera) {
            // The camera's own y and x axes, turned into the scene. Without a camera both vectors
            // keep their values and the pose is still set.
            if (const auto camera = getCamera()) {
                const zemMath::Quaternion view = camera->orientation();
                graphic->cameraUp = view.rotate({0.0f, 1.0f, 0.0f});
                graphic->cameraSide = view.rotate({1.0f, 0.0f, 0.0f});
            }
            const sPinOrientation orientation = pinOrientationForScene(*this);
            graphic->setPose(pin->getPosition(), orientation.direction, orientation.textNormal, true);
        }
        best = distance;
    }
}

}  // namespace zemVolumeApp
