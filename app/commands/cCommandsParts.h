#pragma once

#include "app/core/cApplicationParts.h"

#include <memory>

namespace Lumivor {

// This room's share of the application's parts seam: the maker of the
// toolbar manager and the toolbar it builds (on the one virtual base, as
// every room's share).
class cCommandsParts : public virtual cApplicationParts {
public:
    std::shared_ptr<cToolbarManager> makeToolbarManager() override;
    std::shared_ptr<zemUI::cToolbar> getToolbar(cToolbarManager& toolbar) override;
};

}  // namespace Lumivor
