#pragma once

#include "app/classroom/cSharedStateDialogBase.h"

#include "ui/dialogs/cOKCancelModalFrame.h"

#include <memory>

namespace zemUI {
class cButton;
class cImageViewer;
class cLabel;
}  // namespace zemUI

namespace Lumivor {

// The share dialog's window: the share icon, a title and a message beside
// it, and the OK/Cancel row with an extra "Check for Updates..." button, all
// set by the modes of the base. Made once by the shared-state manager
// (create) and kept; its contents are built when its peer first comes up.
// Main thread only.
class cSharedStateDialog : public zemUI::cOKCancelModalFrame, public cSharedStateDialogBase {
public:
    // With an empty title and no owner; a mode other than None is set with an
    // empty message.
    [[nodiscard]] static std::shared_ptr<cSharedStateDialog> create(std::shared_ptr<cState> state, SharedStateDialogMode mode);

    cSharedStateDialog();
    ~cSharedStateDialog() override;

    // OK and Cancel go through the mode rules.
    void accept() override;
    void cancel() override;
    void addButtonPanel() override;

    bool isDisplayable() const override;
    void display() override;
    void endDialog(bool accepted) override;
    SharedStateDialogResult runModal() override;
    // Nothing while the contents are not built.
    void setItemText(SharedStateDialogItem item, const zemCore::cString& text) override;
    void setItemEnabled(SharedStateDialogItem item, bool enabled) override;
    void setItemShown(SharedStateDialogItem item, bool shown) override;

    const std::shared_ptr<zemUI::cLabel>& getTitleLabel() const { return mTitleLabel; }
    const std::shared_ptr<zemUI::cLabel>& getMessageLabel() const { return mMessageLabel; }
    const std::shared_ptr<zemUI::cImageViewer>& getIcon() const { return mIcon; }
    const std::shared_ptr<zemUI::cButton>& getExtraButton() const { return mExtraButton; }

private:
    std::shared_ptr<zemUI::cComponent> itemComponent(SharedStateDialogItem item) const;

    std::shared_ptr<zemUI::cLabel> mTitleLabel;
    std::shared_ptr<zemUI::cLabel> mMessageLabel;
    std::shared_ptr<zemUI::cImageViewer> mIcon;
    std::shared_ptr<zemUI::cButton> mExtraButton;
};

}  // namespace Lumivor
