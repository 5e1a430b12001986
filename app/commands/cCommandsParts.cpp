/*
 * Makes the menu, toolbar and developer objects for the core and passes its calls on to them. It
 * holds no state: each call works on the manager or store it is given, and the makers hand their
 * new object to the caller.
 */
#include "app/commands/cCommandsParts.h"

#include "app/commands/CommandsManagers.h"
#include "app/commands/cApplicationMenuHandler.h"
#include "app/commands/cDevelopment.h"
#include "app/commands/cMenuManager.h"
#include "app/commands/cToolbarManager.h"

#include "ui/menus/cClipboardMenuController.h"
#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuItem.h"

namespace Lumivor {

std::shared_ptr<cMenuManager> cCommandsParts::makeMenuManager() { return std::make_shared<cMenuManager>(); }

// Takes no menu manager, since the handler finds it through the property store.
std::shared_ptr<cApplicationMenuHandler> cCommandsParts::makeMenuHandler() {
    return std::make_shared<cApplicationMenuHandler>();
}

std::shared_ptr<zemUI::cMenuBar> cCommandsParts::getMenuBar(cMenuManager& menus) { return menus.getMenuBar(); }

// Looks the manager up in the given store at each call, so a replaced manager is seen at once.
std::shared_ptr<cMenuManager> cCommandsParts::getMenuManager(cPropertyStore& store) {
    return menuManager(store);
}

std::shared_ptr<zemUI::cMenuItem> cCommandsParts::getMenuItem(cMenuManager& menus, const zemCore::cString& key) {
    return menus.getMenuItem(key);
}

std::shared_ptr<zemUI::cClipboardMenuController> cCommandsParts::getEditClipboardController(cMenuManager& menus) {
    return menus.getClipboardMenuController();
}

std::shared_ptr<cToolbarManager> cCommandsParts::makeToolbarManager() { return std::make_shared<cToolbarManager>(); }

std::shared_ptr<zemUI::cToolbar> cCommandsParts::getToolbar(cToolbarManager& toolbar) { return toolbar.getToolbar(); }

std::shared_ptr<cDevelopment> cCommandsParts::makeDevelopment() {
    auto development = std::make_shared<cDevelopment>();
    // Switched on before the object is returned, so the caller never holds it with the mode unset.
    development->setDevelopmentMode(true);
    return development;
}

}  // namespace Lumivor
