#pragma once

#include "app/core/cApplicationParts.h"

#include <memory>

namespace Lumivor {

// This room's share of the application's parts seam: the makers of the
// menus, the toolbar and the developer tools, and the calls the core makes
// on them. The program's one implementation of the seam derives from the
// share of every room (each overriding only its own members, on the one
// virtual base).
class cCommandsParts : public virtual cApplicationParts {
public:
    std::shared_ptr<cMenuManager> makeMenuManager() override;
    std::shared_ptr<cApplicationMenuHandler> makeMenuHandler() override;
    std::shared_ptr<zemUI::cMenuBar> getMenuBar(cMenuManager& menus) override;
    std::shared_ptr<cMenuManager> getMenuManager(cPropertyStore& store) override;
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(cMenuManager& menus, const zemCore::cString& key) override;
    std::shared_ptr<zemUI::cClipboardMenuController> getEditClipboardController(cMenuManager& menus) override;

    std::shared_ptr<cToolbarManager> makeToolbarManager() override;
    std::shared_ptr<zemUI::cToolbar> getToolbar(cToolbarManager& toolbar) override;
    // Made only with the option "develop": development mode on.
    std::shared_ptr<cDevelopment> makeDevelopment() override;
};

}  // namespace Lumivor
