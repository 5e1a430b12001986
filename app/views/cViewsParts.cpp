/*
 * Implements the views' part of the application's seam: callers hold areas and scene views as
 * general component types, and the concrete classes are named here. The makers build the parts;
 * most other calls cast their argument down to the class they need and forward to it. For an
 * object of another class the casting getters give an empty pointer, the class tests answer false
 * and the camera calls do nothing, while the two selection calls demand a cross-section area. The
 * class holds no data of its own.
 */
#include "app/views/cViewsParts.h"

#include "app/views/ViewsManagers.h"
#include "app/views/cAnatomyView.h"
#include "app/views/cApplicationSceneServices.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaController.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cKVRPinManager.h"
#include "app/views/cModelManager.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cPlaneManager.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"

#include "scenes/cKVR3DScene.h"
#include "scenes/cPlane.h"
#include "scene/nodes/cCamera.h"
#include "ui/cComponent.h"

namespace Lumivor {

std::shared_ptr<cPlaneManager> cViewsParts::makePlaneManager() {
    installSceneServices(std::make_shared<cApplicationSceneServices>());
    return std::make_shared<cPlaneManager>();
}

std::shared_ptr<zemVolumeApp::cPinManager> cViewsParts::makePinManager() {
    return std::make_shared<cKVRPinManager>();
}

// The flag is set before the manager is handed out, so no caller sees it with another setting.
std::shared_ptr<cModelManager> cViewsParts::makeModelManager(bool autoHighlight) {
    auto manager = std::make_shared<cModelManager>();
    manager->setAutoHighlight(autoHighlight);
    return manager;
}

std::shared_ptr<cPlaneManager> cViewsParts::getPlaneManager(cPropertyStore& store) {
    return planeManager(store);
}

std::vector<std::shared_ptr<zemVolumeApp::cPlane>> cViewsParts::getPlanes(cPlaneManager& planes) {
    return planes.getPlanes();
}

std::shared_ptr<zemVolumeApp::cPlane> cViewsParts::getPlane(cPlaneManager& planes, int kind) {
    return planes.getPlane(kind);
}

std::shared_ptr<cAnatomyView> cViewsParts::makeAnatomyView() { return std::make_shared<cAnatomyView>(); }

// Shares the ownership the view already has, so the view must be held by a std::shared_ptr, as one
// from makeAnatomyView is.
std::shared_ptr<zemUI::cComponent> cViewsParts::getComponent(cAnatomyView& anatomy) {
    return anatomy.shared_from_this();
}

std::shared_ptr<zemUI::cComponent> cViewsParts::makeDissectionArea() { return cDissectionArea::create(); }

// Casting the address turns a mismatch into a null pointer; a cast of the reference would throw
// instead.
bool cViewsParts::isDissectionArea(const zemUI::cComponent& area) {
    return dynamic_cast<const cDissectionArea*>(&area) != nullptr;
}

// The scene view is reached through the area's controller; a component that is no dissection area
// gives an empty pointer.
std::shared_ptr<zemUI::cGraphicsView3D> cViewsParts::getModelSceneView(zemUI::cComponent& dissectionArea) {
    const auto* area = dynamic_cast<cDissectionArea*>(&dissectionArea);
    return area ? area->getController()->getModelSceneView() : nullptr;
}

std::shared_ptr<zemVolumeApp::c3DScene> cViewsParts::get3DScene(zemUI::cGraphicsView3D& modelSceneView) {
    auto* view = dynamic_cast<cModelSceneView*>(&modelSceneView);
    return view ? view->getScene() : nullptr;
}

// A view that is not a cModelSceneView gives an empty pointer, so callers have to test the result
// before use.
std::shared_ptr<zemUI::cGraphicsView3D> cViewsParts::createClone(zemUI::cGraphicsView3D& modelSceneView) {
    auto* view = dynamic_cast<cModelSceneView*>(&modelSceneView);
    return view ? view->createClone() : nullptr;
}

std::shared_ptr<zemUI::cComponent> cViewsParts::makeProsectionArea() { return cProsectionArea::create(); }

bool cViewsParts::isProsectionArea(const zemUI::cComponent& area) {
    return dynamic_cast<const cProsectionArea*>(&area) != nullptr;
}

std::shared_ptr<zemUI::cGraphicsView3D> cViewsParts::getProsectionSceneView(zemUI::cComponent& prosectionArea) {
    const auto* area = dynamic_cast<cProsectionArea*>(&prosectionArea);
    return area ? area->getProsectionSceneView() : nullptr;
}

// The second cast runs only when the first gives null, so at most one of the two rotations is
// made.
void cViewsParts::showStandardView(zemUI::cGraphicsView3D& sceneView, int view) {
    if (auto* modelView = dynamic_cast<cModelSceneView*>(&sceneView))
        modelView->rotateToStandardView(view);
    else if (auto* prosectionView = dynamic_cast<cProsectionSceneView*>(&sceneView))
        prosectionView->rotateToStandardView(view);
}

void cViewsParts::setCamera(zemUI::cGraphicsView3D& sceneView, const zemMath::Vector3<float>& position,
                            const zemMath::Vector3<float>& target, const zemMath::Vector3<float>& up,
                            const zemMath::Vector2<float>& viewExtent) {
    if (auto* modelView = dynamic_cast<cModelSceneView*>(&sceneView))
        modelView->lookFrom(position, target, up, viewExtent);
    else if (auto* prosectionView = dynamic_cast<cProsectionSceneView*>(&sceneView))
        prosectionView->lookFrom(position, target, up, viewExtent);
}

// The cast is made on a shared_ptr to the area, so the interface handed out keeps the whole area
// alive.
std::shared_ptr<cDissectionAreaInterface> cViewsParts::getDissectionAreaInterface(zemUI::cComponent& area) {
    return std::dynamic_pointer_cast<cDissectionArea>(area.shared_from_this());
}

// Only the marker's presence counts, not its value: no marker gives index 0, while a marker of 0
// or of 7 gives index 1.
std::shared_ptr<zemUI::cComponent> cViewsParts::makeCrossSectionArea(int axis, std::optional<std::int64_t> marker) {
    return std::make_shared<cCrossSectionArea>(axis, marker ? 1 : 0);
}

bool cViewsParts::isCrossSectionArea(const zemUI::cComponent& area) {
    return dynamic_cast<const cCrossSectionArea*>(&area) != nullptr;
}

std::shared_ptr<zemVolumeApp::cCrossSectionView> cViewsParts::getCrossSectionView(zemUI::cComponent& area) {
    auto* crossSection = dynamic_cast<cCrossSectionArea*>(&area);
    return crossSection ? crossSection->getView() : nullptr;
}

// The reference cast has no null result to test, so ask isCrossSectionArea first when the class is
// in doubt.
void cViewsParts::setSelected(zemUI::cComponent& area, bool selected) {
    dynamic_cast<cCrossSectionArea&>(area).setSelected(selected);
}

// The reference is to the area's own event, so it must not be used after the area is gone.
zemCore::EventBase<bool>& cViewsParts::selectionChanged(zemUI::cComponent& area) {
    return dynamic_cast<cCrossSectionArea&>(area).selectedChanged;
}

std::shared_ptr<cCrossSectionAreaInterface> cViewsParts::getCrossSectionAreaInterface(zemUI::cComponent& area) {
    return std::dynamic_pointer_cast<cCrossSectionArea>(area.shared_from_this());
}

std::shared_ptr<zemGraphics::cTransform> cViewsParts::getPlacementNode(zemVolumeApp::c3DScene&) {
    return nullptr;
}

std::shared_ptr<zemGraphics::cTransform> cViewsParts::getScaleNode(zemVolumeApp::c3DScene&) {
    return nullptr;
}

}  // namespace Lumivor
