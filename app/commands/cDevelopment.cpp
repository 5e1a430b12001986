/*
 * Ties the developer commands to the program's menu and to the property store. The constructor
 * listens for the menu manager; when it is published, connectMenuItems looks items up by key and
 * joins a member function to each, depending on two flags held in the store. What is joined is
 * noted in mJoinedItems, so that leaveMenuItems can undo it before the next joining and at
 * destruction. Listeners are added under identity(), the object's address, which is also the key
 * for removing them.
 */
#include "app/commands/cDevelopment.h"

#include "app/commands/cMenuManager.h"
#include "app/core/cPropertyStore.h"

#include "ui/menus/cMenuItem.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/windows/cFrame.h"

#include "system/cTimer.h"

#include <array>
#include <typeinfo>
#include <utility>

namespace Lumivor {

using zemCore::cString;

namespace {

struct sDevelopmentCommand {
    const char16_t* key;
    void (cDevelopment::*command)();
};

// The keys must match those of the menu manager exactly. joinItem passes over a null item, so a
// menu lacking one of these still gets the others.
const std::array<sDevelopmentCommand, 7> kDevelopmentItems{{
    {u"Open Pins", &cDevelopment::openPins},
    {u"Save Pins", &cDevelopment::savePins},
    {u"Convert GLTF to Pins", &cDevelopment::convertGltfToPins},
    {u"Convert GLTF to Pins (Multiple)", &cDevelopment::convertGltfFolderToPins},
    {u"Display Pins", &cDevelopment::showPinsWindow},
    {u"Add Identifier to Pins", &cDevelopment::addIdentifiersToPins},
    {u"Display Scene Graph", &cDevelopment::showSceneGraphWindow},
}};

const std::array<sDevelopmentCommand, 2> kDebugItems{{
    {u"Output Current Alpha State", &cDevelopment::outputAlphaState},
    {u"Output Morphidex Translations", &cDevelopment::outputMorphidexTranslations},
}};

}  // namespace

cDevelopment::cDevelopment() {
    auto& store = cPropertyStore::instance();
    // Set before connecting, because a menu manager already published calls connectMenuItems at
    // once, and that reads this flag.
    store.setValue(KVRProperty::DeveloperToolsShown, false);
    store.connect(KVRProperty::MenuManager, this,
                  [this](KVRProperty property, const std::any& value) { connectMenuItems(property, value); });
}

cDevelopment::~cDevelopment() {
    auto& store = cPropertyStore::instance();
    // Leaving the store first means no newly published menu manager can join items again while the
    // rest is taken down.
    store.removeListeners(this);
    leaveMenuItems();
    if (mRefreshTimer) mRefreshTimer->stop();
    // The window and the containers are shared and may outlive this object, while these listeners
    // capture this.
    if (mSceneGraphWindow) mSceneGraphWindow->displayableChanged.removeListener(identity());
    if (mSceneGraph.container) mSceneGraph.container->boundsChangedEvent.removeListener(identity());
    if (mPins.container) mPins.container->boundsChangedEvent.removeListener(identity());
}

void cDevelopment::setDevelopmentMode(bool on) {
    // Changing the flag joins or leaves no item by itself; connectMenuItems reads it the next time
    // it runs.
    cPropertyStore::instance().setValue(KVRProperty::DeveloperToolsShown, on);
}

bool cDevelopment::isDevelopmentMode() const {
    return cPropertyStore::instance().getBool(KVRProperty::DeveloperToolsShown);
}

bool cDevelopment::isDebugOptionsEnabled() const {
    return cPropertyStore::instance().getBool(KVRProperty::DebugOptions);
}

void cDevelopment::connectMenuItems(KVRProperty property, const std::any& value) {
    if (property != KVRProperty::MenuManager || !value.has_value()) return;
    const auto menus = std::any_cast<std::shared_ptr<cMenuManager>>(value);
    if (!menus) return;
    // A menu manager published again replaces the one joined before.
    leaveMenuItems();
    // The two flags are independent: debug options alone join the outputs and "Display IDs"
    // without the pins commands.
    if (isDevelopmentMode())
        for (const auto& [key, command] : kDevelopmentItems) joinItem(menus->getMenuItem(cString(key)), command);
    if (!isDebugOptionsEnabled()) return;
    for (const auto& [key, command] : kDebugItems) joinItem(menus->getMenuItem(cString(key)), command);
    joinDisplayIds(menus->getMenuItem(cString(u"Display IDs")));
}

void cDevelopment::joinItem(const std::shared_ptr<zemUI::cMenuItem>& item, void (cDevelopment::*command)()) {
    if (!item) return;
    item->triggered.addListener(identity(), [this, command](const zemUI::cMenuItem&) { (this->*command)(); });
    mJoinedItems.push_back({item, false});
    // "Save Pins" has somewhere to write only once "Open Pins" chose a file.
    if (command == &cDevelopment::savePins) {
        // The and-ing can only switch the item off, so an item already disabled by another
        // listener stays disabled.
        item->updateRequested.addListener(identity(), [this](bool& enabled, cString&) {
            enabled = enabled && !mPinFileLocation.isEmpty();
        });
    }
}

void cDevelopment::joinDisplayIds(const std::shared_ptr<zemUI::cMenuItem>& item) {
    if (!item) return;
    auto& store = cPropertyStore::instance();
    // Item and property each write to the other, and this comparison ends the circle. A property
    // with no value yet is written even when the new state is false.
    item->checkedChanged.addListener(identity(), [](bool checked) {
        auto& properties = cPropertyStore::instance();
        // The property's own change coming back through the item.
        if (properties.valueSlot(KVRProperty::DisplayIds).has_value() &&
            properties.getBool(KVRProperty::DisplayIds) == checked)
            return;
        properties.setValue(KVRProperty::DisplayIds, checked);
    });
    mJoinedItems.push_back({item, true});
    // Held weakly, so the listener in the store does not keep a discarded menu item alive.
    std::weak_ptr<zemUI::cMenuItem> weakItem = item;
    store.getEvent(KVRProperty::DisplayIds).addListener(identity(), [weakItem](KVRProperty, const std::any& value) {
        // The property's removal at the end of the program carries no value.
        if (!value.has_value()) return;
        const bool checked = std::any_cast<bool>(value);
        if (const auto shown = weakItem.lock()) shown->setChecked(checked);
    });
    mJoinedDisplayIds = true;
    // Done last, so the item starts from the property's state; a change event this raises meets
    // the comparison above.
    item->setChecked(store.getBool(KVRProperty::DisplayIds));
}

void cDevelopment::leaveMenuItems() {
    for (const sJoinedItem& joined : mJoinedItems) {
        // An item that is already gone took its listeners with it, so there is nothing to remove.
        const auto item = joined.item.lock();
        if (!item) continue;
        if (joined.checkEvent) {
            item->checkedChanged.removeListener(identity());
            continue;
        }
        item->triggered.removeListener(identity());
        item->updateRequested.removeListener(identity());
    }
    mJoinedItems.clear();
    // This listener sits in the store and not in the item, so it is removed even when the item has
    // expired.
    if (mJoinedDisplayIds) cPropertyStore::instance().getEvent(KVRProperty::DisplayIds).removeListener(identity());
    mJoinedDisplayIds = false;
}

void cDevelopment::setTermsReader(TermsReader reader) { mTermsReader = std::move(reader); }

}  // namespace Lumivor
