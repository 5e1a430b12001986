#pragma once

#include "app/views/cAreaMenuHandler.h"

#include <memory>

namespace Lumivor {

class cCrossSectionArea;

// Binds one cross-section area to the menu bar of the menu manager
// (KVRProperty::MenuManager): the save command of its plane, for the first
// colour volume while image export (KVRProperty::ExportImages) is allowed,
// writes what its view shows to a PNG or JPEG file and is enabled while the
// view can render; "Show Cross Section Numbers" follows
// KVRProperty::ShowCrossSectionNumbers both ways.
//
// Made by its area once the area's peer is made; lives as long as the
// area. Main thread only.
class cCrossSectionAreaMenuHandler : public cAreaMenuHandler {
public:
    explicit cCrossSectionAreaMenuHandler(std::weak_ptr<cCrossSectionArea> area);

    // Asks for a file and writes the view's image, without the plane lines.
    void saveImage() override;

private:
    void joinItems(cMenuManager& manager) override;
    bool canSave() const override;

    std::weak_ptr<cCrossSectionArea> mArea;
};

}  // namespace Lumivor
