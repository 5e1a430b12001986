#pragma once

#include "app/core/cApplicationParts.h"

#include <memory>
#include <vector>

namespace Lumivor {

// This room's share of the application's parts seam: the makers of the plane,
// pin and model managers and of the anatomy view, and the calls the core
// makes on the plane manager and the anatomy view. The
// program's one implementation of the seam derives from the share of every
// room (each overriding only its own members, on the one virtual base).
class cViewsParts : public virtual cApplicationParts {
public:
    // Installs the application's scene services first: the plane manager is
    // the first manager the application makes, so they are in place before
    // any dataset or scene is.
    std::shared_ptr<cPlaneManager> makePlaneManager() override;
    // The product's pin manager, handed over as the pin manager it derives from.
    std::shared_ptr<zemVolumeApp::cPinManager> makePinManager() override;
    std::shared_ptr<cModelManager> makeModelManager(bool autoHighlight) override;
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes(cPlaneManager& planes) override;
    std::shared_ptr<zemVolumeApp::cPlane> getPlane(cPlaneManager& planes, int kind) override;
    std::shared_ptr<cAnatomyView> makeAnatomyView() override;
    std::shared_ptr<zemUI::cComponent> getComponent(cAnatomyView& anatomy) override;
};

}  // namespace Lumivor
