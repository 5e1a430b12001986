#pragma once

#include "platform/win32/widgets/cNativeIndicatorButton.h"

#include "ui/widgets/cCheckBox.h"

#include <memory>

namespace zemUI {

// The window system's peer of a check box: a box at the left, ticked while
// the check box is selected, with the label beside it. A click goes to
// cToggleButton::performClick, which alone changes the selection. Owned by
// its check box; main thread only.
class cNativeCheckBox : public cNativeIndicatorButton {
public:
    explicit cNativeCheckBox(std::shared_ptr<cCheckBox> box);
    ~cNativeCheckBox() override;

protected:
    void paintIndicator(zemGraphics::cGraphics2D& canvas, int middle, const sButtonState& state) override;
};

}  // namespace zemUI
