#pragma once

#include "app/views/cAreaMenuHandler.h"

#include <memory>

namespace Lumivor {

class cDissectionArea;

// Binds the dissection area to the menu bar of the menu manager
// (KVRProperty::MenuManager): "Save Dissection Image As" writes what the 3D
// view shows to a PNG or JPEG file and is enabled while the view can render;
// "Show Lumivor Lite Warning" follows KVRProperty::XRLiteSupport, the XR note,
// both ways. An item the menu manager did not make is left alone.
//
// Made by the area's init; lives as long as the area. Main thread only.
class cDissectionAreaMenuHandler : public cAreaMenuHandler {
public:
    explicit cDissectionAreaMenuHandler(const std::shared_ptr<cDissectionArea>& area);

    // Asks for a file and writes the 3D view's image.
    void saveImage() override;

private:
    void joinItems(cMenuManager& manager) override;
    bool canSave() const override;

    std::weak_ptr<cDissectionArea> mArea;
};

}  // namespace Lumivor
