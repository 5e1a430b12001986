#include "ui/widgets/cTextField.h"

#include "ui/cNativePeerFactory.h"

#include <utility>

namespace zemUI {

cTextField::cTextField() : cComponent(false) {}

cTextField::~cTextField() = default;

std::shared_ptr<cNativeComponent> cTextField::createPeer() {
    return getNativePeerFactory().createTextFieldPeer(std::dynamic_pointer_cast<cTextField>(shared_from_this()));
}

bool cTextField::setText(cString text) {
    if (text == mText) return false;
    textWillChange.fire(text, mText);
    if (text == mText) return false;
    mText = std::move(text);
    textChanged.fire(mText);
    return true;
}

void cTextField::setPlaceholder(const cString& placeholder) {
    if (placeholder == mPlaceholder) return;
    mPlaceholder = placeholder;
    placeholderChanged.fire(mPlaceholder);
}

void cTextField::setCaretPosition(int position) {
    if (position == mCaretPosition) return;
    caretPositionWillChange.fire(position, mCaretPosition);
    if (position == mCaretPosition) return;
    mCaretPosition = position;
    caretPositionChanged.fire(mCaretPosition);
}

void cTextField::setSelection(int start, int end) {
    if (start != mSelectionStart) {
        mSelectionStart = start;
        selectionStartChanged.fire(start);
    }
    if (end != mSelectionEnd) {
        mSelectionEnd = end;
        selectionEndChanged.fire(end);
    }
}

void cTextField::setEditing(bool editing) {
    if (editing == mEditing) return;
    mEditing = editing;
    if (editing)
        editingStarted.fire();
    else
        editingEnded.fire();
}

void cTextField::setSelectAllOnFocus(bool selectAll) { mSelectAllOnFocus = selectAll; }

void cTextField::setAlignment(int alignment) {
    if (alignment == mAlignment) return;
    mAlignment = alignment;
    alignmentChanged.fire(alignment);
}

void cTextField::setPassword(bool password) {
    if (password == mPassword) return;
    mPassword = password;
    passwordChanged.fire(password);
}

void cTextField::setCompletionProvider(tCompletionProvider provider) { mCompletionProvider = std::move(provider); }

void cTextField::setCompletionEnabled(bool enabled) { mCompletionEnabled = enabled; }

void cTextField::setCompletionAcceptMode(int mode) { mCompletionAcceptMode = mode; }

void cTextField::setCompletionOption(int key, std::any value) { mCompletionOptions[key] = std::move(value); }

void cTextField::refreshCompletions() {
    if (auto peer = std::dynamic_pointer_cast<cTextFieldPeer>(getPeer())) peer->refreshCompletions();
}

}  // namespace zemUI
