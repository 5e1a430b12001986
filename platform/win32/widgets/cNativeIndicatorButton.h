#pragma once

#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include <memory>

namespace zemUI {

// The drawn look of check boxes and radio buttons: the indicator at the
// left, vertically centred, with the label beside it. A click goes to
// cToggleButton::performClick, which alone changes the selection. Owned by
// its button; main thread only.
class cNativeIndicatorButton : public cNativeOwnerDrawnButton {
public:
    explicit cNativeIndicatorButton(std::shared_ptr<cButton> button);
    ~cNativeIndicatorButton() override;

protected:
    // Sized by their own measure, never the push button's label extent.
    void updatePreferredSize() override;
    void drawClassic(host::HWND window, const host::DRAWITEMSTRUCT& item, const sButtonDrawState& state) final;
    // Draws the indicator (a square of the indicator size) with its top-left
    // corner at x, y, in logical units.
    virtual void paintIndicator(zemGraphics::cGraphics2D& canvas, float x, float y, const sButtonState& state) = 0;
};

}  // namespace zemUI
