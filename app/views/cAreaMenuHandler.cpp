/*
 * Ties an area to two menu items: one that saves its image and one that mirrors a bool property. A
 * change of menu manager first leaves the old items, then lets the subclass find the new ones
 * through joinItems. The items are held weakly, but their listeners capture the handler's raw
 * address, so they have to be removed before the handler goes.
 */
#include "app/views/cAreaMenuHandler.h"

#include "app/core/cPropertyStore.h"

#include "ui/menus/cMenuItem.h"
#include "core/text/cString.h"

namespace Lumivor {

cAreaMenuHandler::~cAreaMenuHandler() {
    // Also removes the toggle's property listener, which is stored under its own owner and is not
    // reached by the removal under this.
    leaveItems();
    cPropertyStore::instance().removeListeners(this);
}

void cAreaMenuHandler::followMenuManager() {
    cPropertyStore::instance().connect(KVRProperty::MenuManager, this,
                                       [this](KVRProperty, const std::any& value) { onMenuManager(value); });
}

void cAreaMenuHandler::onMenuManager(const std::any& value) {
    leaveItems();
    if (!value.has_value()) return;
    const auto manager = std::any_cast<std::shared_ptr<cMenuManager>>(value);
    if (manager) joinItems(*manager);
}

void cAreaMenuHandler::joinSaveItem(const std::shared_ptr<zemUI::cMenuItem>& item) {
    if (!item) return;
    mSaveItem = item;
    item->triggered.addListener(identity(), [this](const zemUI::cMenuItem&) { saveImage(); });
    item->updateRequested.addListener(identity(), [this](bool& enabled, zemCore::cString&) { enabled = canSave(); });
}

void cAreaMenuHandler::joinToggleItem(const std::shared_ptr<zemUI::cMenuItem>& item, KVRProperty property) {
    if (!item) return;
    mToggleItem = item;
    item->checkedChanged.addListener(identity(), [property](bool checked) {
        cPropertyStore& shared = cPropertyStore::instance();
        if (!shared.valueSlot(property).has_value() || shared.getBool(property) != checked)
            shared.setValue(property, checked);
    });
    cPropertyStore& store = cPropertyStore::instance();
    store.connect(property, toggleOwner(), [this](KVRProperty, const std::any& value) {
        // With a set property, setChecked may fire checkedChanged in turn; the listener above then
        // finds the value already equal and stores nothing, which ends the round trip.
        if (const auto toggle = mToggleItem.lock()) toggle->setChecked(value.has_value() && std::any_cast<bool>(value));
    });
    if (!store.valueSlot(property).has_value()) item->setChecked(false);
}

void cAreaMenuHandler::leaveItems() {
    cPropertyStore::instance().removeListeners(toggleOwner());
    if (const auto item = mSaveItem.lock()) {
        item->triggered.removeListener(identity());
        item->updateRequested.removeListener(identity());
    }
    if (const auto item = mToggleItem.lock()) item->checkedChanged.removeListener(identity());
    mSaveItem.reset();
    mToggleItem.reset();
}

}  // namespace Lumivor
