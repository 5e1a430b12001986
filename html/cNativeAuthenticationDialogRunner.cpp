/*
 * Asks one sign-in question with a modal dialog and turns the outcome into an answer. The labels
 * and the position are set before the dialog runs, and its fields are read only after it was
 * accepted.
 */
#include "html/cNativeAuthenticationDialogRunner.h"

#include "platform/win32/dialogs/cAuthenticationDialog.h"

#include "ui/widgets/cLabel.h"
#include "ui/widgets/cTextField.h"

namespace zemUI {

namespace {

// A label's change event fires only for a text that is new to it.
void setTextWhereDifferent(cLabel& label, const zemCore::cString& text) {
    if (label.getText() != text) label.setText(text);
}

}  // namespace

sAuthenticationAnswer cNativeAuthenticationDialogRunner::run(const sAuthenticationQuestion& question) {
    const auto dialog = cAuthenticationDialog::create(question.parent);
    setTextWhereDifferent(*dialog->getHeadingLabel(), question.title);
    setTextWhereDifferent(*dialog->getMessageLabel(), question.message);
    if (question.position) {
        const Rectangle<int> own = dialog->getBounds();
        // Only the corner moves: a dialog of 300 by 150 asked for at (40, 60) gets the bounds (40,
        // 60, 300, 150).
        dialog->setBounds(Rectangle<int>(question.position->x, question.position->y, own.width, own.height));
    }
    sAuthenticationAnswer answer;
    // Any result but 1 leaves the answer as constructed, so nothing typed is passed on.
    if (dialog->runModal() == 1) {
        answer.accepted = true;
        answer.username = dialog->getUserNameField()->getText();
        answer.password = dialog->getPasswordField()->getText();
    }
    return answer;
}

}  // namespace zemUI
