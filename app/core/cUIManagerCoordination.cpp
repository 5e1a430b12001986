// The UI manager's state coordination: what states, undoables, menus and
// the synchronised state read and set of the views, and the view states.

#include "app/core/cUIManager.h"

#include "app/core/CoreManagers.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cViewTemplate.h"

#include "state/cViewState.h"

#include "scenes/c3DScene.h"
#include "scenes/cCrossSectionScene.h"
#include "scenes/cCrossSectionView.h"

#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"

#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include "ui/views/cGraphicsView3D.h"

#include "render/cRenderer.h"

#include "scene/nodes/cCamera.h"
#include "scene/nodes/cTransform.h"

#include "core/math/RigidBodyTransformT.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <utility>

namespace Lumivor {

namespace {

using zemMath::Vector2;
using zemMath::Vector3;

cPropertyStore& properties() { return cPropertyStore::instance(); }

// The width and height a 3D view shows at its camera's focal distance.
Vector2<float> viewExtent(const zemUI::cGraphicsView3D& view, const zemGraphics::cCamera& camera) {
    // The perspective angle spans the width, and the height uses that angle multiplied by height
    // over width. With bounds of 800 by 400, an angle of 1 radian and a focal distance of 100, the
    // aspect is 0.5 and the extent is about 109.3 by 51.1.
    const zemMath::Rectangle<int>& bounds = view.getBounds();
    const float angle = camera.perspectiveViewAngle();
    const float distance = camera.focalDistance;
    // The casts keep the division out of integer arithmetic, where 400 / 800 would give 0. A view
    // that has no width yet counts as square, which also avoids dividing by zero.
    const float aspect = bounds.width > 0 ? static_cast<float>(bounds.height) / static_cast<float>(bounds.width) : 1.0f;
    return {2.0f * std::tan(angle / 2.0f) * distance, 2.0f * std::tan(angle * aspect / 2.0f) * distance};
}

// Without a view or a camera the four outputs keep what the caller put in them, so callers must
// initialise them before the call.
void readCamera(const std::shared_ptr<zemUI::cGraphicsView3D>& view, Vector3<float>& position,
                Vector3<float>& focalPoint, Vector3<float>& up, Vector2<float>& extent) {
    const std::shared_ptr<zemGraphics::cCamera> camera = view ? view->camera() : nullptr;
    if (!camera) return;
    position = camera->position();
    focalPoint = camera->focalPoint();
    up = camera->upVector();
    extent = viewExtent(*view, *camera);
}

void placeCamera(const std::shared_ptr<zemUI::cGraphicsView3D>& view, const Vector3<float>& position,
                 const Vector3<float>& target, const Vector3<float>& up, const Vector2<float>& extent) {
    // A camera standing on its target has no viewing direction, and a zero up vector gives no
    // orientation, so such a request leaves the camera where it is. Both tests are exact
    // comparisons; nearly equal points pass.
    if (!view || position == target || up == Vector3<float>(0.0f, 0.0f, 0.0f)) return;
    getApplicationParts().setCamera(*view, position, target, up, extent);
}

// Touch states are told apart because applyViewState hands them to the current template, while the
// other modes only choose a template from the list.
bool isTouchKind(const cViewState& state) { return state.getMode() == ViewMode::Touch; }

// The main cross-section area of a plane axis.
// The view widths a cross-section view can have, in millimetres.
constexpr float kMinimumAxisWidth = 20.0f;
constexpr float kMaximumAxisWidth = 1000.0f;

// The axis numbers run opposite to the area keys: 0 gives 4 (sagittal), 1 gives 3 (coronal) and 2
// gives 2 (axial). An axis outside 0 to 2 also ends at the axial area.
std::int32_t keyForAxis(std::int32_t axis) { return axis == 0 ? 4 : axis == 1 ? 3 : 2; }

}  // namespace

void cUIManager::beginLayoutChange() {}

void cUIManager::endLayoutChange() {}

void cUIManager::reservedHook() {}

void cUIManager::setAxesVisible(bool visible) {
    // Keys 2 to 7 take in the auxiliary twins as well as the main areas, so a twin shows its axes
    // whenever its main section does. Keys without a scene are passed over.
    for (std::int32_t key = 2; key <= 7; ++key)
        if (const auto scene = sceneOf(key)) scene->setAxesShown(visible);
    // The property is written even when no scene exists, so the choice is recorded either way.
    properties().setValue(KVRProperty::CrossSectionAxesShown, visible);
}

bool cUIManager::areAxesVisible() {
    // The axial scene answers for all sections, which holds as long as the axes are switched
    // through setAxesVisible. Without that scene the answer is false.
    const auto scene = sceneOf(2);
    return scene && scene->isAxesShown();
}

void cUIManager::resetCrossSectionViews() {
    using Transform = zemMath::RigidBodyTransformT<float>;
    // This cast throws std::bad_any_cast when the property holds another type, before anything has
    // been changed. The pose is a copy, so the edit takes effect only through setValue below.
    Transform pose = std::any_cast<Transform>(properties().valueSlot(KVRProperty::ModelTransform));
    if (pose.getRotation() != zemMath::IdentityRotation) pose.setRotation(zemMath::IdentityRotation);
    // Only the rotation is replaced; the translation in the pose is written back as it was.
    properties().setValue(KVRProperty::ModelTransform, pose);
    for (const std::int32_t key : {2, 3, 4})
        if (const auto scene = sceneOf(key)) scene->resetViewState();
}

// Since the sections share one width, the last acceptable component wins: (100, 200, 300) ends at
// 300, and (100, 5, 2000) ends at 100 because 5 and 2000 are out of range. Each call also resets
// the view state of its own section.
void cUIManager::setPerAxisValues(const Vector3<float>& values) {
    setAxisValue(0, values.x);
    setAxisValue(1, values.y);
    setAxisValue(2, values.z);
}

// The width is shared, but the view state below is set only for the section of the given axis.
// Both limits are inclusive, and NaN fails the comparisons, so it leaves the width alone too.
void cUIManager::setAxisValue(std::int32_t axis, float value) {
    // The value is a view width, not an angle: a state's planes hold one
    // under the key "rotation", and taken as radians it turned the sections
    // (180 turned them by about 53 degrees). The three sections share one
    // width; a value outside the widths a view can have (states of older
    // builds stored the view's rotation here) leaves the width as it is.
    // The view's own rotation is kept.
    if (value >= kMinimumAxisWidth && value <= kMaximumAxisWidth && getAxisValue(axis) != value)
        properties().setValue(KVRProperty::SliceWidth, value);
    // This runs even when the width was rejected or unchanged: the section keeps its rotation and
    // the other part of its view state goes back to zero.
    if (const auto scene = sceneOf(keyForAxis(axis))) scene->setViewState(scene->getRotation(), {0.0f, 0.0f});
}

Vector3<float> cUIManager::getPerAxisValues() { return {getAxisValue(0), getAxisValue(1), getAxisValue(2)}; }

// The axis is ignored because one property serves all three.
float cUIManager::getAxisValue(std::int32_t) {
    const std::any& width = properties().valueSlot(KVRProperty::SliceWidth);
    // The pointer form of any_cast gives null instead of throwing when the slot is empty or holds
    // something other than a float. The resulting 0 lies below the smallest accepted width, so
    // setAxisValue then sees any acceptable value as a change.
    const auto* value = std::any_cast<float>(&width);
    return value ? *value : 0.0f;
}

float cUIManager::getSkinOpacity() {
    const auto scene = get3DScene();
    return scene ? scene->getSkinOpacity() : 0.0f;
}

void cUIManager::setSkinOpacity(float opacity) {
    if (const auto scene = get3DScene()) scene->setSkinOpacity(opacity);
}

void cUIManager::setBackfaceCulling(bool on) {
    const auto view = modelSceneView();
    if (view && view->getRenderer()) view->getRenderer()->setBackfaceCulling(on);
}

std::shared_ptr<zemVolumeApp::c3DScene> cUIManager::get3DScene() {
    // as_const selects the const overload; a plain call would pick this function again and recurse
    // without end.
    return std::as_const(*this).get3DScene();
}

std::shared_ptr<zemVolumeApp::c3DScene> cUIManager::get3DScene() const {
    const auto view = modelSceneView();
    return view ? getApplicationParts().get3DScene(*view) : nullptr;
}

void cUIManager::get3DCameraParameters(Vector3<float>& position, Vector3<float>& focalPoint, Vector3<float>& up,
                                       Vector2<float>& extent) {
    readCamera(modelSceneView(), position, focalPoint, up, extent);
}

void cUIManager::set3DCamera(const Vector3<float>& position, const Vector3<float>& target, const Vector3<float>& up,
                             const Vector2<float>& extent) {
    placeCamera(modelSceneView(), position, target, up, extent);
}

std::shared_ptr<zemGraphics::cCamera> cUIManager::get3DCamera() { return std::as_const(*this).get3DCamera(); }

std::shared_ptr<zemGraphics::cCamera> cUIManager::get3DCamera() const {
    const auto view = modelSceneView();
    return view ? view->camera() : nullptr;
}

void cUIManager::setPivotPoint(const Vector3<float>& point) {
    if (const auto view = modelSceneView()) view->setPivotPoint(point, false);
}

Vector3<float> cUIManager::getPivotPoint() {
    const auto view = modelSceneView();
    return view ? view->pivotPoint() : Vector3<float>();
}

// The flag concerns the 3D scene's placement only, and that reset is done before the prosection
// camera is looked up, so a missing prosection view does not prevent it. The 3D view's camera is
// not touched here.
void cUIManager::resetViews(bool resetPlacement) {
    if (resetPlacement) resetScenePlacement();
    const auto view = prosectionSceneView();
    const std::shared_ptr<zemGraphics::cCamera> camera = view ? view->camera() : nullptr;
    if (!camera) return;
    camera->setPosition({0.0f, 1000.0f, 0.0f});
    camera->lookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f});
}

