#pragma once

#include "ui/widgets/cPanel.h"

#include "core/EventBase.h"

#include <functional>
#include <memory>

namespace zemUI {

class cBorderLayoutManager;
class cButton;

// The content panel of a standard dialog: a border layout whose bottom
// strip holds a right-aligned row of OK and Cancel, its other regions the
// dialog's own content. The buttons are made when the panel first gets its
// peer; OK stands left of Cancel and a hidden one takes no room. A
// validator may refuse an OK press; a predicate may decide whether OK is
// enabled. Held by a std::shared_ptr; main thread only.
class cOKCancelPanel : public cPanel {
public:
    // Asked with the panel itself.
    using tOKRule = std::function<bool(std::shared_ptr<cOKCancelPanel>)>;

    cOKCancelPanel(bool showCancel, bool showOK);
    ~cOKCancelPanel() override;

    // OK was pressed and the validator allowed it.
    zemCore::EventBase<> okPressed;
    zemCore::EventBase<> cancelPressed;

    // The base's, then the buttons when they are not there yet.
    void ensurePeer() override;
    // The base's; shown, OK takes the focus.
    void onDisplayableChanged(bool displayable) override;
    virtual void buildButtons();
    // OK takes the keyboard focus while its own enabled flag is set.
    virtual void focusDefaultButton();

    // All null until the buttons are built.
    const std::shared_ptr<cButton>& getOKButton() const { return mOKButton; }
    const std::shared_ptr<cButton>& getCancelButton() const { return mCancelButton; }
    const std::shared_ptr<cPanel>& getButtonRow() const { return mButtonRow; }
    const std::shared_ptr<cBorderLayoutManager>& getButtonRowLayout() const { return mButtonRowLayout; }

    // Stores the predicate and applies it.
    void setOKEnabledPredicate(tOKRule predicate);
    // With a predicate and an OK button, OK's enabled flag becomes the
    // predicate's answer; nothing otherwise.
    void updateOKEnabled();
    // Asked on every OK press; empty allows every press.
    void setOKValidator(tOKRule validator);

private:
    void onOKAction();
    void onCancelAction();
    std::shared_ptr<cOKCancelPanel> self();

    std::shared_ptr<cButton> mOKButton;
    std::shared_ptr<cButton> mCancelButton;
    std::shared_ptr<cPanel> mButtonRow;
    std::shared_ptr<cBorderLayoutManager> mButtonRowLayout;
    bool mShowOK;
    bool mShowCancel;
    tOKRule mOKValidator;
    tOKRule mOKEnabledPredicate;
};

}  // namespace zemUI
