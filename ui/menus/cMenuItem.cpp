/*
 * Changes a menu item's state, tells its listeners and runs the item when it is chosen. The
 * enabled and checked flags pass a veto event first; key, shift, shield and image set only
 * announce the new value. perform() settles label and check before it fires `triggered`, so a
 * group or toggle label listening to checkedChanged is up to date by then.
 */
#include "ui/menus/cMenuItem.h"

#include "ui/menus/cMenuItemGroup.h"
#include "ui/menus/cMenuPeer.h"

#include "canvas/imageset/cImageSet.h"

namespace zemUI {

namespace {
// The veto pattern of every flag of the model.
void changeFlag(bool& flag, bool value, EventBase<bool&>& changing, EventBase<bool>& changed) {
    if (value == flag) return;
    bool proposed = value;
    changing.fire(proposed);
    // A listener may have written the old value back: false with true proposed and reset to false
    // stays false, and `changed` is silent.
    if (proposed == flag) return;
    flag = proposed;
    changed.fire(flag);
}
}  // namespace

cMenuItem::cMenuItem(MenuItemKind kind) : mKind(kind), mSeparator(true) {}

cMenuItem::cMenuItem(const cString& text, MenuItemKind kind) : cMenuComponent(text), mKind(kind) {}

cMenuItem::cMenuItem(const cString& text, KeyType key, MenuItemKind kind)
    : cMenuComponent(text), mKind(kind), mKey(key) {}

cMenuItem::cMenuItem(const cString& text, KeyType key, bool shift, MenuItemKind kind)
    : cMenuComponent(text), mKind(kind), mKey(key), mShift(shift) {}

cMenuItem::~cMenuItem() {
    // Only the group's entry needs removing; its listener sits in this item's checkedChanged and
    // goes with it.
    if (mGroup) mGroup->removeItem(*this);
}

std::shared_ptr<cMenuPeer> cMenuItem::createPeer() {
    auto* factory = getMenuPeerFactory();
    if (!factory) return nullptr;
    return factory->createMenuItemPeer(std::static_pointer_cast<cMenuItem>(shared_from_this()));
}

void cMenuItem::setEnabled(bool enabled) {
    changeFlag(mEnabled, enabled, enabledChanging, enabledChanged);
}

void cMenuItem::setChecked(bool checked) {
    changeFlag(mChecked, checked, checkedChanging, checkedChanged);
}

void cMenuItem::setKey(KeyType key) {
    if (key == mKey) return;
    mKey = key;
    keyChanged.fire(mKey);
}

void cMenuItem::setShift(bool shift) {
    if (shift == mShift) return;
    mShift = shift;
    shiftChanged.fire(mShift);
}

void cMenuItem::setShield(bool shield) {
    if (shield == mShield) return;
    mShield = shield;
    shieldChanged.fire(mShield);
}

void cMenuItem::setImageSet(std::shared_ptr<cMenuImageSet> imageSet) {
    if (imageSet == mImageSet) return;
    mImageSet = std::move(imageSet);
    imageSetChanged.fire(mImageSet);
}

void cMenuItem::setGroup(std::shared_ptr<cMenuItemGroup> group) {
    if (group == mGroup) return;
    if (mGroup) {
        mGroup->removeItem(*this);
        // Must come before mGroup is replaced, because the key is the old group's address. A
        // listener left behind would call a group this item no longer keeps alive.
        checkedChanged.removeListener(mGroup->listenerKey());
    }
    mGroup = std::move(group);
    if (mGroup) mGroup->addItem(std::static_pointer_cast<cMenuItem>(shared_from_this()));
}

bool cMenuItem::perform() {
    // A copy, so listeners can refuse this one choice without changing mEnabled or firing its
    // events.
    bool enabled = mEnabled;
    cString label = getText();
    if (enabled) updateRequested.fireWhile([&enabled] { return enabled; }, enabled, label);
    if (!enabled) return false;
    // Set before the switch, so a text toggle that flips replaces this label with the one for its
    // new state.
    setText(label);

    switch (mKind) {
        case MenuItemKind::Check:
        case MenuItemKind::TextToggle:
            setChecked(!mChecked);
            break;
        case MenuItemKind::Radio:
            if (!mChecked) setChecked(true);
            break;
        case MenuItemKind::Plain:
            break;
    }
    // Also reached by a radio item already checked and by a check change that a listener vetoed.
    triggered.fire(*this);
    return true;
}

}  // namespace zemUI
