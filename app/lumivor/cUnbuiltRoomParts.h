#pragma once

#include "app/core/cApplicationParts.h"

#include <memory>
#include <optional>
#include <vector>

namespace Lumivor {

// The members of the parts seam whose classes no room builds yet (the
// menus, the toolbar, the developer tools, the lesson view, the anatomy
// view and the main window's areas), so that the program starts without
// them: the makers of the managers and views answer none, which the core
// takes as a part the program lacks; the areas, without which no main window
// can be made, throw, and so do the calls on such objects, which are never
// reached since none is made. On the one virtual base: when a room's share
// comes to override one of these, its member here becomes a second final
// overrider, and the program does not build until it is taken out of this
// class.
class cUnbuiltRoomParts : public virtual cApplicationParts {
public:
    std::shared_ptr<cDevelopment> makeDevelopment() override;
    std::shared_ptr<cMenuManager> makeMenuManager() override;
    std::shared_ptr<cApplicationMenuHandler> makeMenuHandler() override;
    std::shared_ptr<cToolbarManager> makeToolbarManager() override;
    std::shared_ptr<zemUI::cComponent> makeDissectionArea() override;
    std::shared_ptr<zemUI::cComponent> makeCrossSectionArea(int axis, std::optional<std::int64_t> marker) override;
    std::shared_ptr<zemUI::cComponent> makeProsectionArea() override;
    std::shared_ptr<cLessonView> makeLessonView(const zemIO::cURI& home, const zemIO::cURI& localIndex) override;
    std::shared_ptr<cAnatomyView> makeAnatomyView() override;

    std::shared_ptr<zemUI::cMenuBar> getMenuBar(cMenuManager& menus) override;
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(cMenuManager& menus, const zemCore::cString& key) override;
    std::shared_ptr<zemUI::cClipboardMenuController> getEditClipboardController(cMenuManager& menus) override;
    std::shared_ptr<zemUI::cToolbar> getToolbar(cToolbarManager& toolbar) override;

    std::shared_ptr<zemUI::cComponent> getComponent(cLessonView& lesson) override;
    std::shared_ptr<zemUI::cComponent> getComponent(cAnatomyView& anatomy) override;
    void openURL(cLessonView& lesson, const zemIO::cURI& address) override;
    void setTutorialAddress(cLessonView& lesson, const zemIO::cURI& address) override;
    void setQuestion(cLessonView& lesson, const std::shared_ptr<zemUI::cQuestion>& question) override;
    void indexLoaded(cLessonView& lesson) override;

    bool isDissectionArea(const zemUI::cComponent& area) override;
    bool isCrossSectionArea(const zemUI::cComponent& area) override;
    bool isProsectionArea(const zemUI::cComponent& area) override;
    std::shared_ptr<zemVolumeApp::cCrossSectionView> getCrossSectionView(zemUI::cComponent& area) override;
    void setSelected(zemUI::cComponent& area, bool selected) override;
    bool isSelected(zemUI::cComponent& area) override;
    zemCore::EventBase<bool>& selectionChanged(zemUI::cComponent& area) override;
    std::shared_ptr<zemUI::cGraphicsView3D> getModelSceneView(zemUI::cComponent& dissectionArea) override;
    std::shared_ptr<zemUI::cGraphicsView3D> getProsectionSceneView(zemUI::cComponent& prosectionArea) override;
    std::shared_ptr<zemVolumeApp::c3DScene> get3DScene(zemUI::cGraphicsView3D& modelSceneView) override;
    std::shared_ptr<zemUI::cGraphicsView3D> createClone(zemUI::cGraphicsView3D& modelSceneView) override;
    void showStandardView(zemUI::cGraphicsView3D& sceneView, int view) override;
    void setCamera(zemUI::cGraphicsView3D& sceneView, const zemMath::Vector3<float>& position,
                   const zemMath::Vector3<float>& target, const zemMath::Vector3<float>& up,
                   const zemMath::Vector2<float>& viewExtent) override;
    std::shared_ptr<zemGraphics::cTransform> getPlacementNode(zemVolumeApp::c3DScene& scene) override;
    std::shared_ptr<zemGraphics::cTransform> getScaleNode(zemVolumeApp::c3DScene& scene) override;
    void fitViewExtent(zemUI::cGraphicsView3D& prosectionSceneView) override;
    std::shared_ptr<cDissectionAreaInterface> getDissectionAreaInterface(zemUI::cComponent& area) override;
    std::shared_ptr<cCrossSectionAreaInterface> getCrossSectionAreaInterface(zemUI::cComponent& area) override;
};

}  // namespace Lumivor
