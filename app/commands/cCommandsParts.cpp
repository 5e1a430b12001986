#include "app/commands/cCommandsParts.h"

#include "app/commands/cToolbarManager.h"

namespace Lumivor {

std::shared_ptr<cToolbarManager> cCommandsParts::makeToolbarManager() { return std::make_shared<cToolbarManager>(); }

std::shared_ptr<zemUI::cToolbar> cCommandsParts::getToolbar(cToolbarManager& toolbar) { return toolbar.getToolbar(); }

}  // namespace Lumivor