void cUIManager::resetScenePlacement() {
    const auto scene = get3DScene();
    if (!scene) return;
    cApplicationParts& parts = getApplicationParts();
    const std::shared_ptr<zemGraphics::cTransform> placement = parts.getPlacementNode(*scene);
    // Without a placement node the scale stays as it is too, and no change is announced.
    if (!placement) return;
    // The angle is a quarter turn in radians, negative about the x axis.
    placement->setRotation(zemMath::Quaternion::fromAxisAngle(-1.5707964f, {1.0f, 0.0f, 0.0f}));
    placement->setTranslation(Vector3<float>(1000.0f, 0.0f, 750.0f));
    if (const auto scale = parts.getScaleNode(*scene)) scale->setScaleFactor({1.0f, 1.0f, 1.0f});
    scene->sceneChanged.fire(false);
}

// Outputs whose node is missing keep the caller's values, so initialise all three. The scale is
// read from x alone, which suffices because the setters here write the same factor to x, y and z.
void cUIManager::getScenePlacement(Vector3<float>& translation, zemMath::Quaternion& rotation, float& scale) {
    const auto scene = get3DScene();
    if (!scene) return;
    cApplicationParts& parts = getApplicationParts();
    if (const auto placement = parts.getPlacementNode(*scene)) {
        translation = placement->getTranslation();
        rotation = placement->getRotation();
    }
    if (const auto scaleNode = parts.getScaleNode(*scene)) scale = scaleNode->getScaleFactor().x;
}

