#pragma once

#include "platform/win32/menus/cNativeMenuComponent.h"

#include "ui/input/cKeyType.h"

#include "host/gdi/gdi.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace zemImaging {
class cWIN32DIBImage;
}

namespace zemUI {

class cMenuImageSet;
class cMenuItem;

// The peer of a menu item: its entry in the parent's native menu, with the
// label and accelerator text, greyed and check states and the image of
// state 0 of its image set, and its entries in the application's
// accelerator table while it is shown. Its first command id comes from the
// table's pool when it is made and goes back with the peer; an item with
// Ctrl+A, C, V or X (without Shift) registers its accelerator under a second
// id, taken each time it is shown and given back when it is hidden. A new
// key or shift flag replaces the item's accelerator and its shortcut text.
// An item that asks for the administrator's rights shows the system's
// shield instead of its image (none when the system has no shield).
// Main thread only.
class cNativeMenuItem : public cNativeMenuComponent {
public:
    static constexpr std::uint16_t kNoCommandId = 0xFFFF;

    explicit cNativeMenuItem(const std::shared_ptr<cMenuItem>& item);
    ~cNativeMenuItem() override;

    // The peer whose entry has this item data and command id (the window
    // finds an entry's peer so); null when that peer is gone.
    static cNativeMenuItem* fromEntry(std::uintptr_t itemData, host::UINT commandId);

    // The item's text with its accelerator text.
    cString labelText() const override;

    std::uint16_t getFirstCommandId() const { return mFirstCommandId; }
    std::uint16_t getSecondCommandId() const { return mSecondCommandId; }
    bool hasCommandId(host::UINT commandId) const {
        return commandId == mFirstCommandId || commandId == mSecondCommandId;
    }

    // Before its menu opens: shows the enabled state and label that the
    // update listeners leave, without storing them in the item. An item
    // with key Z or Y shows the text field's own undo state instead while
    // a text field is the focus owner (the window's, given here).
    void showUpdatedState(const std::shared_ptr<cComponent>& focusOwner);
    // The user chose the item (from a menu or by its accelerator): performs
    // it as the model says. The focus owner is the chosen window's. While
    // it is a text field, key Z undoes in the field's edit control (when
    // that can undo) and key Y does nothing; neither triggers the item.
    void perform(const std::shared_ptr<cComponent>& focusOwner);

protected:
    void onDisplayableChanging(bool displayable) override;

private:
    std::shared_ptr<cMenuItem> getItem() const;
    void insertEntry(host::HMENU parent);
    void applyState(bool enabled, const cString& label);
    // For key Z or Y with a text field as the focus owner: the field's
    // edit control (null while it has none) and the state the item shows.
    struct sTextFieldUndo {
        host::HWND control = nullptr;
        bool enabled = false;
        cString label;
    };
    std::optional<sTextFieldUndo> textFieldUndo(const std::shared_ptr<cComponent>& focusOwner) const;
    void applyImage();
    void updateShield(bool on);
    void setEntryBitmap(host::HBITMAP bitmap);
    void registerAccelerator();
    void removeAccelerators();
    void refreshMenuBarData();
    // Key or shift flag changed: the entry's text and accelerator follow.
    void onAcceleratorChanged();
    void onKeyChanged(KeyType);
    void onShiftChanged(bool);
    void onShieldChanged(bool on);

    // The enabled or checked flag changed: the entry shows the item's state.
    void onStateChanged(bool);
    void onImageSetChanged(std::shared_ptr<cMenuImageSet> imageSet);

    std::uint16_t mFirstCommandId;
    std::uint16_t mSecondCommandId = kNoCommandId;
    // The Windows bitmap made from the image set's state 0; the entry shows
    // its section while it lives.
    std::unique_ptr<zemImaging::cWIN32DIBImage> mBitmap;
    // The shield's bitmap, made when first shown, deleted when switched off.
    host::HBITMAP mShieldBitmap = nullptr;
};

}  // namespace zemUI
