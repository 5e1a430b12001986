#pragma once

#include "app/core/cApplicationParts.h"

#include <memory>

namespace Lumivor {

// This room's share of the application's parts seam: the maker of the
// shared-state manager (on the one virtual base, as every room's share).
class cClassroomParts : public virtual cApplicationParts {
public:
    std::shared_ptr<cSharedStateManager> makeSharedStateManager() override;
};

}  // namespace Lumivor
