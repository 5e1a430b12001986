#pragma once

#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "canvas/cTextRegion.h"

#include <memory>

namespace zemUI {

// The drawn look of check boxes and radio buttons, never the system's:
// the indicator at the left, centred on the item's middle row, with the
// label beside it, over the background the paint laid down. A click goes to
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
    // Draws the indicator, the 13-unit square at (0, middle - 6), in 96-DPI
    // units; middle is the item's middle row.
    virtual void paintIndicator(zemGraphics::cGraphics2D& canvas, int middle, const sButtonState& state) = 0;

private:
    zemGraphics::cTextRegion mLabelRegion;
};

}  // namespace zemUI
