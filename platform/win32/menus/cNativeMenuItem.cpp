/*
 * Shows a menu item as an entry of its parent's native menu and keeps its keyboard shortcut in the
 * application's accelerator table. Showing the node inserts the entry and registers the key;
 * hiding it undoes both. Changes to the node in between are written to the entry, which is found
 * by the first command id. A second id exists just while a shortcut belongs to a letter that edit
 * controls answer themselves. When a text field has the focus, items on the Z and Y keys act on
 * that field's own undo instead of performing the item.
 */
#include "platform/win32/menus/cNativeMenuItem.h"

#include "platform/win32/menus/cNativeMenuBar.h"
#include "platform/win32/menus/cWIN32AcceleratorTable.h"
#include "platform/win32/iconToAlphaBitmap.h"

#include "ui/menus/MenuItemLabel.h"
#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuItem.h"
#include "ui/widgets/cTextField.h"

#include "core/text/LocalizedString.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/icons.h"
#include "host/window/messages.h"
#include "host/window/procedures.h"

#include "canvas/imageset/cImageSet.h"
#include "canvas/image/cWIN32DIBImage.h"

#include <set>

namespace zemUI {

namespace {
// Letters whose Control accelerators an edit control answers itself; their
// table entries carry an id that no menu entry has.
bool isEditLetter(KeyType key) {
    return key == 118 || key == 122 || key == 160 || key == 164;  // A, C, V, X
}

constexpr KeyType kKeyY = 166;
constexpr KeyType kKeyZ = 168;
// "&Undo", "Can't Undo", "Can't Redo".
constexpr std::int32_t kUndoText = 116;
constexpr std::int32_t kCannotUndoText = 118;
constexpr std::int32_t kCannotRedoText = 119;
}  // namespace

namespace {

// The peers alive, so that an entry's item data is trusted only while its
// peer lives.
std::set<const cNativeMenuItem*>& livePeers() {
    static std::set<const cNativeMenuItem*> peers;
    return peers;
}

}  // namespace

// The data is just a number until livePeers() knows it, so the set is asked before the pointer is
// followed. A new peer may get the address of a destroyed one, hence the check of the command id
// as well.
cNativeMenuItem* cNativeMenuItem::fromEntry(std::uintptr_t itemData, host::UINT commandId) {
    auto* peer = reinterpret_cast<cNativeMenuItem*>(itemData);
    return livePeers().contains(peer) && peer->hasCommandId(commandId) ? peer : nullptr;
}

cNativeMenuItem::cNativeMenuItem(const std::shared_ptr<cMenuItem>& item)
    : cNativeMenuComponent(item), mFirstCommandId(cWIN32AcceleratorTable::instance().nextCommandId()) {
    livePeers().insert(this);
    // The base already follows the displayable flag and the text; these events cover the rest of
    // what an entry shows.
    item->enabledChanged.connect(this, &cNativeMenuItem::onStateChanged);
    item->checkedChanged.connect(this, &cNativeMenuItem::onStateChanged);
    item->imageSetChanged.connect(this, &cNativeMenuItem::onImageSetChanged);
    item->keyChanged.connect(this, &cNativeMenuItem::onKeyChanged);
    item->shiftChanged.connect(this, &cNativeMenuItem::onShiftChanged);
    item->shieldChanged.connect(this, &cNativeMenuItem::onShieldChanged);
}

cNativeMenuItem::~cNativeMenuItem() {
    livePeers().erase(this);
    // The node is going; its entries must not outlive it in the table.
    removeAccelerators();
    // The id goes back after its accelerators are removed; otherwise the old key could trigger
    // whichever entry gets the id next.
    cWIN32AcceleratorTable::instance().releaseCommandId(mFirstCommandId);
    // Windows does not free an entry's bitmap along with the menu, so the peer has to.
    if (mShieldBitmap) host::deleteObject(mShieldBitmap);
}

std::shared_ptr<cMenuItem> cNativeMenuItem::getItem() const {
    return std::static_pointer_cast<cMenuItem>(getNode());
}

cString cNativeMenuItem::labelText() const {
    auto item = getItem();
    return item ? getMenuItemLabel(*item) : cString();
}

void cNativeMenuItem::onDisplayableChanging(bool displayable) {
    const host::HMENU parent = getParentNativeMenu();
    if (displayable) {
        // Without a native parent menu there is no entry, and the shortcut is not registered
        // either.
        if (!parent) return;
        insertEntry(parent);
        registerAccelerator();
    } else {
        if (parent) deleteEntry(parent, mFirstCommandId, nullptr);
        removeAccelerators();
    }
}

void cNativeMenuItem::insertEntry(host::HMENU parent) {
    auto item = getItem();
    host::MENUITEMINFOW entry;
    entry.fMask = host::MIIM_FTYPE | host::MIIM_ID;
    entry.wID = mFirstCommandId;
    // A separator gets no item data, label, state or picture, so fromEntry() does not find it.
    if (item->isSeparator()) {
        entry.fType = host::MFT_SEPARATOR;
        host::insertMenuItem(parent, getIndexInParent(), true, entry);
        return;
    }
    entry.fType = item->getKind() == MenuItemKind::Radio ? host::MFT_RADIOCHECK : host::MFT_STRING;
    // The window finds the peer of an entry of any menu it shows by the
    // entry's data; the entry goes before the peer does.
    entry.fMask |= host::MIIM_DATA;
    entry.dwItemData = reinterpret_cast<std::uintptr_t>(this);
    host::insertMenuItem(parent, getIndexInParent(), true, entry);
    // The entry goes in without a label. applyState() and the bitmap calls address it by command
    // id, so they have to come after the insertion.
    applyState(item->isEnabled(), item->getText());
    // An entry has one bitmap, and the shield takes it before the item's own picture.
    if (item->isShield())
        updateShield(true);
    else
        applyImage();
}

// The flag and the text are passed in because they may differ from the node's: an update listener
// or a text field's undo can supply others. The mark, the key and Shift still come from the node.
void cNativeMenuItem::applyState(bool enabled, const cString& text) {
    auto item = getItem();
    const host::HMENU parent = getParentNativeMenu();
    if (!item || !parent || item->isSeparator()) return;
    const bool marked = (item->getKind() == MenuItemKind::Check || item->getKind() == MenuItemKind::Radio) &&
                        item->isChecked();
    host::MENUITEMINFOW info;
    info.fMask = host::MIIM_STATE;
    info.fState = (enabled ? host::MFS_ENABLED : host::MFS_GRAYED) | (marked ? host::MFS_CHECKED : 0);
    setLabel(info, getMenuItemLabel(text, item->getKey(), item->isShift()));
    // False means that the entry is found by command id, so its position does not matter.
    host::setMenuItemInfo(parent, mFirstCommandId, false, info);
}

void cNativeMenuItem::applyImage() {
    auto item = getItem();
    const host::HMENU parent = getParentNativeMenu();
    if (!item || !parent || item->isSeparator() || item->isShield()) return;
    mBitmap.reset();
    // The first image of the set is copied into a DIB section, the form a menu entry can take.
    // mBitmap keeps it alive, since the entry merely refers to the handle. Without an image the
    // entry's bitmap is cleared.
    if (const auto& imageSet = item->getImageSet()) {
        if (auto picture = imageSet->image(0)) {
            mBitmap = std::make_unique<zemImaging::cWIN32DIBImage>();
            mBitmap->reshape({picture->width(), picture->height()}, picture->pixelFormat(), picture->componentType(), false);
            mBitmap->copyFrom(*picture, 255);
            mBitmap->createDIBSection();
        }
    }
    setEntryBitmap(mBitmap ? mBitmap->dibSection() : nullptr);
}

// Null clears the bitmap. Callers have checked that there is a parent menu.
void cNativeMenuItem::setEntryBitmap(host::HBITMAP bitmap) {
    host::MENUITEMINFOW info;
    info.fMask = host::MIIM_BITMAP;
    info.hbmpItem = reinterpret_cast<std::uintptr_t>(bitmap);
    host::setMenuItemInfo(getParentNativeMenu(), mFirstCommandId, false, info);
}

void cNativeMenuItem::updateShield(bool on) {
    auto item = getItem();
    if (!item || item->isSeparator() || !getParentNativeMenu()) return;
    if (!on) {
        // The entry lets go of the shield before the bitmap is deleted. applyImage() does nothing
        // while the item still counts as a shield, so the node's flag must have changed by now for
        // the picture to come back.
        setEntryBitmap(nullptr);
        if (mShieldBitmap) host::deleteObject(mShieldBitmap);
        mShieldBitmap = nullptr;
        applyImage();
        return;
    }
    if (!mShieldBitmap) {
        // Systems without the function show no shield; nothing to report.
        const auto load =
            reinterpret_cast<host::LoadIconMetricProc>(host::lookUpProc("comctl32.dll", "LoadIconMetric"));
        host::HICON shield = nullptr;
        if (load && load(nullptr, host::IDI_SHIELD, host::LIM_SMALL, &shield) == 0 && shield) {
            // The icon was loaded for us and is copied into the bitmap, so it is destroyed right
            // away. The bitmap is kept for later showings until the shield is turned off.
            mShieldBitmap = iconToAlphaBitmap(shield);
            host::destroyIcon(shield);
        }
    }
    setEntryBitmap(mShieldBitmap);
}

// Key 0 means no shortcut. Control+C (160 without Shift) is registered under a fresh second id,
// while the menu entry keeps the first; with Shift the same letter uses the first id.
void cNativeMenuItem::registerAccelerator() {
    auto item = getItem();
    if (!item || item->getKey() == 0) return;
    auto& table = cWIN32AcceleratorTable::instance();
    std::uint16_t commandId = mFirstCommandId;
    if (!item->isShift() && isEditLetter(item->getKey())) {
        mSecondCommandId = table.nextCommandId();
        commandId = mSecondCommandId;
    }
    table.addAccelerator(nullptr, commandId, item->getKey(), item->isShift());
    refreshMenuBarData();
}

void cNativeMenuItem::removeAccelerators() {
    auto& table = cWIN32AcceleratorTable::instance();
    table.removeAccelerator(mFirstCommandId);
    if (mSecondCommandId != kNoCommandId) {
        table.removeAccelerator(mSecondCommandId);
        table.releaseCommandId(mSecondCommandId);
    }
    // Forgetting the id here keeps a second call, such as the destructor's after hiding, from
    // releasing it twice.
    mSecondCommandId = kNoCommandId;
    refreshMenuBarData();
}

// An item outside a menu bar, as in a context menu, has no menu data to refresh.
void cNativeMenuItem::refreshMenuBarData() {
    auto item = getItem();
    auto bar = item ? item->getMenuBar() : nullptr;
    if (auto* peer = bar ? dynamic_cast<cNativeMenuBar*>(nativeMenuPeerOf(*bar)) : nullptr) peer->refreshMenuData();
}

// No value means that the item behaves as usual. The key alone decides, whatever Shift says, and
// the focus owner must be a text field.
std::optional<cNativeMenuItem::sTextFieldUndo> cNativeMenuItem::textFieldUndo(
    const std::shared_ptr<cComponent>& focusOwner) const {
    auto item = getItem();
    if (!item || (item->getKey() != kKeyZ && item->getKey() != kKeyY)) return std::nullopt;
    if (!std::dynamic_pointer_cast<cTextField>(focusOwner)) return std::nullopt;
    sTextFieldUndo undo;
    if (item->getKey() == kKeyY) {
        // The control keeps one step back and none forward.
        undo.label = zemCore::getLocalizedString(kCannotRedoText);
        return undo;
    }
    undo.control = focusOwner->getNativeHandle();
    // The control is asked anew on each call, since typing changes the answer. Without a native
    // control the undo counts as unavailable.
    undo.enabled = undo.control && host::sendMessage(undo.control, host::EM_CANUNDO, 0, 0) != 0;
    undo.label = zemCore::getLocalizedString(undo.enabled ? kUndoText : kCannotUndoText);
    return undo;
}

void cNativeMenuItem::showUpdatedState(const std::shared_ptr<cComponent>& focusOwner) {
    auto item = getItem();
    if (!item || item->isSeparator()) return;
    if (const auto undo = textFieldUndo(focusOwner)) {
        applyState(undo->enabled, undo->label);
        return;
    }
    // The listeners get local copies, so what they answer is shown in the entry without being set
    // on the node.
    bool enabled = item->isEnabled();
    cString text = item->getText();
    item->updateRequested.fire(enabled, text);
    applyState(enabled, text);
}

void cNativeMenuItem::perform(const std::shared_ptr<cComponent>& focusOwner) {
    auto item = getItem();
    if (!item) return;
    // The field's own undo, not the application's: its listeners are not asked.
    if (const auto undo = textFieldUndo(focusOwner)) {
        applyState(undo->enabled, undo->label);
        // An undo that is not available ends here too: with nothing to undo, Control+Z in a text
        // field relabels the entry and does not fall through to the application's undo.
        if (undo->enabled) host::sendMessage(undo->control, host::EM_UNDO, 0, 0);
        return;
    }
    item->perform();
}

// Writes the node's own values, replacing what a listener supplied when the menu last opened.
void cNativeMenuItem::onStateChanged(bool) {
    auto item = getItem();
    if (item && item->isDisplayable()) applyState(item->isEnabled(), item->getText());
}

void cNativeMenuItem::onAcceleratorChanged() {
    auto item = getItem();
    if (!item || !item->isDisplayable() || item->isSeparator() || !getParentNativeMenu()) return;
    applyState(item->isEnabled(), item->getText());
    // The old key's entries would still perform the item.
    removeAccelerators();
    // Registering comes after removal, because removal works by id and would take the new key's
    // entry with it. The second id is also decided again: going from C to another key may drop it.
    registerAccelerator();
}

void cNativeMenuItem::onKeyChanged(KeyType) {
    onAcceleratorChanged();
}

void cNativeMenuItem::onShiftChanged(bool) {
    onAcceleratorChanged();
}

void cNativeMenuItem::onShieldChanged(bool on) {
    auto item = getItem();
    // While the item is hidden there is nothing to update; insertEntry() reads the shield flag
    // when it is shown.
    if (item && item->isDisplayable()) updateShield(on);
}

void cNativeMenuItem::onImageSetChanged(std::shared_ptr<cMenuImageSet>) {
    auto item = getItem();
    // An item with a shield keeps it, as applyImage() returns early; the new picture appears once
    // the shield is turned off.
    if (item && item->isDisplayable()) applyImage();
}

}  // namespace zemUI
