/*
 * Serves the state code by forwarding its calls to managers looked up in the property store on
 * each call, so that one published later is found. The term database and the pins switch differ:
 * listeners connected in the constructor copy them into members. Views go through the state
 * coordinator or the UI manager, planes and menu items through the application parts. A missing
 * coordinator or UI manager throws std::bad_any_cast, except for the thumbnail, while missing
 * planes or menu items come back empty.
 */
#include "app/core/cApplicationStateServices.h"

#include "app/core/CoreManagers.h"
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
    // Callers use the returned reference within the same full expression, because a shared_ptr
    // returned by value lives only that long.
    if (!manager) throw std::bad_any_cast();
    return *manager;
}

sStateCamera stateCamera(const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& target,
                         const zemMath::Vector3<float>& up, const zemMath::Vector2<float>& extent) {
    // The extent is width, then height: (200, 150) becomes a view plane 200 wide and 150 high, and
    // the camera setters pack it back in that order.
    return sStateCamera{position, target, up, extent.x, extent.y};
}

}  // namespace

cApplicationStateServices::cApplicationStateServices(cPropertyStore& store) : mStore(store) {
    mStore.connect(KVRProperty::TermDatabase, this, [this](KVRProperty, const std::any& value) {
        // The pointer form of any_cast gives null for an empty value or another type, so an unset
        // property clears the database instead of throwing.
        const auto* database = std::any_cast<std::shared_ptr<zemMorphidex::cMorphidex>>(&value);
        // getTermDatabase takes the same lock and returns its own copy, so a caller keeps its
        // database even when the property changes right after.
        std::lock_guard held(mTermDatabaseLock);
        mTermDatabase = database ? *database : nullptr;
    });
    mStore.connect(KVRProperty::PinsEnabled, this, [this](KVRProperty, const std::any& value) {
        const auto* enabled = std::any_cast<bool>(&value);
        mUserPinsEnabled = enabled && *enabled;
    });
}

cApplicationStateServices::~cApplicationStateServices() {
    // Both listeners capture this object, so they must be gone before its members are; the store
    // has to outlive it for this call.
    mStore.removeListeners(this);
}

std::shared_ptr<zemMorphidex::cMorphidex> cApplicationStateServices::getTermDatabase() {
    std::lock_guard held(mTermDatabaseLock);
    return mTermDatabase;
}

cStateServices::Transform cApplicationStateServices::getCrossSectionPose() {
    // The value form of any_cast throws std::bad_any_cast when the slot is empty or holds anything
    // but a Transform.
    return std::any_cast<Transform>(mStore.valueSlot(KVRProperty::ModelTransform));
}

void cApplicationStateServices::setCrossSectionPose(const Transform& pose) {
    mStore.setValue(KVRProperty::ModelTransform, pose);
}

float cApplicationStateServices::getCrossSectionViewWidth() {
    // Nothing is converted here: a slot holding the double 1.5 throws just as an empty one does.
    return std::any_cast<float>(mStore.valueSlot(KVRProperty::SliceWidth));
}

void cApplicationStateServices::setCrossSectionViewWidth(float width) {
    mStore.setValue(KVRProperty::SliceWidth, width);
}

std::shared_ptr<cLumivorDataset> cApplicationStateServices::getCurrentDataset() {
    return activeDataset(mStore);
}

bool cApplicationStateServices::getViewStateEnabled() {
    return mStore.getBool(KVRProperty::StateApplyFlag);
}

std::shared_ptr<cDatasetManager> cApplicationStateServices::getDatasetManager() {
    return datasetManager(mStore);
}

std::shared_ptr<zemVolumeApp::cPinManager> cApplicationStateServices::getPinManager() {
    return pinManager(mStore);
}

bool cApplicationStateServices::getUserPinsEnabled() {
    return mUserPinsEnabled;
}

std::vector<std::shared_ptr<zemVolumeApp::cPlane>> cApplicationStateServices::getPlanes() {
    auto* parts = findApplicationParts();
    // Without parts the manager is null too, so testing the manager alone is enough before parts
    // is used below.
    const auto planes = parts ? parts->getPlaneManager(mStore) : nullptr;
    return planes ? parts->getPlanes(*planes) : std::vector<std::shared_ptr<zemVolumeApp::cPlane>>();
}

std::shared_ptr<zemVolumeApp::cPlane> cApplicationStateServices::getPlane(std::int32_t kind) {
    auto* parts = findApplicationParts();
    const auto planes = parts ? parts->getPlaneManager(mStore) : nullptr;
    return planes ? parts->getPlane(*planes, kind) : nullptr;
}

void cApplicationStateServices::beginUpdate() {
    // A caller must reach endUpdate even when a call in between throws; nothing here pairs the
    // two.
    present(stateCoordinator(mStore)).beginLayoutChange();
}

void cApplicationStateServices::endUpdate() {
    present(stateCoordinator(mStore)).endLayoutChange();
}

float cApplicationStateServices::getAxisValue(std::int32_t axis) {
    return present(stateCoordinator(mStore)).getAxisValue(axis);
}

