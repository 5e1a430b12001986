#pragma once

#include <any>
#include <cstdint>
#include <memory>

namespace zemUI {
class cMenuItem;
}

namespace Lumivor {

class cCrossSectionArea;
class cMenuManager;

// Binds one cross-section area to the menu bar of the menu manager
// (property 31): the save command of its plane, for the first colour volume
// while image export (property 49) is allowed, writes what its view shows
// to a PNG or JPEG file and is enabled while the view can render; "Show
// Cross Section Numbers" follows property 4 both ways.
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
    // Property 31 holding anything but a menu manager: std::bad_any_cast.
    void onMenuManager(const std::any& value);
    void joinItems(cMenuManager& manager);
    void leaveItems();
    std::uint64_t identity() const { return reinterpret_cast<std::uintptr_t>(this); }
    // The owner of the property 4 listener, apart from that of property 31.
    const void* numbersOwner() const { return &mNumbersItem; }

    std::weak_ptr<cCrossSectionArea> mArea;
    std::weak_ptr<zemUI::cMenuItem> mSaveItem;
    std::weak_ptr<zemUI::cMenuItem> mNumbersItem;
};

}  // namespace Lumivor