void cUIManager::setScenePlacement(const Vector3<float>& translation, const zemMath::Quaternion& rotation,
                                   float scale) {
    const auto scene = get3DScene();
    if (!scene) return;
    cApplicationParts& parts = getApplicationParts();
    if (const auto placement = parts.getPlacementNode(*scene)) {
        placement->setTranslation(translation);
        placement->setRotation(rotation);
    }
    // The scale is limited to 1 to 3, so 0.5 is stored as 1 and 5 as 3; getScenePlacement may
    // therefore return a different scale from the one passed in.
    const float clamped = std::clamp(scale, 1.0f, 3.0f);
    if (const auto scaleNode = parts.getScaleNode(*scene)) scaleNode->setScaleFactor({clamped, clamped, clamped});
}

// The notify flag governs structureStateChanged only; the scene's own sceneChanged fires whenever
// there is a dataset and a 3D scene.
void cUIManager::resetModelTransforms(bool notify) {
    const auto dataset = activeDataset(properties());
    if (!dataset) return;
    dataset->resetModelTransforms();
    if (const auto scene = get3DScene()) scene->sceneChanged.fire(false);
    if (notify) structureStateChanged.fire(true);
}

void cUIManager::showAllStructures(bool notify) {
    const auto dataset = activeDataset(properties());
    if (!dataset) return;
    if (const auto objects = dataset->getObjectStateModel()) objects->setAllVisible(true);
    // Showing everything also resets the model transforms, as hiding does below, even when the
    // dataset has no object state model.
    dataset->resetModelTransforms();
    if (notify) structureStateChanged.fire(true);
}

void cUIManager::hideAllStructures(bool notify) {
    const auto dataset = activeDataset(properties());
    if (!dataset) return;
    if (const auto objects = dataset->getObjectStateModel()) objects->setAllVisible(false);
    dataset->resetModelTransforms();
    if (notify) structureStateChanged.fire(false);
}

void cUIManager::setAllStructureBits(std::uint8_t bits, bool on, bool notify) {
    const auto dataset = activeDataset(properties());
    if (!dataset) return;
    if (const auto objects = dataset->getObjectStateModel()) objects->setBitForAll(bits, on);
    // The event carries the new bit value, whichever bits were changed. Unlike showing and hiding
    // all, this leaves the model transforms alone.
    if (notify) structureStateChanged.fire(on);
}

