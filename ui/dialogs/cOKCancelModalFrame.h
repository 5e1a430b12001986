#pragma once

#include "ui/dialogs/cModalFrame.h"
#include "ui/dialogs/cOKCancelPanel.h"

#include "core/cConnectionSet.h"

#include <concepts>
#include <cstddef>
#include <memory>

namespace zemUI {

class cBorderLayoutManager;

// The modal frame of most dialogs: it owns an OK/Cancel panel, which it
// adds with its buttons when it is first shown, makes OK the default
// button, turns OK into accept and Cancel into cancel, lets Escape press
// Cancel and takes every other way of closing (close box, Alt+F4) for a
// cancel. Subclasses place their content in the panel's layout.
//
// Lives in a std::shared_ptr; main thread only (runModal and showModal as
// the modal frame's).
class cOKCancelModalFrame : public cModalFrame {
public:
    // With both buttons.
    cOKCancelModalFrame(const cString& title, std::shared_ptr<cWindow> owner);
    cOKCancelModalFrame(const cString& title, std::shared_ptr<cWindow> owner, bool showCancel, bool showOK);
    // Without an owner.
    cOKCancelModalFrame(const cString& title, bool showCancel, bool showOK);
    // With both buttons, hosted in the parent's native window.
    cOKCancelModalFrame(const cString& title, std::shared_ptr<cNativeHandleAccessor> parent);
    // A window of a derived class, or none, is an owner (as cModalFrame's).
    template <typename Window>
        requires std::derived_from<Window, cWindow>
    cOKCancelModalFrame(const cString& title, std::shared_ptr<Window> owner)
        : cOKCancelModalFrame(title, std::shared_ptr<cWindow>(std::move(owner))) {}
    cOKCancelModalFrame(const cString& title, std::nullptr_t) : cOKCancelModalFrame(title, std::shared_ptr<cWindow>()) {}
    ~cOKCancelModalFrame() override;

    // The modal frame's handling, then OK takes the focus when shown.
    void onDisplayableChanged(bool displayable) override;
    // Each marks the close as one a button started, then does the modal
    // frame's.
    void accept() override;
    void cancel() override;
    void decline() override;
    // Puts the panel into the frame (making its buttons when the frame has
    // a peer), Cancel and then OK into the tab order, OK as default button,
    // and joins the Escape handler.
    virtual void addButtonPanel();
    // OK takes the keyboard focus while its own enabled flag is set.
    virtual void focusDefaultButton();

    const std::shared_ptr<cOKCancelPanel>& getOKCancelPanel() const { return mPanel; }
    const std::shared_ptr<cButton>& getOKButton() const { return mPanel->getOKButton(); }
    const std::shared_ptr<cButton>& getCancelButton() const { return mPanel->getCancelButton(); }
    const std::shared_ptr<cPanel>& getButtonRow() const { return mPanel->getButtonRow(); }
    // The panel's own border layout, in which subclasses place their
    // content; empty until the buttons are built.
    std::shared_ptr<cBorderLayoutManager> getButtonPanelLayout() const;
    bool isButtonPanelAdded() const { return mPanelAdded; }

    void setOKEnabledPredicate(cOKCancelPanel::tOKRule predicate) { mPanel->setOKEnabledPredicate(std::move(predicate)); }
    void updateOKEnabled() { mPanel->updateOKEnabled(); }

protected:
    void setClosingByButton() { mClosingByButton = true; }

private:
    void connectPanel();
    void onOKPressed();
    void onCancelPressed();
    void onCloseRequestedChanged(bool closing);
    void onDisplayableWillChange(bool& displayable);
    void onEscapeKey(const cKeyEvent& event, KeyEventAction& action);

    std::shared_ptr<cOKCancelPanel> mPanel;
    bool mClosingByButton = false;
    bool mPanelAdded = false;
    bool mEscapeJoined = false;

    zemCore::cConnectionSet mOwnEvents;
};

}  // namespace zemUI
