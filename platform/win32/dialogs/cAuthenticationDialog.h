#pragma once

#include "ui/dialogs/cOKCancelModalFrame.h"

#include <memory>

namespace zemUI {

class cLabel;
class cNativeHandleAccessor;
class cTextField;

// Asks for a user name and a password for a site that wants a sign-in: a
// borderless OK/Cancel dialog over a window that is no toolkit window (a
// page's pane), with two message lines the requester fills (a heading in
// the system message font and a message), a user-name field and a masked
// password field. OK is enabled only while both fields hold text; Enter
// presses the default button, Escape cancels, and any close other than OK
// answers 3. The requester reads the two texts when the answer is 1.
//
// Lives in a std::shared_ptr (create); main thread only.
class cAuthenticationDialog : public cOKCancelModalFrame {
public:
    // The dialog hosted in the owner's window, its peers made. The dialog
    // holds the owner weakly: the caller keeps it while the dialog is up.
    [[nodiscard]] static std::shared_ptr<cAuthenticationDialog> create(std::shared_ptr<cNativeHandleAccessor> owner);

    explicit cAuthenticationDialog(std::shared_ptr<cNativeHandleAccessor> owner);
    ~cAuthenticationDialog() override;

    // Only typed keys, the fields' too (they reach the dialog on their way
    // up): Enter presses the default button, Escape cancels; others go to
    // the modal frame (Tab).
    void keyPressed(const cKeyEvent& event, KeyEventAction& action) override;
    // The OK/Cancel panel, then the messages and the two fields.
    void addButtonPanel() override;
    // OK first, then the user-name field takes the focus.
    void focusDefaultButton() override;

    const std::shared_ptr<cLabel>& getHeadingLabel() const { return mHeadingLabel; }
    const std::shared_ptr<cLabel>& getMessageLabel() const { return mMessageLabel; }
    const std::shared_ptr<cTextField>& getUserNameField() const { return mUserNameField; }
    const std::shared_ptr<cTextField>& getPasswordField() const { return mPasswordField; }

private:
    void onFieldTextChanged(const cString& text);

    std::shared_ptr<cLabel> mHeadingLabel;
    std::shared_ptr<cLabel> mMessageLabel;
    std::shared_ptr<cTextField> mUserNameField;
    std::shared_ptr<cTextField> mPasswordField;
};

}  // namespace zemUI
