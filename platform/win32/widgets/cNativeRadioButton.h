#pragma once

#include "platform/win32/widgets/cNativeIndicatorButton.h"

#include "ui/widgets/cRadioButton.h"

#include <memory>

namespace zemUI {

// The window system's peer of a radio button: a circle at the left, dotted
// while the button is selected, with the label beside it. A click goes to
// cToggleButton::performClick, which alone changes the selection (and, in a
// group, deselects the others). Owned by its button; main thread only.
class cNativeRadioButton : public cNativeIndicatorButton {
public:
    explicit cNativeRadioButton(std::shared_ptr<cRadioButton> button);
    ~cNativeRadioButton() override;

protected:
    void paintIndicator(zemGraphics::cGraphics2D& canvas, int middle, const sButtonState& state) override;
};

}  // namespace zemUI
