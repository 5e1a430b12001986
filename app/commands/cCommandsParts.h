#pragma once

#include "app/core/cApplicationParts.h"

#include <memory>

namespace Lumivor {

// This room's share of the application's parts seam: the makers of the
// menu manager, the application menu handler and the toolbar manager, and
// the calls the core makes on them (the menu bar, an item by key, the Edit
// menu's clipboard controller, the toolbar), on the one virtual base, as
// every room's share.
class cCommandsParts : public virtual cApplicationParts {
public:
    std::shared_ptr<cMenuManager> makeMenuManager() override;
    std::shared_ptr<cApplicationMenuHandler> makeMenuHandler() override;
    std::shared_ptr<zemUI::cMenuBar> getMenuBar(cMenuManager& menus) override;
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(cMenuManager& menus, const zemCore::cString& key) override;
    std::shared_ptr<zemUI::cClipboardMenuController> getEditClipboardController(cMenuManager& menus) override;

    std::shared_ptr<cToolbarManager> makeToolbarManager() override;
    std::shared_ptr<zemUI::cToolbar> getToolbar(cToolbarManager& toolbar) override;
};

}  // namespace Lumivor
