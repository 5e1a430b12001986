#pragma once

#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include <memory>

namespace zemUI {

class cTaskDialogButton;

// The window system's peer of a task dialog's button: the push button's
// face and label, and for a button that needs the administrator's rights a
// small shield near its left edge (the button keeps room for it on both
// sides of its centred label). Owned by its button; main thread only.
class cNativeTaskDialogButton : public cNativeOwnerDrawnButton {
public:
    explicit cNativeTaskDialogButton(std::shared_ptr<cTaskDialogButton> button);

    // Logical units a shield takes beside the label, its gap included.
    static constexpr int kShieldRoom = 18;

    // The task dialog places its buttons at its own measure of their
    // labels: the push button's label-based limits would widen them.
    void updatePreferredSize() override;

protected:
    // The push button's look, then the shield when the button has one.
    void drawThemed(host::HWND window, host::HTHEME theme, const host::DRAWITEMSTRUCT& item,
                    const sButtonDrawState& state) override;
    void drawClassic(host::HWND window, const host::DRAWITEMSTRUCT& item, const sButtonDrawState& state) override;

private:
    void drawShieldOver(const host::DRAWITEMSTRUCT& item);

    std::weak_ptr<cTaskDialogButton> mTaskDialogButton;
};

}  // namespace zemUI
