#pragma once

#include <memory>

namespace Lumivor {

class cCrossSectionArea;

// Binds one cross-section area to the menu bar: the save command of its
// plane writes what its view shows to a PNG or JPEG file.
//
// Made by its area once the area's peer is made; lives as long as the
// area. Main thread only.
class cCrossSectionAreaMenuHandler {
public:
    explicit cCrossSectionAreaMenuHandler(std::weak_ptr<cCrossSectionArea> area);
    virtual ~cCrossSectionAreaMenuHandler();
    cCrossSectionAreaMenuHandler(const cCrossSectionAreaMenuHandler&) = delete;
    cCrossSectionAreaMenuHandler& operator=(const cCrossSectionAreaMenuHandler&) = delete;

    // Asks for a file and writes the view's image, without the plane lines.
    void saveImage();

private:
    std::weak_ptr<cCrossSectionArea> mArea;
};

}  // namespace Lumivor
