#include "app/commands/cCommandsParts.h"

#include "app/commands/cDevelopment.h"
#include "app/commands/cToolbarManager.h"

namespace Lumivor {

std::shared_ptr<cToolbarManager> cCommandsParts::makeToolbarManager() { return std::make_shared<cToolbarManager>(); }

std::shared_ptr<zemUI::cToolbar> cCommandsParts::getToolbar(cToolbarManager& toolbar) { return toolbar.getToolbar(); }

std::shared_ptr<cDevelopment> cCommandsParts::makeDevelopment() {
    auto development = std::make_shared<cDevelopment>();
    development->setDevelopmentMode(true);
    return development;
}

}  // namespace Lumivor
