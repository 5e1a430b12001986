/*
 * Connects the application menu's items with the commands and properties behind them. The
 * constructor listens to the property store, and once the menu manager or the UI manager is
 * published the items are looked up by key and joined. Labels, background colour and fullscreen
 * work both ways: a choice in the menu sets the property or the window, and a change from
 * elsewhere updates the menu. Callbacks look up the managers when they run; only the menu manager
 * joined last is remembered, weakly, for disconnecting.
 */
#include "app/commands/cApplicationMenuHandler.h"

#include "app/commands/CommandsManagers.h"
#include "app/commands/cColorMenu.h"
#include "app/commands/cMenuManager.h"
#include "app/core/CoreManagers.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cLumivor.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cUIManager.h"
#include "app/core/ApplicationIdentity.h"

#include "state/cUndoManager.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "ui/cUIApplication.h"
#include "ui/menus/cMenuItem.h"
#include "ui/windows/cWindow.h"
#include "io/cFile.h"
#include "io/cURI.h"
#include "core/cApplication.h"
#include "core/math/Color3.h"

namespace Lumivor {

namespace {

using zemCore::cString;
using zemUI::cMenuItem;
using BackgroundColour = zemMath::Color3<float>;
using Command = void (cApplicationMenuHandler::*)(const cMenuItem&);

constexpr std::int32_t undoRestoreFactoryViewText = 761;
constexpr std::int32_t redoRestoreFactoryViewText = 762;

// The items that run the handler's own commands, by key.
const struct {
    const char16_t* key;
    Command command;
} handlerCommands[] = {
    {u"Restore Factory State", &cApplicationMenuHandler::restoreFactoryState},
    {u"Help", &cApplicationMenuHandler::openHelp},
    {u"Korvane Website", &cApplicationMenuHandler::openWebsite},
    {u"About", &cApplicationMenuHandler::showAbout},
    {u"Acknowledgments", &cApplicationMenuHandler::showAcknowledgments},
};

// The handler's own address serves as listener id: it is unique while the handler lives and can be
// computed again whenever it is needed.
std::uint64_t handlerListenerId(const cApplicationMenuHandler* handler) {
    return reinterpret_cast<std::uintptr_t>(handler);
}

// Null when no application is running or when it is not a UI application; dynamic_cast of a null
// pointer is null, so callers test just the result.
zemUI::cUIApplication* runningUIApplication() {
    return dynamic_cast<zemUI::cUIApplication*>(zemCore::cApplication::instance());
}

}  // namespace

cApplicationMenuHandler::cApplicationMenuHandler() {
    cPropertyStore::instance().connectMany({KVRProperty::MenuManager, KVRProperty::UIManager, KVRProperty::ToolManager},
                                           this, [this](KVRProperty property, const std::any& value) {
                                               onPropertyChanged(property, value);
                                           });
}

cApplicationMenuHandler::~cApplicationMenuHandler() {
    // The listeners hold this, so they have to go before the handler does; the menu items hold it
    // too and are left in the next step.
    cPropertyStore::instance().removeListeners(this);
    leaveCommands();
}

void cApplicationMenuHandler::leaveCommands() {
    // A menu manager that no longer exists is skipped; the weak pointer does not keep it alive.
    const auto menus = mJoinedMenus.lock();
    if (!menus) return;
    for (const auto& [key, command] : handlerCommands)
        if (const auto item = menus->getMenuItem(cString(key))) item->triggered.disconnect(this, command);
}

void cApplicationMenuHandler::onPropertyChanged(KVRProperty property, const std::any&) {
    cPropertyStore& store = cPropertyStore::instance();
    if (property == KVRProperty::MenuManager) {
        if (const auto menus = menuManager(store)) joinMenus(*menus);
    }
    // Fullscreen needs both managers, which may be published in either order. With the menus
    // first, this block does nothing until the UI manager arrives; with the UI manager first, it
    // joins as soon as the menus come.
    if (property == KVRProperty::MenuManager || property == KVRProperty::UIManager) {
        const auto menus = menuManager(store);
        if (menus && uiManager(store)) joinFullscreen(*menus);
    }
}

void cApplicationMenuHandler::joinMenus(const cMenuManager& menus) {
    cPropertyStore& store = cPropertyStore::instance();
    const std::uint64_t id = handlerListenerId(this);
    // Has to run before mJoinedMenus is replaced below, since it finds the items to disconnect
    // through the manager joined before; otherwise the old items would keep calling this handler.
    leaveCommands();
    for (const auto& [key, command] : handlerCommands)
        if (const auto item = menus.getMenuItem(cString(key))) item->triggered.connectFirst(this, command);
    mJoinedMenus = menuManager(store);

    if (const auto labels = menus.getMenuItem(cString(u"Show Labels"))) {
        labels->checkedChanged.addListener(
            id, [](bool shown) { cPropertyStore::instance().setValue(KVRProperty::ShowLabels, shown); }, true);
        store.getEvent(KVRProperty::ShowLabels)
            .addListener(
                id, [this](KVRProperty changed, const std::any& value) { onShowLabelsChanged(changed, value); }, true);
        // A property that was never set has an empty slot, on which any_cast would throw; the item
        // is then unchecked.
        const std::any& shown = store.valueSlot(KVRProperty::ShowLabels);
        labels->setChecked(shown.has_value() && std::any_cast<bool>(shown));
    }

    menus.getColorMenu()->colorChosen.addListener(
        id,
        [](BackgroundColour colour) { cPropertyStore::instance().setValue(KVRProperty::BackgroundColor, colour); },
        true);
    // Bound to the handler rather than anonymous, so that it leaves with it.
    store.getEvent(KVRProperty::BackgroundColor)
        .addListener(
            id, [this](KVRProperty changed, const std::any& value) { onBackgroundColorChanged(changed, value); }, true);
    // Brings the menu to a colour that is already set, without waiting for the next change. With
    // none set, the menu keeps its own.
    if (const std::any& colour = store.valueSlot(KVRProperty::BackgroundColor); colour.has_value())
        onBackgroundColorChanged(KVRProperty::BackgroundColor, colour);

    if (const auto exitItem = menus.getMenuItem(cString(u"Exit"))) {
        exitItem->triggered.addListener(
            id,
            [](const cMenuItem&) {
                if (auto* application = runningUIApplication()) application->requestExit();
            },
            true);
    }
    if (const auto updates = menus.getMenuItem(cString(u"Check for Updates"))) {
        updates->triggered.addListener(
            id,
            [](const cMenuItem&) {
                if (auto* application = runningUIApplication()) application->checkForUpdatesWithUI();
            },
            true);
    }
}

void cApplicationMenuHandler::joinFullscreen(const cMenuManager& menus) {
    const auto fullscreen = menus.getMenuItem(cString(u"Fullscreen"));
    if (!fullscreen) return;
    const std::uint64_t id = handlerListenerId(this);
    fullscreen->checkedChanged.addListener(
        id,
        [](bool on) {
            if (const auto ui = uiManager()) ui->setFullscreen(on);
        },
        true);
    if (auto* application = runningUIApplication()) {
        if (const auto window = application->getMainWindow()) {
            // The window can enter or leave fullscreen without the menu, so the item follows the
            // window as well.
            window->fullScreenChanged.addListener(
                id,
                [](bool on) {
                    const auto current = menuManager();
                    if (const auto item = current ? current->getMenuItem(cString(u"Fullscreen")) : nullptr)
                        item->setChecked(on);
                },
                true);
        }
    }
    // The UI manager is not tested here because onPropertyChanged() calls this only when there is
    // one.
    fullscreen->setChecked(uiManager()->isFullscreen());
}

void cApplicationMenuHandler::onShowLabelsChanged(KVRProperty, const std::any& value) {
    const auto menus = menuManager();
    if (const auto labels = menus ? menus->getMenuItem(cString(u"Show Labels")) : nullptr)
        labels->setChecked(std::any_cast<bool>(value));
}

void cApplicationMenuHandler::onBackgroundColorChanged(KVRProperty, const std::any& value) {
    const auto colour = std::any_cast<BackgroundColour>(value);
    if (const auto menus = menuManager())
        menus->getColorMenu()->setColor(colour);
}

void cApplicationMenuHandler::restoreFactoryState(const cMenuItem&) {
    const auto* application = cLumivor::getInstance();
    const auto datasets = application ? application->getDatasetManager() : nullptr;
    // Without a dataset there is no factory view to go back to.
    if (!datasets || datasets->getDatasets().empty()) return;
    // Lives until the end of the function and so spans both changes below: the switch of dataset
    // and the initial state belong to one group with one pair of texts.
    cUndoGroup group(undoRestoreFactoryViewText, redoRestoreFactoryViewText);
    // Goes back to the first dataset in the list, whichever one is active now.
    const auto first = datasets->getDatasets().front();
    datasets->setActiveDataset(first);
    first->applyInitialState(false);
}

void cApplicationMenuHandler::openHelp(const cMenuItem&) {
    getSupportAddress().toString().openInBrowser(nullptr);
}

void cApplicationMenuHandler::openWebsite(const cMenuItem&) {
    cString(LUMIVOR_HOME_PAGE).openInBrowser(nullptr);
}

void cApplicationMenuHandler::showAbout(const cMenuItem&) {
    if (auto* application = cLumivor::getInstance()) application->showAboutWindow();
}

void cApplicationMenuHandler::showAcknowledgments(const cMenuItem&) {
    const zemIO::cFile file = zemIO::findApplicationFile(cString(u"Acknowledgments.html"));
    // An empty path means that the file was not found; the command then does nothing.
    if (file.getPath().isEmpty()) return;
    const auto ui = uiManager();
    const auto lesson = ui ? ui->getLessonView() : nullptr;
    if (lesson) getApplicationParts().openURL(*lesson, file.toURI());
}

}  // namespace Lumivor
