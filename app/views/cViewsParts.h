#pragma once

#include "app/core/cApplicationParts.h"

#include <memory>
#include <vector>

namespace Lumivor {

// This room's share of the application's parts seam: the makers of the plane,
// pin and model managers, of the anatomy view, the dissection area, the
// cross-section areas and the prosection area, the calls the core makes on
// the plane manager and the anatomy view, and those the UI manager and undo
// make on the dissection area and its 3D view, on a cross-section area and on
// the prosection area and its scene view. The program's one
// implementation of the seam derives from the share of every room (each
// overriding only its own members, on the one virtual base).
class cViewsParts : public virtual cApplicationParts {
public:
    // Installs the application's scene services first: the plane manager is
    // the first manager the application makes, so they are in place before
    // any dataset or scene is.
    std::shared_ptr<cPlaneManager> makePlaneManager() override;
    // The product's pin manager, handed over as the pin manager it derives from.
    std::shared_ptr<zemVolumeApp::cPinManager> makePinManager() override;
    std::shared_ptr<cModelManager> makeModelManager(bool autoHighlight) override;
    std::shared_ptr<cPlaneManager> getPlaneManager(cPropertyStore& store) override;
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes(cPlaneManager& planes) override;
    std::shared_ptr<zemVolumeApp::cPlane> getPlane(cPlaneManager& planes, int kind) override;
    std::shared_ptr<cAnatomyView> makeAnatomyView() override;
    std::shared_ptr<zemUI::cComponent> getComponent(cAnatomyView& anatomy) override;

    std::shared_ptr<zemUI::cComponent> makeDissectionArea() override;
    bool isDissectionArea(const zemUI::cComponent& area) override;
    std::shared_ptr<zemUI::cGraphicsView3D> getModelSceneView(zemUI::cComponent& dissectionArea) override;
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene(zemUI::cGraphicsView3D& modelSceneView) override;
    std::shared_ptr<zemUI::cGraphicsView3D> createClone(zemUI::cGraphicsView3D& modelSceneView) override;
    std::shared_ptr<zemUI::cComponent> makeProsectionArea() override;
    bool isProsectionArea(const zemUI::cComponent& area) override;
    std::shared_ptr<zemUI::cGraphicsView3D> getProsectionSceneView(zemUI::cComponent& prosectionArea) override;
    // The standard views and camera of a model or prosection scene view;
    // another view is left as it is.
    void showStandardView(zemUI::cGraphicsView3D& sceneView, int view) override;
    void setCamera(zemUI::cGraphicsView3D& sceneView, const zemMath::Vector3<float>& position,
                   const zemMath::Vector3<float>& target, const zemMath::Vector3<float>& up,
                   const zemMath::Vector2<float>& viewExtent) override;
    std::shared_ptr<cDissectionAreaInterface> getDissectionAreaInterface(zemUI::cComponent& area) override;
    // The desktop program's 3D scene has neither node (nothing makes them:
    // the scene shows the models where the dataset puts them), so both
    // answer none and the UI manager leaves the scene's placement alone.
    std::shared_ptr<zemGraphics::cTransform> getPlacementNode(zemVolumeApp::c3DScene& scene) override;
    std::shared_ptr<zemGraphics::cTransform> getScaleNode(zemVolumeApp::c3DScene& scene) override;

    // A cLumivorDataset's first colour volume without a marker, its second
    // with one.
    std::shared_ptr<zemUI::cComponent> makeCrossSectionArea(int axis, std::optional<std::int64_t> marker) override;
    bool isCrossSectionArea(const zemUI::cComponent& area) override;
    std::shared_ptr<zemVolumeApp::cCrossSectionView> getCrossSectionView(zemUI::cComponent& area) override;
    // The two throw std::bad_cast for an area of another class.
    void setSelected(zemUI::cComponent& area, bool selected) override;
    zemCore::EventBase<bool>& selectionChanged(zemUI::cComponent& area) override;
    std::shared_ptr<cCrossSectionAreaInterface> getCrossSectionAreaInterface(zemUI::cComponent& area) override;
};

}  // namespace Lumivor
