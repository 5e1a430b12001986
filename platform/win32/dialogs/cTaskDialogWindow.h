#pragma once

#include "ui/dialogs/cModalFrame.h"

#include "host/window/subclass.h"
#include "host/window/taskDialogs.h"

#include "core/cConnectionSet.h"

#include <memory>
#include <vector>

namespace zemUI {

class cCheckBox;
class cCustomLayoutManager;
class cLabel;
class cPanel;
class cTaskDialogButton;
class cTaskDialogIcon;

// The program's own task dialog, for displays that show none: the main
// icon and the message (wrapped) side by side, the check box under them
// and a row of buttons at the bottom right: the configuration's custom
// buttons in their order, then its common ones (Yes, No, OK, Retry,
// Cancel) with the program's texts, a shield on the one the callback data
// names. A configuration without buttons gets OK, so that the dialog can
// always be closed. Sized to its content, centred over its owner window
// (on its monitor without one).
//
// The default button (the configured one, else the first) has the default
// look, takes the focus and answers Enter; while another button has the
// focus, that one is the default. Activated again, the dialog gives the
// focus back to the part that had it. Escape and the close box answer
// Cancel when the dialog has a Cancel button and do nothing otherwise. The
// button that closed the dialog and the check box's state are kept for the
// caller to read.
//
// Towards the configuration's callback it is a task dialog: it hears
// TDN_DIALOG_CONSTRUCTED once the dialog's windows exist (its buttons and
// check box are "Button" windows), TDN_CREATED as the dialog shows and
// TDN_DESTROYED before its windows go; the dialog's window takes
// TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE (the shield on or off, the
// buttons placed again) and TDM_NAVIGATE_PAGE (the new page's title,
// message, icon, check box and buttons in place of the old ones, the
// window sized again; then TDN_DIALOG_CONSTRUCTED and TDN_NAVIGATED to the
// new page's callback). Its message is a "SysLink" window.
//
// Lives in a std::shared_ptr; main thread only.
class cTaskDialogWindow : public cModalFrame {
public:
    cTaskDialogWindow(const host::TASKDIALOGCONFIG& config, std::shared_ptr<cWindow> owner);
    ~cTaskDialogWindow() override;

    // The program's task dialog for the host's task-dialog entry (installed
    // by installNativePeers): runs the dialog modally over the top-level
    // window of the configuration's owner window and writes the button that
    // closed it and the check box's state where given; no radio buttons.
    static host::HRESULT showIndirect(const host::TASKDIALOGCONFIG& config, int* button, int* radioButton,
                                      host::BOOL* verificationChecked);

    // Shown: sized and placed; the default button takes the focus when the
    // window is first active.
    void onDisplayableChanged(bool displayable) override;
    void keyPressed(const cKeyEvent& event, KeyEventAction& action) override;

    // Closes the dialog with the button's id; only the first press of a
    // shown dialog counts.
    void pressButton(int buttonId);

    // 0 until a button (or Escape, or the close box) closed the dialog.
    int getPressedButton() const { return mPressedButton; }
    // The check box's state; without one, the state the configuration gave.
    bool isVerificationChecked() const;

    const std::vector<std::shared_ptr<cTaskDialogButton>>& getButtons() const { return mButtons; }
    // Null when the dialog has no button of that id.
    std::shared_ptr<cTaskDialogButton> findButton(int buttonId) const;
    // Empty without a verification text.
    const std::shared_ptr<cCheckBox>& getVerificationBox() const { return mVerificationBox; }
    const std::shared_ptr<cLabel>& getMessageLabel() const { return mMessage; }
    // Empty without a main icon.
    const std::shared_ptr<cTaskDialogIcon>& getIcon() const { return mIcon; }

private:
    void onDisplayableWillChange(bool& displayable);
    void onCloseRequestedWillChange(bool& closing);
    void onCloseRequestedChanged(bool closing);
    // The page's parts, made from its configuration.
    void loadPage(const host::TASKDIALOGCONFIG& config);
    void addContent();
    void addPageContent();
    // TDM_NAVIGATE_PAGE: the new page's parts in place of the old ones.
    void navigate(const host::TASKDIALOGCONFIG& page);
    // Places the content and sizes the window around it.
    void layoutContent();
    void fitToContent();
    void placeOverOwner();
    void onContentBoundsChanged(const Rectangle<int>& content, const Rectangle<int>& old);
    void onActiveChanged(bool active);
    void onFocusOwnerChanged(std::shared_ptr<cComponent> part);
    void notify(host::UINT notification);
    static host::LRESULT dialogMessages(host::HWND window, host::UINT message, host::WPARAM wParam,
                                        host::LPARAM lParam, host::UINT_PTR id, host::DWORD_PTR data);

    std::u16string mMessageText;
    std::u16string mVerificationText;
    bool mInitiallyChecked = false;
    int mDefaultButtonId = 0;
    host::PFTASKDIALOGCALLBACK mCallback = nullptr;
    host::LONG_PTR mCallbackData = 0;
    // The window the callback was told of, until TDN_DESTROYED.
    host::HWND mNotifiedWindow = nullptr;
    std::shared_ptr<cPanel> mContent;
    std::shared_ptr<cCustomLayoutManager> mContentLayout;
    std::shared_ptr<cTaskDialogIcon> mIcon;
    std::shared_ptr<cLabel> mMessage;
    std::shared_ptr<cCheckBox> mVerificationBox;
    std::vector<std::shared_ptr<cTaskDialogButton>> mButtons;
    std::vector<std::shared_ptr<cComponent>> mRetiredPage;
    Dimension2<int> mContentSize{0, 0};
    bool mContentAdded = false;
    bool mFocusPending = false;
    bool mClosingByButton = false;
    int mPressedButton = 0;

    zemCore::cConnectionSet mOwnEvents;
    // The current page's buttons.
    zemCore::cConnectionSet mPageEvents;
};

}  // namespace zemUI