// --- The prosection view and the cross-section scenes' lines ---

void cUIManager::rotate3DView(const Vector3<float>& axis, float turns) {
    if (const auto view = modelSceneView()) view->rotateAboutAxis(axis, turns);
}

void cUIManager::rotateProsectionView(const Vector3<float>& axis, float turns) {
    if (const auto view = prosectionSceneView()) view->rotateAboutAxis(axis, turns);
}

void cUIManager::showStandardView(std::int32_t direction) {
    if (const auto view = modelSceneView())
        getApplicationParts().showStandardView(*view, direction >= 0 && direction <= 5 ? direction : 0);
}

// A direction of 7 or -1 falls back to 0, as in showStandardView.
void cUIManager::showProsectionStandardView(std::int32_t direction) {
    if (const auto view = prosectionSceneView())
        getApplicationParts().showStandardView(*view, direction >= 1 && direction <= 5 ? direction : 0);
}

void cUIManager::setProsectionCamera(const Vector3<float>& position, const Vector3<float>& target,
                                     const Vector3<float>& up, const Vector2<float>& extent) {
    placeCamera(prosectionSceneView(), position, target, up, extent);
}

void cUIManager::getProsectionCameraParameters(Vector3<float>& position, Vector3<float>& focalPoint,
                                               Vector3<float>& up, Vector2<float>& extent) {
    readCamera(prosectionSceneView(), position, focalPoint, up, extent);
}

void cUIManager::setAxesStyle(float brightness, float transparency) {
    for (const std::int32_t key : {2, 3, 4})
        if (const auto scene = sceneOf(key)) scene->setLineStyle(brightness, transparency);
}

// --- View states ---

void cUIManager::applyViewState(const cViewState& state) {
    beginLayoutChange();
    const std::shared_ptr<cViewTemplate> current = getCurrentViewTemplate();
    if (isTouchKind(state)) {
        // The cast is also null when there is no current template. A touch state is applied only
        // to a touch template that is already current; it does not switch to one.
        if (const auto touch = std::dynamic_pointer_cast<cTouchViewTemplate>(current)) {
            touch->applyViewState(state);
            touch->repaintViewsExcept(nullptr);
        }
    } else {
        // Template kinds and view modes share their numbering, so the first template of the
        // state's mode is taken. With no match the layout stays, and nothing but the mode is read
        // from the state on this path.
        const auto kind = static_cast<std::int32_t>(state.getMode());
        const auto found = std::find_if(mViewTemplates.begin(), mViewTemplates.end(),
                                        [kind](const auto& candidate) { return candidate->getKind() == kind; });
        if (found != mViewTemplates.end()) selectViewTemplate(*found);
    }
    endLayoutChange();
}

void cUIManager::captureViewState(cViewState& state) const {
    const std::shared_ptr<cViewTemplate> current = getCurrentViewTemplate();
    const auto kind = current ? static_cast<ViewMode>(current->getKind()) : ViewMode::None;
    // The passed state is replaced as a whole, so nothing it held before survives, and without a
    // current template its mode is None.
    state = cViewState(kind);
    cApplicationParts& parts = getApplicationParts();
    if (kind == ViewMode::Classic || kind == ViewMode::CrossSection) {
        // The first visible section in the order axial, coronal, sagittal becomes the main view:
        // with coronal and sagittal both visible, key 3 is recorded. The area key is cast
        // directly, so ViewKind must keep the same numbers as the keys.
        for (const std::int32_t key : {2, 3, 4}) {
            const Area area = getCrossSectionArea(key);
            const auto view = area ? parts.getCrossSectionView(*area) : nullptr;
            if (view && view->isEffectivelyVisible()) {
                state.setMainView(static_cast<ViewKind>(key));
                break;
            }
        }
    } else if (const auto touch = std::dynamic_pointer_cast<cTouchViewTemplate>(current)) {
        state.setLayout(touch->getLayoutMode());
        // The expanded view is asked of the class, not of this template. getAreaKey turns it into
        // its area key, or 0 if the component is not one of the areas.
        if (cTouchViewTemplate::hasExpandedView())
            state.setExpandedView(static_cast<ViewKind>(getAreaKey(cTouchViewTemplate::getExpandedView())));
        state.setAuxMPRShown((touch->getFlags() & kTouchAuxiliaryViews) != 0);
    }
    const auto datasets = datasetManager(properties());
    // This records whether a prosection is active in the dataset manager, not whether its area is
    // visible; without a manager it is false.
    state.setProsectionShown(datasets && datasets->getActiveProsection());
}

}  // namespace Lumivor
