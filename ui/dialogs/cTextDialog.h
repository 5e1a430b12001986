#pragma once

#include "ui/dialogs/cOKCancelModalFrame.h"

#include <functional>
#include <memory>

namespace zemUI {

class cLabel;
class cTextField;

// Asks the user for one line of text: a borderless OK/Cancel dialog with
// its title drawn inside, a hidden message label and a text field. The
// validator is asked with final false as the text changes (its answer
// enables OK) and with final true when OK is pressed (false keeps the
// dialog open). Enter presses the default button, Escape cancels, and any
// close other than OK reports 3.
//
// Lives in a std::shared_ptr (createTextDialog); main thread only.
class cTextDialog : public cOKCancelModalFrame {
public:
    using tValidator = std::function<bool(std::shared_ptr<cTextDialog> dialog, const cString& text, bool final)>;

    cTextDialog(const cString& title, std::shared_ptr<cWindow> owner);
    ~cTextDialog() override;

    // Only typed keys: Enter presses the default button, Escape cancels;
    // others go to the modal frame (Tab).
    void keyPressed(const cKeyEvent& event, KeyEventAction& action) override;
    // Asks the validator with final true first.
    void accept() override;
    // The OK/Cancel panel, then the dialog's own content and size.
    void addButtonPanel() override;
    // OK first, then the text field takes the focus.
    void focusDefaultButton() override;

    cString getText() const;
    void setText(const cString& text);
    const std::shared_ptr<cTextField>& getTextField() const { return mTextField; }
    void setValidator(tValidator validator) { mValidator = std::move(validator); }
    // With a validator, OK's enabled flag becomes its answer for the text
    // with final false.
    void validate(const cString& text);

private:
    void onTextChanged(const cString& text);
    std::shared_ptr<cTextDialog> self();

    std::shared_ptr<cLabel> mTitleLabel;
    std::shared_ptr<cLabel> mMessageLabel;
    std::shared_ptr<cTextField> mTextField;
    tValidator mValidator;
};

// A text dialog without a title bar (display option 1), its peer made.
[[nodiscard]] std::shared_ptr<cTextDialog> createTextDialog(const cString& title, std::shared_ptr<cWindow> owner);

}  // namespace zemUI
