#pragma once

#include "ui/input/cKeyType.h"
#include "ui/menus/cMenuComponent.h"

#include <memory>

namespace zemUI {

class cMenuImageSet;
class cMenuItemGroup;

enum class MenuItemKind { Plain = 0, Check = 1, Radio = 2, TextToggle = 3 };

// One entry of a menu: a command, a check or radio item, or a separator
// line. Its accelerator is a key and a shift flag, always with Control;
// key, shift flag and the administrator shield may change later. The application listens to `triggered` and keeps the
// state up to date, also through `updateRequested` while a menu opens.
// Main thread only; always held by shared_ptr.
class cMenuItem : public cMenuComponent {
public:
    // A separator: no text.
    explicit cMenuItem(MenuItemKind kind);
    cMenuItem(const cString& text, MenuItemKind kind);
    // With a Control accelerator (key 0: none).
    cMenuItem(const cString& text, KeyType key, MenuItemKind kind);
    // With a Control or, when shift is set, Control+Shift accelerator.
    cMenuItem(const cString& text, KeyType key, bool shift, MenuItemKind kind);
    ~cMenuItem() override;

    EventBase<bool> enabledChanged;
    EventBase<bool&> enabledChanging;
    EventBase<bool> checkedChanged;
    EventBase<bool&> checkedChanging;
    // Each fires only when the value changes.
    EventBase<KeyType> keyChanged;
    EventBase<bool> shiftChanged;
    EventBase<bool> shieldChanged;
    EventBase<std::shared_ptr<cMenuImageSet>> imageSetChanged;
    // The user chose the item (perform).
    EventBase<const cMenuItem&> triggered;
    // (enabled, label): asked by the peer whenever the menu holding the item
    // opens and before the item is performed; listeners may overwrite both.
    EventBase<bool&, cString&> updateRequested;

    std::shared_ptr<cMenuPeer> createPeer() override;

    MenuItemKind getKind() const { return mKind; }
    KeyType getKey() const { return mKey; }
    bool isShift() const { return mShift; }
    bool isShield() const { return mShield; }
    bool isSeparator() const { return mSeparator; }
    void setKey(KeyType key);
    void setShift(bool shift);
    // The item asks for the administrator's rights; its entry shows a shield.
    void setShield(bool shield);

    bool isEnabled() const { return mEnabled; }
    // As setDisplayable: the veto event, then the changed one.
    void setEnabled(bool enabled);
    bool isChecked() const { return mChecked; }
    void setChecked(bool checked);

    void setImageSet(std::shared_ptr<cMenuImageSet> imageSet);
    const std::shared_ptr<cMenuImageSet>& getImageSet() const { return mImageSet; }

    // Joins the radio group (null: none), leaving the previous one.
    void setGroup(std::shared_ptr<cMenuItemGroup> group);
    const std::shared_ptr<cMenuItemGroup>& getGroup() const { return mGroup; }

    // What choosing the item does, for its peer once the platform's own
    // handling of the item (if any) has passed: asks `updateRequested` with
    // the enabled flag and the label, listener by listener while the
    // enabled value stays true; when it is left false nothing happens and
    // the answer is false. A changed label becomes the text. Then a check or
    // text toggle item flips, an unchecked radio item is checked, and
    // `triggered` fires; the answer is true.
    bool perform();

private:
    MenuItemKind mKind;
    bool mEnabled = true;
    bool mChecked = false;
    KeyType mKey = 0;
    bool mShift = false;
    bool mShield = false;
    std::shared_ptr<cMenuImageSet> mImageSet;
    bool mSeparator = false;
    std::shared_ptr<cMenuItemGroup> mGroup;
};

}  // namespace zemUI