void cApplicationStateServices::setAxisValue(std::int32_t axis, float width) {
    present(stateCoordinator(mStore)).setAxisValue(axis, width);
}

float cApplicationStateServices::getSkinOpacity() {
    return present(stateCoordinator(mStore)).getSkinOpacity();
}

void cApplicationStateServices::setSkinOpacity(float opacity) {
    present(stateCoordinator(mStore)).setSkinOpacity(opacity);
}

sStateCamera cApplicationStateServices::get3DCamera() {
    zemMath::Vector3<float> position, target, up;
    zemMath::Vector2<float> extent;
    present(stateCoordinator(mStore))
        .get3DCameraParameters(position, target, up, extent);
    return stateCamera(position, target, up, extent);
}

void cApplicationStateServices::set3DCamera(const sStateCamera& camera) {
    present(stateCoordinator(mStore))
        .set3DCamera(camera.position, camera.target, camera.up,
                     zemMath::Vector2<float>(camera.viewPlaneWidth, camera.viewPlaneHeight));
}

zemMath::Vector3<float> cApplicationStateServices::getCenterOfRotation() {
    return present(stateCoordinator(mStore)).getPivotPoint();
}

void cApplicationStateServices::setCenterOfRotation(const zemMath::Vector3<float>& center) {
    present(stateCoordinator(mStore)).setPivotPoint(center);
}

void cApplicationStateServices::resetProsectionView(bool resetScene) {
    present(stateCoordinator(mStore)).resetViews(resetScene);
}

void cApplicationStateServices::resetModelTransforms(bool notify) {
    present(stateCoordinator(mStore)).resetModelTransforms(notify);
}

void cApplicationStateServices::applyViewState(const cViewState& viewState) {
    present(uiManager(mStore)).applyViewState(viewState);
}

cViewState cApplicationStateServices::getViewState() {
    cViewState state;
    present(uiManager(mStore)).captureViewState(state);
    return state;
}

sStateCamera cApplicationStateServices::getProsectionCamera() {
    zemMath::Vector3<float> position, target, up;
    zemMath::Vector2<float> extent;
    present(uiManager(mStore)).getProsectionCameraParameters(position, target, up, extent);
    return stateCamera(position, target, up, extent);
}

void cApplicationStateServices::setProsectionCamera(const sStateCamera& camera) {
    present(uiManager(mStore))
        .setProsectionCamera(camera.position, camera.target, camera.up,
                             zemMath::Vector2<float>(camera.viewPlaneWidth, camera.viewPlaneHeight));
}

std::shared_ptr<zemImaging::cImage> cApplicationStateServices::makeThumbnail() {
    // Tested here instead of through present, so that a missing UI manager gives an empty image
    // and no exception.
    const auto manager = uiManager(mStore);
    return manager ? manager->createThumbnail() : nullptr;
}

std::shared_ptr<cDissectionAreaInterface> cApplicationStateServices::getDissectionArea() {
    const auto area = present(uiManager(mStore)).getDissectionArea();
    return area ? getApplicationParts().getDissectionAreaInterface(*area) : nullptr;
}

std::shared_ptr<cCrossSectionAreaInterface> cApplicationStateServices::getCrossSectionArea(std::int32_t axis) {
    // Checked before the UI manager is looked up: axis 3 gives null even without one, while axis 2
    // would then throw.
    if (axis < 0 || axis > 2) return nullptr;
    const auto area = present(uiManager(mStore)).getAreaForAxis(axis);
    return area ? getApplicationParts().getCrossSectionAreaInterface(*area) : nullptr;
}

std::shared_ptr<zemVolumeApp::c3DScene> cApplicationStateServices::get3DScene() {
    return present(stateCoordinator(mStore)).get3DScene();
}

std::shared_ptr<zemUI::cMenuItem> cApplicationStateServices::getMenuItem(const zemCore::cString& key) {
    auto* parts = findApplicationParts();
    const auto menus = parts ? parts->getMenuManager(mStore) : nullptr;
    return menus ? parts->getMenuItem(*menus, key) : nullptr;
}

std::shared_ptr<cUndoManager> cApplicationStateServices::getUndoManager() {
    return undoManager(mStore);
}

void cApplicationStateServices::addPropertyListener(std::uint64_t owner, StateProperty property,
                                                    std::function<void()> function) {
    // The cast keeps the number, so each StateProperty must equal its KVRProperty. The owner is
    // only a key made from a number and must not be dereferenced. The new value is dropped, so the
    // function has to ask for it.
    mStore.connect(static_cast<KVRProperty>(property), reinterpret_cast<const void*>(owner),
                   [function = std::move(function)](KVRProperty, const std::any&) { function(); });
}

void cApplicationStateServices::removePropertyListeners(std::uint64_t owner) {
    // The same number gives the same key as in addPropertyListener; whatever the owner's functions
    // captured must stay valid until this call.
    mStore.removeListeners(reinterpret_cast<const void*>(owner));
}

}  // namespace Lumivor
