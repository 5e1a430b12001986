#pragma once

#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "canvas/cTextRegion.h"

#include <memory>

namespace zemUI {

// The drawn look of check boxes and radio buttons, never the system's:
// the indicator at the left, centred on the item's middle row, with the
// label beside it, over the background the paint laid down. The selection
// shown is the one last applied while the window existed, read again each
// time the button becomes displayable. A click, while the button's events
// are on, goes to cToggleButton::performClick, which alone changes the
// selection. A drag never captures the mouse: the control holds it from
// the press to its click. Owned by its button; main thread only.
class cNativeIndicatorButton : public cNativeOwnerDrawnButton {
public:
    explicit cNativeIndicatorButton(std::shared_ptr<cButton> button);
    ~cNativeIndicatorButton() override;

    // The selection as last applied to the window.
    bool isChecked() const { return mChecked; }
    // Shows the selection; nothing without a window.
    void applyChecked(bool checked);
    // The native minimum from the escaped label in the window's font: its
    // extent + (18, 10), scaled. Nothing else changes; nothing without a
    // window or for a label that measures 0 wide.
    void updatePreferredSize() override;

protected:
    void drawClassic(host::HWND window, const host::DRAWITEMSTRUCT& item, const sButtonDrawState& state) final;
    // Draws the indicator, the 13-unit square at (0, middle - 6), in 96-DPI
    // units; middle is the item's middle row.
    virtual void paintIndicator(zemGraphics::cGraphics2D& canvas, int middle, const sButtonState& state) = 0;
    // The parent hears of the window's creation and destruction.
    unsigned getExtendedWindowStyle() const override;

private:
    void displayableChanged(bool displayable);
    void paintItem(zemGraphics::cGraphics2D& canvas, const host::DRAWITEMSTRUCT& item,
                   const sButtonDrawState& state);

    bool mChecked = false;
    zemGraphics::cTextRegion mLabelRegion;
    zemCore::cConnectionSet mIndicatorEvents;
};

}  // namespace zemUI
