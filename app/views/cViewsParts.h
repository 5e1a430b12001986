#pragma once

#include "app/core/cApplicationParts.h"

#include <memory>
#include <vector>

namespace Lumivor {

// This room's share of the application's parts seam: the makers of the plane,
// pin and model managers and of the cross-section areas, the calls the core
// makes on the plane manager and those the UI manager and undo make on a
// cross-section area. The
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

    // A cLumivorDataset's first colour volume without a marker, its second
    // with one.
    std::shared_ptr<zemUI::cComponent> makeCrossSectionArea(int axis, std::optional<std::int64_t> marker) override;
    bool isCrossSectionArea(const zemUI::cComponent& area) override;
    std::shared_ptr<zemVolumeApp::cCrossSectionView> getCrossSectionView(zemUI::cComponent& area) override;
    // The three throw std::bad_cast for an area of another class.
    void setSelected(zemUI::cComponent& area, bool selected) override;
    bool isSelected(zemUI::cComponent& area) override;
    zemCore::EventBase<bool>& selectionChanged(zemUI::cComponent& area) override;
    std::shared_ptr<cCrossSectionAreaInterface> getCrossSectionAreaInterface(zemUI::cComponent& area) override;
};

}  // namespace Lumivor
