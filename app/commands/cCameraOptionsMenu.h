#pragma once

#include "core/EventBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zemUI {
class cMenu;
}

namespace Lumivor {

class cDatasetManager;

// One choice of the camera options menu: the six standard directions and
// the half turn are commands for one view, the three rotation modes are
// always sent for both views.
enum class CameraOption : std::int32_t {
    Anterior = 0,
    Posterior = 1,
    LeftLateral = 2,
    RightLateral = 3,
    Superior = 4,
    Inferior = 5,
    Rotate180 = 6,
    FreeRotation = 7,
    HorizontalRotation = 8,
    VerticalRotation = 9,
};

// The popup menu behind the toolbar's camera button: the seven view commands
// for the 3D view, the same seven in a "Prosections" submenu while the dataset
// manager (KVRProperty::DatasetManager) has an active prosection, and the three
// rotation modes as radio items, "Free Rotation" marked at first. It moves no
// camera: every choice fires cameraOptionChosen, the bool true for the
// prosection view. Main thread only.
class cCameraOptionsMenu {
public:
    zemCore::EventBase<CameraOption, bool> cameraOptionChosen;

    // Builds the menus, then follows KVRProperty::DatasetManager; nothing
    // fires.
    cCameraOptionsMenu();
    cCameraOptionsMenu(const cCameraOptionsMenu&) = delete;
    cCameraOptionsMenu& operator=(const cCameraOptionsMenu&) = delete;
    // Leaves the property store and the dataset manager.
    virtual ~cCameraOptionsMenu();

    const std::shared_ptr<zemUI::cMenu>& getMenu() const { return mMainMenu; }
    const std::shared_ptr<zemUI::cMenu>& getProsectionMenu() const { return mProsectionMenu; }
    // A separator and the "Prosections" submenu after the seven view items;
    // the same state again changes nothing.
    void setProsectionMenuShown(bool shown);
    bool isProsectionMenuShown() const { return mProsectionMenuShown; }

private:
    void buildMenus();
    void addViewItems(zemUI::cMenu& menu, bool prosection);
    void followDatasetManager();
    std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<zemUI::cMenu> mMainMenu;
    std::shared_ptr<zemUI::cMenu> mProsectionMenu;
    std::size_t mInsertionIndex = 0;
    bool mProsectionMenuShown = false;
    // The manager whose prosection event the menu joined.
    std::weak_ptr<cDatasetManager> mDatasetManager;
};

}  // namespace Lumivor
