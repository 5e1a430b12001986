#pragma once

#include "scenes/cSceneServices.h"

namespace Lumivor {

// The application's side of the scenes' service seam: the label colours
// (KVRProperty::LabelBackgroundColor and KVRProperty::LabelBorderColor), the
// current dataset (KVRProperty::ActiveDataset), the plane manager's events
// (KVRProperty::PlaneManager) and the pointer highlights through the model
// manager (KVRProperty::ModelManager), all from the application's property
// store. Installed when the plane manager is made, before any dataset or scene
// exists. Main thread only, like the store.
class cApplicationSceneServices final : public cSceneServices {
public:
    zemMath::Color4<float> getLabelBackgroundColor() override;
    zemMath::Color4<float> getLabelOutlineColor() override;
    void followCurrentDataset(std::uint64_t owner, DatasetFunction function) override;
    void followPlaneManager(std::uint64_t owner, PlaneManagerFunction function) override;
    void stopFollowing(std::uint64_t owner) override;
    void setPointerHighlight(std::uint16_t object, bool highlighted) override;
};

}  // namespace Lumivor
