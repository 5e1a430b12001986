#include "app/views/cViewsParts.h"

#include "app/views/cAnatomyView.h"
#include "app/views/cApplicationSceneServices.h"
#include "app/views/cKVRPinManager.h"
#include "app/views/cModelManager.h"
#include "app/views/cPlaneManager.h"

#include "scenes/cPlane.h"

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

std::shared_ptr<cAnatomyView> cViewsParts::makeAnatomyView() { return std::make_shared<cAnatomyView>(); }

std::shared_ptr<zemUI::cComponent> cViewsParts::getComponent(cAnatomyView& anatomy) {
    return anatomy.shared_from_this();
}

}  // namespace Lumivor
