#pragma once

#include "ui/input/cKeyType.h"
#include "ui/overlay/cOverlayControlContainer.h"

#include "core/text/cString.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace zemUI {

class cImageSet;
class cOverlayControlButton;
class cOverlayControlKeyboardTarget;

// One key that key layouts place: what pressing it does, the text it types
// or shows, and whether Shift makes it upper case.
struct sKeyboardKey {
    enum class Action { Character, Shift, Enter, Backspace, LayoutSwitch, Hide };

    Action action = Action::Character;
    zemCore::cString character;
    bool allowUpper = true;
};

// A named arrangement of keys in units of its own size. The keys pressed on
// selection are pressed once each time the layout is selected, then
// forgotten.
struct sKeyLayout {
    zemCore::cString id;
    int width = 0;
    int height = 0;
    std::vector<std::shared_ptr<sKeyboardKey>> keys;
    std::vector<std::shared_ptr<sKeyboardKey>> pressedOnSelection;
};

// What the overlay controller's on-screen keyboard hook requires of the
// keyboard it shows below a focused text input: a container of key buttons,
// one per placed key, that follows a target, selects key layouts by the
// target's id, labels its keys for the shift state and names the key type
// each key sends. How buttons are made from the layouts and what a press
// does belong to the concrete keyboard. Main thread only.
class cOverlayControlKeyboard : public cOverlayControlContainer {
public:
    cOverlayControlKeyboard();
    ~cOverlayControlKeyboard() override;

    // A new target: the old one gets the preview's text back unless the
    // keyboard edits live, the preview shows the new one's text and caret,
    // and the target's layout is selected; an id no layout has throws
    // cExceptionBase "Invalid KeyLayout id: " and the id, the target kept and
    // the previous layout still selected.
    void setTarget(std::shared_ptr<cOverlayControlKeyboardTarget> target);
    const std::shared_ptr<cOverlayControlKeyboardTarget>& getTarget() const { return target; }

    // Ids match when both are empty or have the same units; empty when none
    // does.
    std::shared_ptr<sKeyLayout> findLayout(const zemCore::cString& id) const;
    // Shows only the layout's buttons, labels them and presses its keys
    // pressed on selection.
    void selectLayout(const std::shared_ptr<sKeyLayout>& layout);
    const std::shared_ptr<sKeyLayout>& getCurrentLayout() const { return currentLayout; }
    // Letters in the shift state's case, the shift keys checked with it, the
    // enter key in the target's line mode.
    void refreshLabels();
    // Backspace 8, other actions 0; a character key its first character's,
    // upper case under Shift when the key allows it.
    KeyType keyTypeOfKey(const sKeyboardKey& key) const;
    // Preview mode 1 always, 0 never, else as the target asks.
    bool usesPreview() const;

    void addLayout(std::shared_ptr<sKeyLayout> layout);
    const std::vector<std::shared_ptr<sKeyLayout>>& getLayouts() const { return layouts; }
    // The key's button, a child of the keyboard.
    void setKeyButton(const std::shared_ptr<sKeyboardKey>& key, std::shared_ptr<cOverlayControlButton> button);
    const std::shared_ptr<cOverlayControlButton>& getKeyButton(const std::shared_ptr<sKeyboardKey>& key) const;
    // A text input control, a child of the keyboard, showing the target's
    // text while the keyboard uses a preview.
    void setPreviewControl(std::shared_ptr<cOverlayControl> preview);
    void setPreviewMode(int mode) { previewMode = mode; }
    void setShift(bool shifted);
    bool isShifted() const { return shift; }
    // Single-line and multi-line enter pictures.
    void setEnterImageSets(std::shared_ptr<cImageSet> singleLine, std::shared_ptr<cImageSet> multiLine);

protected:
    // What pressing the key does, for the concrete keyboard.
    virtual void performKeyAction(const std::shared_ptr<sKeyboardKey>& key) = 0;

private:
    cOverlayControlKeyboardTarget* previewTarget() const;
    bool isLiveEdit() const;

    std::vector<std::shared_ptr<sKeyLayout>> layouts;
    std::shared_ptr<sKeyLayout> currentLayout;
    std::shared_ptr<cOverlayControl> previewControl;
    std::map<std::shared_ptr<sKeyboardKey>, std::shared_ptr<cOverlayControlButton>> keyButtons;
    std::shared_ptr<cOverlayControlKeyboardTarget> target;
    int previewMode = 2;
    bool shift = false;
    std::array<std::shared_ptr<cImageSet>, 2> enterImageSets;
};

}  // namespace zemUI
