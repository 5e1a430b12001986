#include "app/views/cViewsParts.h"

#include "app/views/cApplicationSceneServices.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cKVRPinManager.h"
#include "app/views/cModelManager.h"
#include "app/views/cPlaneManager.h"

#include "scenes/cPlane.h"
#include "ui/cComponent.h"

namespace Lumivor {

std::shared_ptr<cPlaneManager> cViewsParts::makePlaneManager() {
    installSceneServices(std::make_shared<cApplicationSceneServices>());
    return std::make_shared<cPlaneManager>();
}

std::shared_ptr<zemVolumeApp::cPinManager> cViewsParts::makePinManager() {
    return std::make_shared<cKVRPinManager>();
}

std::shared_ptr<cModelManager> cViewsParts::makeModelManager(bool autoHighlight) {
    auto manager = std::make_shared<cModelManager>();
    manager->setAutoHighlight(autoHighlight);
    return manager;
}

std::vector<std::shared_ptr<zemVolumeApp::cPlane>> cViewsParts::getPlanes(cPlaneManager& planes) {
    return planes.getPlanes();
}

std::shared_ptr<zemVolumeApp::cPlane> cViewsParts::getPlane(cPlaneManager& planes, int kind) {
    return planes.getPlane(kind);
}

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

void cViewsParts::setSelected(zemUI::cComponent& area, bool selected) {
    dynamic_cast<cCrossSectionArea&>(area).setSelected(selected);
}

bool cViewsParts::isSelected(zemUI::cComponent& area) { return dynamic_cast<cCrossSectionArea&>(area).isSelected(); }

zemCore::EventBase<bool>& cViewsParts::selectionChanged(zemUI::cComponent& area) {
    return dynamic_cast<cCrossSectionArea&>(area).selectedChanged;
}

std::shared_ptr<cCrossSectionAreaInterface> cViewsParts::getCrossSectionAreaInterface(zemUI::cComponent& area) {
    return std::dynamic_pointer_cast<cCrossSectionArea>(area.shared_from_this());
}

}  // namespace Lumivor
