#include "app/views/cPlaneManager.h"

#include "app/core/cPropertyStore.h"

#include "scenes/cPlane.h"

#include "core/text/LocalizedString.h"

#include <algorithm>

namespace Lumivor {

using zemVolumeApp::cPlane;
using zemVolumeApp::PlaneClipState;
using zemVolumeApp::PlaneDrawState;

namespace {

// The display names of axes 0, 1 and 2.
constexpr std::int32_t kSagittalText = 395;
constexpr std::int32_t kCoronalText = 394;
constexpr std::int32_t kTransverseText = 462;

}  // namespace

cPlaneManager::cPlaneManager() {
    cPropertyStore::instance().setValue(KVRProperty::AnyPlaneFlagged, false);
    addPlane(0, zemCore::getLocalizedString(kSagittalText));
    addPlane(1, zemCore::getLocalizedString(kCoronalText));
    addPlane(2, zemCore::getLocalizedString(kTransverseText));
}

cPlaneManager::~cPlaneManager() {
    // Whoever took a plane (the saved views, the scenes) may keep it longer.
    for (const auto& plane : mPlanes) {
        plane->drawStateChanged.disconnect(this, &cPlaneManager::onDrawStateChanged);
        plane->clipStateChanged.disconnect(this, &cPlaneManager::onClipStateChanged);
    }
}

std::shared_ptr<cPlane> cPlaneManager::getPlane(std::int32_t axis) const {
    const auto found = std::find_if(mPlanes.begin(), mPlanes.end(),
                                    [axis](const std::shared_ptr<cPlane>& plane) { return plane->getAxis() == axis; });
    return found == mPlanes.end() ? nullptr : *found;
}

void cPlaneManager::setPlaneOpacity(float opacity) {
    if (opacity == mPlaneOpacity) return;
    mPlaneOpacity = opacity;
    planeOpacityChanged.fire(opacity);
    for (const auto& plane : mPlanes) plane->setOpacity(opacity);
}

void cPlaneManager::addPlane(std::int32_t axis, const zemCore::cString& name) {
    // The axis's colour, which the cross-section views frame their slices in.
    auto plane = std::make_shared<cPlane>(axis, zemVolumeApp::planeColorForAxis(axis), name, zemCore::cString());
    mPlanes.push_back(plane);
    plane->setOpacity(mPlaneOpacity);
    plane->drawStateChanged.connect(this, &cPlaneManager::onDrawStateChanged);
    // The planes popup sets a plane's clip state after its draw state, so
    // KVRProperty::AnyPlaneFlagged must follow the clip state too to say
    // whether some plane clips at every moment.
    plane->clipStateChanged.connect(this, &cPlaneManager::onClipStateChanged);
    updateClippingProperty();
    updatePlanesDrawn();
}

void cPlaneManager::onDrawStateChanged(cPlane&, PlaneDrawState, PlaneDrawState) {
    updateClippingProperty();
    updatePlanesDrawn();
}

void cPlaneManager::onClipStateChanged(cPlane&, PlaneClipState, PlaneClipState) {
    updateClippingProperty();
    updatePlanesDrawn();
}

void cPlaneManager::updateClippingProperty() {
    const bool clipping = std::any_of(mPlanes.begin(), mPlanes.end(),
                                      [](const std::shared_ptr<cPlane>& plane) { return plane->isClipping(); });
    cPropertyStore::instance().setValue(KVRProperty::AnyPlaneFlagged, clipping);
}

void cPlaneManager::updatePlanesDrawn() {
    const bool drawn = std::any_of(mPlanes.begin(), mPlanes.end(),
                                   [](const std::shared_ptr<cPlane>& plane) { return plane->isShown(); });
    if (drawn == mPlanesDrawn) return;
    mPlanesDrawn = drawn;
    planesDrawnChanged.fire(drawn);
}

}  // namespace Lumivor
