#pragma once

#include "state/cStateServices.h"
#include "ui/widgets/cPanel.h"

#include "core/math/Color4.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

#include <memory>

namespace zemImaging {
class cImage;
}
namespace zemUI {
class cComponent;
}

namespace Lumivor {

class cDatasetManager;
class cDissectionAreaController;
class cDissectionAreaMenuHandler;

// The panel of the 3D view: its controller makes the model scene view and
// keeps it on the dataset manager's current dataset. The view fires the
// area's camera and centre-of-rotation events (the undo producer records
// them); the area only sets the camera and the pivot back when they are
// undone.
//
// Made by create only; main thread.
class cDissectionArea : public zemUI::cPanel, public cDissectionAreaInterface {
public:
    static std::shared_ptr<cDissectionArea> create();
    cDissectionArea();
    ~cDissectionArea() override;

    // Makes the controller and the menu handler and follows the dataset manager
    // of KVRProperty::DatasetManager. Throws std::bad_weak_ptr for an area no
    // shared pointer holds.
    void init();

    // The view fills the panel.
    void ensurePeer() override;

    const std::shared_ptr<cDissectionAreaController>& getController() const { return mController; }
    const std::shared_ptr<cDissectionAreaMenuHandler>& getMenuHandler() const { return mMenuHandler; }
    std::shared_ptr<zemUI::cComponent> getViewComponent() const;
    // The view at its own size; null while it cannot render offscreen.
    std::unique_ptr<zemImaging::cImage> renderImage(const zemMath::Color4<float>* background);

    void setCamera(const zemMath::Vector3<float>& position, const zemMath::Quaternion& orientation,
                   float focalDistance) override;
    void setPivotPoint(const zemMath::Vector3<float>& point, bool updateFocalDistance) override;

private:
    void followDatasetManager(std::shared_ptr<cDatasetManager> manager);
    std::uint64_t listenerOwner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<cDissectionAreaController> mController;
    std::shared_ptr<cDissectionAreaMenuHandler> mMenuHandler;
    std::weak_ptr<cDatasetManager> mDatasetManager;
    bool mViewAdded = false;
};

}  // namespace Lumivor
