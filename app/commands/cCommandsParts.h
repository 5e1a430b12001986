#pragma once

#include "app/core/cApplicationParts.h"

#include <memory>

namespace Lumivor {

// This room's share of the application's parts seam: the makers of the
// menus, the toolbar and the developer tools. The program's one
// implementation of the seam derives from the share of every room (each
// overriding only its own members, on the one virtual base).
class cCommandsParts : public virtual cApplicationParts {
public:
    // Made only with the option "develop": development mode on.
    std::shared_ptr<cDevelopment> makeDevelopment() override;
};

}  // namespace Lumivor
