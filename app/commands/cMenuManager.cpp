/*
 * Builds the application's menu bar from stored settings and keeps the classroom submenu in step
 * with the server connections. The constructor runs the builders, which enter their items in one
 * lookup under fixed keys, for getMenuItem to find. The classroom part exists only in developer
 * mode and with a classroom manager: it refills its items when the server list changes and sets a
 * server's mark when that server's state changes.
 */
#include "app/commands/cMenuManager.h"

#include "app/classroom/ClassroomManagers.h"
#include "app/commands/cColorMenu.h"
#include "app/commands/cFontMenu.h"
#include "app/classroom/cClassroomManager.h"
#include "app/classroom/cClassroomServer.h"
#include "app/core/DefaultProperties.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "ui/cUIApplication.h"
#include "ui/menus/cEditMenu.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuItem.h"
#include "ui/menus/cTextToggleMenuItem.h"

#include "io/cExtensionFileFilter.h"

#include "core/cApplication.h"
#include "core/text/LocalizedString.h"

#include <algorithm>
#include <any>

namespace Lumivor {

namespace {

using zemCore::cString;
using zemCore::getLocalizedString;
using zemUI::cMenuItem;
using zemUI::KeyType;
using zemUI::MenuItemKind;

// Key types of the accelerators' keys: the capital letters, and '?', which
// most layouts type with Shift.
constexpr KeyType menuKeyF = 128;
constexpr KeyType menuKeyG = 130;
constexpr KeyType menuKeyI = 134;
constexpr KeyType menuKeyN = 144;
constexpr KeyType menuKeyO = 146;
constexpr KeyType menuKeyQuestionMark = 54;

// The bar's setting while it holds the Debug/Develop menu.
constexpr int developMenuBarValue = 2;

std::shared_ptr<cMenuItem> plainItem(std::int32_t textId, KeyType key = 0) {
    return std::make_shared<cMenuItem>(getLocalizedString(textId), key, MenuItemKind::Plain);
}

std::shared_ptr<cMenuItem> literalItem(const char* label, MenuItemKind kind = MenuItemKind::Plain, KeyType key = 0,
                                       bool shift = false) {
    return std::make_shared<cMenuItem>(cString(label), key, shift, kind);
}

// toggleItem(776, 777) shows text 776 while unchecked and text 777 while checked.
std::shared_ptr<zemUI::cTextToggleMenuItem> toggleItem(std::int32_t uncheckedId, std::int32_t checkedId,
                                                        KeyType key = 0) {
    auto item = std::make_shared<zemUI::cTextToggleMenuItem>(getLocalizedString(uncheckedId), key);
    item->setCheckedText(getLocalizedString(checkedId));
    return item;
}

void appendTo(zemUI::cMenuContainer& container, std::shared_ptr<zemUI::cMenuComponent> child) {
    container.insertMenuComponent(std::move(child), zemUI::cMenuContainer::kAppend);
}

bool areUpdatesEnabled() {
    // The result is false as well when there is no application or it is of another type, since the
    // cast then gives null.
    const auto* application = dynamic_cast<zemUI::cUIApplication*>(zemCore::cApplication::instance());
    return application && application->isUpdaterEnabled();
}

}  // namespace

cMenuManager::cMenuManager() { buildMenuBar(); }

cMenuManager::~cMenuManager() {
    // Null unless buildDevelopMenu got a manager. The listeners hold a bare this, so they must go
    // before the members they use.
    if (mClassrooms) {
        mClassrooms->serversChanged.removeListener(listenerOwner());
        mClassrooms->serverStateChanged.removeListener(listenerOwner());
    }
}

// Gives null for an unknown key and also for an item the settings left out, such as "Fullscreen"
// when its property is off, so callers must check.
std::shared_ptr<cMenuItem> cMenuManager::getMenuItem(const cString& key) const {
    const auto found = mItems.find(key.toStdString());
    return found == mItems.end() ? nullptr : found->second;
}

std::shared_ptr<zemUI::cClipboardMenuController> cMenuManager::getClipboardMenuController() const {
    return mEditMenu ? mEditMenu->getClipboardController() : nullptr;
}

void cMenuManager::addItem(zemUI::cMenu& menu, const std::string& key, const std::shared_ptr<cMenuItem>& item) {
    // One lookup serves all the menus, so keys must differ across them: emplace keeps the first
    // item under a key, and a second would appear in its menu but not be found.
    mItems.emplace(key, item);
    appendTo(menu, item);
}

void cMenuManager::buildMenuBar() {
    cPropertyStore& store = cPropertyStore::instance();
    mMenuBar = std::make_shared<zemUI::cMenuBar>();
    // The order of these four calls is the order on the bar, as each builder appends its own menu;
    // mMenuBar must therefore exist already. The develop menu differs: it is appended below, after
    // its builder returns.
    buildFileMenu(store.getBool(KVRProperty::ExportImages));
    buildEditMenu();
    buildViewMenu();
    buildHelpMenu();
    const bool developerMode = store.getBool(KVRProperty::DeveloperToolsShown);
    const bool debugOptions = store.getBool(KVRProperty::DebugOptions);
    if (developerMode || debugOptions) {
        buildDevelopMenu(developerMode, debugOptions);
        appendTo(*mMenuBar, mDevelopMenu);
        mMenuBar->setPresentationValue(developMenuBarValue);
    }
}

void cMenuManager::buildFileMenu(bool exportImages) {
    mFileMenu = std::make_shared<zemUI::cMenu>(getLocalizedString(101));
    addItem(*mFileMenu, "Open Lesson", plainItem(102, menuKeyO));
    // Without this setting mSaveCrossSectionMenu is not made, and getMenuItem knows none of the
    // four save keys.
    if (exportImages) {
        mFileMenu->addSeparator();
        addItem(*mFileMenu, "Save Dissection Image As", plainItem(108, menuKeyI));
        mSaveCrossSectionMenu = std::make_shared<zemUI::cMenu>(getLocalizedString(109));
        addItem(*mSaveCrossSectionMenu, "Save Cross Section Image As Axial", plainItem(455));
        addItem(*mSaveCrossSectionMenu, "Save Cross Section Image As Coronal", plainItem(456));
        addItem(*mSaveCrossSectionMenu, "Save Cross Section Image As Sagittal", plainItem(457));
        appendTo(*mFileMenu, mSaveCrossSectionMenu);
    }
    mFileMenu->addSeparator();
    addItem(*mFileMenu, "Set Default App", plainItem(983));
    mFileMenu->addSeparator();
    addItem(*mFileMenu, "Exit", plainItem(110));
    appendTo(*mMenuBar, mFileMenu);
}

void cMenuManager::buildEditMenu() {
    mEditMenu = zemUI::cEditMenu::createEditMenu(true);
    // These items already sit in the edit menu, so they are only entered in the lookup; addItem
    // would insert them a second time.
    mItems.emplace("Cut", mEditMenu->getCutItem());
    mItems.emplace("Copy", mEditMenu->getCopyItem());
    mItems.emplace("Paste", mEditMenu->getPasteItem());
    mItems.emplace("Select All", mEditMenu->getSelectAllItem());
    mItems.emplace("Delete", mEditMenu->getDeleteItem());
    mItems.emplace("Undo", mEditMenu->getUndoItem());
    mItems.emplace("Redo", mEditMenu->getRedoItem());
    appendTo(*mMenuBar, mEditMenu);
}

void cMenuManager::buildViewMenu() {
    cPropertyStore& store = cPropertyStore::instance();
    mViewMenu = std::make_shared<zemUI::cMenu>(getLocalizedString(247));

    mLabelSizeMenu = std::make_shared<zemUI::cMenu>(getLocalizedString(767));
    mFontMenu = std::make_shared<cFontMenu>(mLabelSizeMenu);
    // The constructor has filled the submenu for a font of its own; this changes over to the
    // stored label font, and alters that font if its size lies outside 12 to 48: 10 becomes 22. An
    // empty pointer leaves the menu on its own font.
    mFontMenu->setFont(store.getFont(KVRProperty::LabelFont));
    appendTo(*mViewMenu, mLabelSizeMenu);

    if (store.getBool(KVRProperty::DisableHideCheck)) addItem(*mViewMenu, "Show Labels", toggleItem(780, 779, menuKeyN));
    addItem(*mViewMenu, "Show Cross Section Numbers", toggleItem(776, 777));
    addItem(*mViewMenu, "Show Lumivor Lite Warning", toggleItem(1033, 1034));
    if (store.getBool(KVRProperty::Fullscreen))
        addItem(*mViewMenu, "Fullscreen",
                std::make_shared<cMenuItem>(getLocalizedString(603), menuKeyF, true, MenuItemKind::Check));

    mViewMenu->addSeparator();
    mBackgroundColorMenu = std::make_shared<zemUI::cMenu>(getLocalizedString(768));
    // A missing list, or one of another type, fails the construction.
    auto colours = std::any_cast<BackgroundColorChoiceList>(store.valueSlot(KVRProperty::BackgroundColorChoices));
    mColorMenu = std::make_shared<cColorMenu<zemMath::Color3<float>>>(mBackgroundColorMenu, std::move(colours));
    appendTo(*mViewMenu, mBackgroundColorMenu);

    mViewMenu->addSeparator();
    addItem(*mViewMenu, "Restore Factory State", plainItem(267));
    appendTo(*mMenuBar, mViewMenu);
}

void cMenuManager::buildHelpMenu() {
    mHelpMenu = std::make_shared<zemUI::cMenu>(getLocalizedString(268));
    addItem(*mHelpMenu, "Help", plainItem(419, menuKeyQuestionMark));
    mHelpMenu->addSeparator();
    if (areUpdatesEnabled()) {
        addItem(*mHelpMenu, "Check for Updates", plainItem(369));
        // Belongs to the update item, so that two separators do not meet when that item is left
        // out.
        mHelpMenu->addSeparator();
    }
    addItem(*mHelpMenu, "Korvane Website", plainItem(270));
    mHelpMenu->addSeparator();
    addItem(*mHelpMenu, "Acknowledgments", plainItem(271));
    mHelpMenu->addSeparator();
    addItem(*mHelpMenu, "About", plainItem(420));
    appendTo(*mMenuBar, mHelpMenu);
}

void cMenuManager::buildDevelopMenu(bool developerMode, bool debugOptions) {
    // Relies on the caller passing at least one true flag: the last case, "&Debug", would be
    // reached with both false too.
    const char* title = developerMode && debugOptions ? "&Debug/Develop" : developerMode ? "&Develop" : "&Debug";
    mDevelopMenu = std::make_shared<zemUI::cMenu>(cString(title));
    // The developer labels are literals, each item entered under its label.
    const auto add = [this](const char* label, MenuItemKind kind = MenuItemKind::Plain, KeyType key = 0,
                            bool shift = false) { addItem(*mDevelopMenu, label, literalItem(label, kind, key, shift)); };
    if (debugOptions) {
        // The label is also the key for getMenuItem, so rewording one changes how the item is
        // found; the localized items keep key and text apart.
        add("Output Current Alpha State");
        add("Output Morphidex Translations");
        add("Display IDs", MenuItemKind::Check);
    }
    if (!developerMode) return;
    // Parts the debug items from the developer ones; a menu without debug items must not open with
    // a separator.
    if (!mDevelopMenu->getMenuComponents().empty()) mDevelopMenu->addSeparator();
    add("Open Pins");
    add("Save Pins");
    add("Convert GLTF to Pins");
    add("Convert GLTF to Pins (Multiple)");
    add("Add Identifier to Pins");
    add("Display Pins");
    mDevelopMenu->addSeparator();
    add("Display Scene Graph", MenuItemKind::Plain, menuKeyG, true);
    // Kept as a member because the classroom listeners and the destructor need it. Without a
    // manager the menu ends here, with no separator left hanging.
    mClassrooms = classroomManager();
    if (!mClassrooms) return;
    mDevelopMenu->addSeparator();
    buildClassroomsMenu();
}

void cMenuManager::buildClassroomsMenu() {
    mClassroomsMenu = std::make_shared<zemUI::cMenu>(cString(u"Classrooms"));
    // Made before the first fill, which appends this item and gives the server items' listeners
    // weak pointers to it.
    mDisconnectItem = literalItem("Disconnect");
    mDisconnectItem->setEnabled(false);
    // A weak pointer, so that the menu item does not keep the manager alive; once the manager is
    // gone, choosing the item does nothing.
    mDisconnectItem->triggered.addListener(listenerOwner(), [classrooms = std::weak_ptr(mClassrooms)](const cMenuItem&) {
        if (const auto manager = classrooms.lock()) manager->disconnect();
    });
    fillClassroomsMenu(mClassrooms->getServers());
    mClassrooms->serversChanged.addListener(
        listenerOwner(), [this](const cClassroomManager::ServerList& servers) { fillClassroomsMenu(servers); });
    mClassrooms->serverStateChanged.addListener(
        listenerOwner(), [this](std::shared_ptr<cClassroomServer> server, cClassroomManager::ServerState state,
                                const cString&) { onServerStateChanged(server, static_cast<int>(state)); });
    appendTo(*mDevelopMenu, mClassroomsMenu);
}

void cMenuManager::fillClassroomsMenu(const std::vector<std::shared_ptr<cClassroomServer>>& servers) {
    // The Disconnect item goes too, but mDisconnectItem keeps it and its listener alive, and it is
    // put back at the end. Servers A and B give A, B, separator, Disconnect; an empty list gives
    // the separator and Disconnect.
    mClassroomsMenu->removeAllMenuComponents();
    mServerItems.clear();
    const auto current = mClassrooms->getCurrentServer();
    for (const auto& server : servers) {
        auto item = std::make_shared<cMenuItem>(server->getName(), MenuItemKind::Check);
        item->setChecked(server == current);
        // A check item flips its mark when chosen, whatever the connection
        // does: the mark is set back from the connection afterwards, so that
        // it stays on while the current server is chosen again.
        item->triggered.addListener(
            listenerOwner(), [classrooms = std::weak_ptr(mClassrooms), weakServer = std::weak_ptr(server),
                              weakItem = std::weak_ptr(item), disconnect = std::weak_ptr(mDisconnectItem)](const cMenuItem&) {
                // The captures are weak because the item owns this listener: a strong pointer to
                // the item in it would be a cycle that never frees it. The two locked pointers
                // keep the manager and the server alive throughout selectServer.
                const auto manager = classrooms.lock();
                const auto chosen = weakServer.lock();
                if (!manager || !chosen) return;
                const auto showConnection = [&] {
                    const bool connected = manager->getCurrentServer() == chosen;
                    if (const auto shown = weakItem.lock()) shown->setChecked(connected);
                    if (const auto item = disconnect.lock()) item->setEnabled(connected);
                };
                try {
                    manager->selectServer(chosen);
                } catch (...) {
                    // A failed selection needs the marks put right as much as a completed one; the
                    // exception then goes on to the caller.
                    showConnection();
                    throw;
                }
                showConnection();
            });
        mServerItems.emplace_back(server, item);
        appendTo(*mClassroomsMenu, item);
    }
    mClassroomsMenu->addSeparator();
    appendTo(*mClassroomsMenu, mDisconnectItem);
    // A current server that is not in the new list counts as none here: with A current and only B
    // listed, the item is disabled.
    mDisconnectItem->setEnabled(current && std::any_of(mServerItems.begin(), mServerItems.end(),
                                                        [&](const auto& entry) { return entry.first == current; }));
}

void cMenuManager::onServerStateChanged(const std::shared_ptr<cClassroomServer>& server, int state) {
    const auto found = std::find_if(mServerItems.begin(), mServerItems.end(),
                                    [&](const auto& entry) { return entry.first == server; });
    if (found == mServerItems.end()) return;
    // Every state but Connected clears the mark, and the Disconnect item takes the same value.
    found->second->setChecked(state == static_cast<int>(cClassroomManager::ServerState::Connected));
    mDisconnectItem->setEnabled(found->second->isChecked());
}

// Enters the item in neither a menu nor the lookup, so getMenuItem does not find it; placing it is
// left to the caller.
std::shared_ptr<cMenuItem> makeMenuItem(const cString& label, KeyType key) {
    return std::make_shared<cMenuItem>(label, key, false, MenuItemKind::Plain);
}

std::shared_ptr<zemUtilities::cExtensionFileFilter> makeExtensionFileFilter(const std::string& extensions,
                                                                            const std::string& description) {
    return std::make_shared<zemUtilities::cExtensionFileFilter>(cString(extensions), cString(description));
}

}  // namespace Lumivor
