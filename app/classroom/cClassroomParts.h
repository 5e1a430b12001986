#pragma once

#include "app/core/cApplicationParts.h"

#include <memory>

namespace Lumivor {

// This room's share of the application's parts seam: the makers of the
// classroom manager, the shared-state manager and the synchronised-state
// client, the classroom list request and the toolbar's classroom popup (on
// the one virtual base, as every room's share).
class cClassroomParts : public virtual cApplicationParts {
public:
    std::shared_ptr<cClassroomManager> makeClassroomManager() override;
    std::shared_ptr<cSharedStateManager> makeSharedStateManager() override;
    std::shared_ptr<cSynchronizedStateClient> makeSynchronizedStateClient(
        int synchronizationMask, const std::vector<std::uint8_t>& bytes) override;
    void requestClassroomList(cClassroomManager& classrooms) override;
    std::shared_ptr<zemUI::cPopupWindow> makeClassroomPopup() override;
};

}  // namespace Lumivor
