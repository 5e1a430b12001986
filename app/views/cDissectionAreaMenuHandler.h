#pragma once

#include <any>
#include <cstdint>
#include <memory>

namespace zemUI {
class cMenuItem;
}

namespace Lumivor {

class cDissectionArea;
class cMenuManager;

// Binds the dissection area to the menu bar of the menu manager (property
// 31): "Save Dissection Image As" writes what the 3D view shows to a PNG or
// JPEG file and is enabled while the view can render; "Show Lumivor Lite
// Warning" follows property 7, the XR note, both ways. An item the menu
// manager did not make is left alone.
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
    // Property 31 holding anything but a menu manager, or property 7
    // anything but a bool: std::bad_any_cast.
    void onMenuManager(const std::any& value);
    void joinItems(cMenuManager& manager);
    void leaveItems();
    std::uint64_t identity() const { return reinterpret_cast<std::uintptr_t>(this); }
    // The owner of the property 7 listener, apart from that of property 31.
    const void* noteOwner() const { return &mNoteItem; }

    std::weak_ptr<cDissectionArea> mArea;
    std::weak_ptr<zemUI::cMenuItem> mSaveItem;
    std::weak_ptr<zemUI::cMenuItem> mNoteItem;
};

}  // namespace Lumivor
