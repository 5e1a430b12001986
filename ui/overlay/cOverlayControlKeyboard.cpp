#include "ui/overlay/cOverlayControlKeyboard.h"

#include "ui/input/VirtualKeyCode.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"

#include "canvas/imageset/cImageSet.h"
#include "core/cExceptionBase.h"

namespace zemUI {

cOverlayControlKeyboard::cOverlayControlKeyboard() : cOverlayControlContainer({0, 0, 10, 10}) {}

cOverlayControlKeyboard::~cOverlayControlKeyboard() = default;

cOverlayControlKeyboardTarget* cOverlayControlKeyboard::previewTarget() const {
    return dynamic_cast<cOverlayControlKeyboardTarget*>(previewControl.get());
}

bool cOverlayControlKeyboard::usesPreview() const {
    if (previewMode == 0) return false;
    if (previewMode == 1) return true;
    return target && target->wantsPreview();
}

bool cOverlayControlKeyboard::isLiveEdit() const {
    if (usesPreview()) return target && target->isLiveEdit();
    return target != nullptr;
}

void cOverlayControlKeyboard::setTarget(std::shared_ptr<cOverlayControlKeyboardTarget> newTarget) {
    cOverlayControlKeyboardTarget* preview = previewTarget();
    if (newTarget == target) {
        if (target && usesPreview() && target->wantsPreview() && preview) {
            preview->focus();
            preview->setCaretPosition(target->getCaretPosition());
        }
        return;
    }
    if (target && !isLiveEdit() && preview) target->setText(preview->getText());
    target = std::move(newTarget);
    if (target) {
        if (preview) preview->setText(target->getText());
        if (previewControl) {
            const bool shown = usesPreview();
            previewControl->setVisible(shown);
            if (shown) {
                preview->focus();
                preview->setCaretPosition(target->getCaretPosition());
            }
        }
        const zemCore::cString id = target->getKeyLayoutId();
        const std::shared_ptr<sKeyLayout> layout =
            id.isEmpty() ? (layouts.empty() ? nullptr : layouts.front()) : findLayout(id);
        if (!layout && !id.isEmpty()) throw zemCore::cExceptionBase(zemCore::cString("Invalid KeyLayout id: ") + id);
        if (layout) selectLayout(layout);
        setNeedsLayout();
    } else if (preview) {
        preview->setText(zemCore::cString());
    }
    invalidate();
}

std::shared_ptr<sKeyLayout> cOverlayControlKeyboard::findLayout(const zemCore::cString& id) const {
    for (const auto& layout : layouts)
        if (layout->id == id) return layout;
    return nullptr;
}

void cOverlayControlKeyboard::selectLayout(const std::shared_ptr<sKeyLayout>& layout) {
    for (const auto& [key, button] : keyButtons) button->setVisible(false);
    currentLayout = layout;
    for (const auto& key : layout->keys)
        if (const auto found = keyButtons.find(key); found != keyButtons.end()) found->second->setVisible(true);
    refreshLabels();
    // Taken first: an action may select a layout again.
    const std::vector<std::shared_ptr<sKeyboardKey>> pressed = std::move(layout->pressedOnSelection);
    layout->pressedOnSelection.clear();
    for (const auto& key : pressed) {
        if (const auto found = keyButtons.find(key); found != keyButtons.end()) found->second->setFocused(true);
        performKeyAction(key);
    }
}

void cOverlayControlKeyboard::refreshLabels() {
    if (!currentLayout) return;
    for (const auto& key : currentLayout->keys) {
        const auto found = keyButtons.find(key);
        if (found == keyButtons.end()) continue;
        cOverlayControlButton& button = *found->second;
        switch (key->action) {
            case sKeyboardKey::Action::Character:
                if (key->allowUpper) {
                    const auto character = static_cast<char16_t>(getVirtualKeyCode(keyTypeOfKey(*key)));
                    button.setTitle(zemCore::cString(&character, 0, 1));
                }
                break;
            case sKeyboardKey::Action::Shift: button.setChecked(shift); break;
            case sKeyboardKey::Action::Enter:
                button.setImageSet(enterImageSets[target && target->getLineMode() != 0 ? 1 : 0]);
                break;
            default: break;
        }
    }
}

KeyType cOverlayControlKeyboard::keyTypeOfKey(const sKeyboardKey& key) const {
    if (key.action == sKeyboardKey::Action::Backspace) return 8;
    if (key.action != sKeyboardKey::Action::Character || key.character.isEmpty()) return 0;
    const zemCore::cString first(key.character.wideChars(), 0, 1);
    const zemCore::cString typed = shift && key.allowUpper ? first.toUpper() : first;
    return virtualKeyToKeyType(typed.wideChars()[0]);
}

void cOverlayControlKeyboard::addLayout(std::shared_ptr<sKeyLayout> layout) { layouts.push_back(std::move(layout)); }

void cOverlayControlKeyboard::setKeyButton(const std::shared_ptr<sKeyboardKey>& key,
                                           std::shared_ptr<cOverlayControlButton> button) {
    auto& held = keyButtons[key];
    if (held == button) return;
    if (held) removeControl(held);
    held = std::move(button);
    if (held) insertControl(held, kAppend);
}

const std::shared_ptr<cOverlayControlButton>& cOverlayControlKeyboard::getKeyButton(
    const std::shared_ptr<sKeyboardKey>& key) const {
    static const std::shared_ptr<cOverlayControlButton> none;
    const auto found = keyButtons.find(key);
    return found == keyButtons.end() ? none : found->second;
}

void cOverlayControlKeyboard::setPreviewControl(std::shared_ptr<cOverlayControl> preview) {
    if (previewControl) removeControl(previewControl);
    previewControl = std::move(preview);
    if (previewControl) insertControl(previewControl, kAppend);
}

void cOverlayControlKeyboard::setShift(bool shifted) {
    if (shift == shifted) return;
    shift = shifted;
    refreshLabels();
}

void cOverlayControlKeyboard::setEnterImageSets(std::shared_ptr<cImageSet> singleLine,
                                                std::shared_ptr<cImageSet> multiLine) {
    enterImageSets = {std::move(singleLine), std::move(multiLine)};
}

}  // namespace zemUI
