#pragma once

#include "ui/widgets/cButton.h"

#include "core/EventBase.h"

#include <memory>

namespace zemUI {

// A button of the program's own task dialog: a push button that knows the
// id the dialog reports for it and whether it shows the shield of an
// answer that needs the administrator's rights. Its peer
// (cNativeTaskDialogButton) draws it. Held by a std::shared_ptr; main
// thread only.
class cTaskDialogButton : public cButton {
public:
    cTaskDialogButton(const cString& text, int buttonId, bool shield);
    ~cTaskDialogButton() override;

    // Fired with the button's id after each click.
    zemCore::EventBase<int> pressed;

    std::shared_ptr<cNativeComponent> createPeer() override;

    int getButtonId() const { return mButtonId; }
    bool hasShield() const { return mShield; }
    void setShield(bool shield);

private:
    void onActionPerformed();

    int mButtonId;
    bool mShield;
};

}  // namespace zemUI
