#pragma once

#include <memory>

namespace Lumivor {

class cDissectionArea;

// Binds the dissection area to the menu bar: "Save Dissection Image As"
// writes what the 3D view shows to a PNG or JPEG file.
//
// Made by the area's init; lives as long as the area. Main thread only.
class cDissectionAreaMenuHandler {
public:
    explicit cDissectionAreaMenuHandler(const std::shared_ptr<cDissectionArea>& area);
    virtual ~cDissectionAreaMenuHandler();
    cDissectionAreaMenuHandler(const cDissectionAreaMenuHandler&) = delete;
    cDissectionAreaMenuHandler& operator=(const cDissectionAreaMenuHandler&) = delete;

    // Asks for a file and writes the 3D view's image.
    void saveImage();

private:
    std::weak_ptr<cDissectionArea> mArea;
};

}  // namespace Lumivor
