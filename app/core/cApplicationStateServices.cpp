#include "app/core/cApplicationStateServices.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cApplicationStateCoordinator.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"

#include "state/cViewState.h"

#include "core/math/Vector2.h"

#include <any>
#include <utility>

namespace Lumivor {

namespace {

// Like the store, a manager that is not there is an unset property.
template <typename T>
T& present(const std::shared_ptr<T>& manager) {
    if (!manager) throw std::bad_any_cast();
    return *manager;
}

sStateCamera stateCamera(const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& target,
                         const zemMath::Vector3<float>& up, const zemMath::Vector2<float>& extent) {
    return sStateCamera{position, target, up, extent.x, extent.y};
}

}  // namespace

cApplicationStateServices::cApplicationStateServices(cPropertyStore& store) : mStore(store) {
    mStore.connect(KVRProperty::TermDatabase, this, [this](KVRProperty, const std::any& value) {
        const auto* database = std::any_cast<std::shared_ptr<zemMorphidex::cMorphidex>>(&value);
        std::lock_guard held(mTermDatabaseLock);
        mTermDatabase = database ? *database : nullptr;
    });
    mStore.connect(KVRProperty::PinsEnabled, this, [this](KVRProperty, const std::any& value) {
        const auto* enabled = std::any_cast<bool>(&value);
        mUserPinsEnabled = enabled && *enabled;
    });
}

cApplicationStateServices::~cApplicationStateServices() {
    mStore.removeListeners(this);
}

std::shared_ptr<zemMorphidex::cMorphidex> cApplicationStateServices::getTermDatabase() {
    std::lock_guard held(mTermDatabaseLock);
    return mTermDatabase;
}

cStateServices::Transform cApplicationStateServices::getCrossSectionPose() {
    return std::any_cast<Transform>(mStore.valueSlot(KVRProperty::ModelTransform));
}

void cApplicationStateServices::setCrossSectionPose(const Transform& pose) {
    mStore.setValue(KVRProperty::ModelTransform, pose);
}

float cApplicationStateServices::getCrossSectionViewWidth() {
    return std::any_cast<float>(mStore.valueSlot(KVRProperty::SliceWidth));
}

void cApplicationStateServices::setCrossSectionViewWidth(float width) {
    mStore.setValue(KVRProperty::SliceWidth, width);
}

std::shared_ptr<cLumivorDataset> cApplicationStateServices::getCurrentDataset() {
    return mStore.getDataset(KVRProperty::ActiveDataset);
}

bool cApplicationStateServices::getViewStateEnabled() {
    return mStore.getBool(KVRProperty::StateApplyFlag);
}

std::shared_ptr<cDatasetManager> cApplicationStateServices::getDatasetManager() {
    return mStore.getDatasetManager(KVRProperty::DatasetManager);
}

std::shared_ptr<zemVolumeApp::cPinManager> cApplicationStateServices::getPinManager() {
    return mStore.getPinManager(KVRProperty::PinManager);
}

bool cApplicationStateServices::getUserPinsEnabled() {
    return mUserPinsEnabled;
}

std::vector<std::shared_ptr<zemVolumeApp::cPlane>> cApplicationStateServices::getPlanes() {
    const auto planes = mStore.getPlaneManager(KVRProperty::PlaneManager);
    return planes ? getApplicationParts().getPlanes(*planes) : std::vector<std::shared_ptr<zemVolumeApp::cPlane>>();
}

std::shared_ptr<zemVolumeApp::cPlane> cApplicationStateServices::getPlane(std::int32_t kind) {
    const auto planes = mStore.getPlaneManager(KVRProperty::PlaneManager);
    return planes ? getApplicationParts().getPlane(*planes, kind) : nullptr;
}

void cApplicationStateServices::beginUpdate() {
    present(mStore.getStateCoordinator(KVRProperty::StateCoordinator)).beginLayoutChange();
}

void cApplicationStateServices::endUpdate() {
    present(mStore.getStateCoordinator(KVRProperty::StateCoordinator)).endLayoutChange();
}

float cApplicationStateServices::getAxisValue(std::int32_t axis) {
    return present(mStore.getStateCoordinator(KVRProperty::StateCoordinator)).getAxisValue(axis);
}

void cApplicationStateServices::setAxisValue(std::int32_t axis, float width) {
    present(mStore.getStateCoordinator(KVRProperty::StateCoordinator)).setAxisValue(axis, width);
}

float cApplicationStateServices::getSkinOpacity() {
    return present(mStore.getStateCoordinator(KVRProperty::StateCoordinator)).getSkinOpacity();
}

void cApplicationStateServices::setSkinOpacity(float opacity) {
    present(mStore.getStateCoordinator(KVRProperty::StateCoordinator)).setSkinOpacity(opacity);
}

sStateCamera cApplicationStateServices::get3DCamera() {
    zemMath::Vector3<float> position, target, up;
    zemMath::Vector2<float> extent;
    present(mStore.getStateCoordinator(KVRProperty::StateCoordinator))
        .get3DCameraParameters(position, target, up, extent);
    return stateCamera(position, target, up, extent);
}

void cApplicationStateServices::set3DCamera(const sStateCamera& camera) {
    present(mStore.getStateCoordinator(KVRProperty::StateCoordinator))
        .set3DCamera(camera.position, camera.target, camera.up,
                     zemMath::Vector2<float>(camera.viewPlaneWidth, camera.viewPlaneHeight));
}

zemMath::Vector3<float> cApplicationStateServices::getCenterOfRotation() {
    return present(mStore.getStateCoordinator(KVRProperty::StateCoordinator)).getPivotPoint();
}

void cApplicationStateServices::setCenterOfRotation(const zemMath::Vector3<float>& center) {
    present(mStore.getStateCoordinator(KVRProperty::StateCoordinator)).setPivotPoint(center);
}

void cApplicationStateServices::resetProsectionView(bool resetScene) {
    present(mStore.getStateCoordinator(KVRProperty::StateCoordinator)).resetViews(resetScene);
}

void cApplicationStateServices::resetModelTransforms(bool notify) {
    present(mStore.getStateCoordinator(KVRProperty::StateCoordinator)).resetModelTransforms(notify);
}

void cApplicationStateServices::applyViewState(const cViewState& viewState) {
    present(mStore.getUIManager(KVRProperty::UIManager)).applyViewState(viewState);
}

cViewState cApplicationStateServices::getViewState() {
    cViewState state;
    present(mStore.getUIManager(KVRProperty::UIManager)).captureViewState(state);
    return state;
}

sStateCamera cApplicationStateServices::getProsectionCamera() {
    zemMath::Vector3<float> position, target, up;
    zemMath::Vector2<float> extent;
    present(mStore.getUIManager(KVRProperty::UIManager)).getProsectionCameraParameters(position, target, up, extent);
    return stateCamera(position, target, up, extent);
}

void cApplicationStateServices::setProsectionCamera(const sStateCamera& camera) {
    present(mStore.getUIManager(KVRProperty::UIManager))
        .setProsectionCamera(camera.position, camera.target, camera.up,
                             zemMath::Vector2<float>(camera.viewPlaneWidth, camera.viewPlaneHeight));
}

std::shared_ptr<zemImaging::cImage> cApplicationStateServices::makeThumbnail() {
    const auto manager = mStore.getUIManager(KVRProperty::UIManager);
    return manager ? manager->createThumbnail() : nullptr;
}

std::shared_ptr<cDissectionAreaInterface> cApplicationStateServices::getDissectionArea() {
    const auto area = present(mStore.getUIManager(KVRProperty::UIManager)).getDissectionArea();
    return area ? getApplicationParts().getDissectionAreaInterface(*area) : nullptr;
}

std::shared_ptr<cCrossSectionAreaInterface> cApplicationStateServices::getCrossSectionArea(std::int32_t axis) {
    if (axis < 0 || axis > 2) return nullptr;
    const auto area = present(mStore.getUIManager(KVRProperty::UIManager)).getAreaForAxis(axis);
    return area ? getApplicationParts().getCrossSectionAreaInterface(*area) : nullptr;
}

std::shared_ptr<zemVolumeApp::c3DScene> cApplicationStateServices::get3DScene() {
    return present(mStore.getStateCoordinator(KVRProperty::StateCoordinator)).get3DScene();
}

std::shared_ptr<zemUI::cMenuItem> cApplicationStateServices::getMenuItem(const zemCore::cString& key) {
    const auto menus = mStore.getMenuManager(KVRProperty::MenuManager);
    return menus ? getApplicationParts().getMenuItem(*menus, key) : nullptr;
}

std::shared_ptr<cUndoManager> cApplicationStateServices::getUndoManager() {
    return mStore.getUndoManager(KVRProperty::UndoManager);
}

void cApplicationStateServices::addPropertyListener(std::uint64_t owner, StateProperty property,
                                                    std::function<void()> function) {
    mStore.connect(static_cast<KVRProperty>(property), reinterpret_cast<const void*>(owner),
                   [function = std::move(function)](KVRProperty, const std::any&) { function(); });
}

void cApplicationStateServices::removePropertyListeners(std::uint64_t owner) {
    mStore.removeListeners(reinterpret_cast<const void*>(owner));
}

}  // namespace Lumivor
