/*
 * Paints a radio button from back to front: background, indicator circle, a dot when the state is
 * selected, and the label in the width that remains. It keeps no state of its own; what to draw
 * comes in with each call.
 */
#include "platform/win32/cNativeRadioButton.h"

#include "platform/win32/detail/IndicatorLook.h"

#include "canvas/cGraphics2D.h"

#include <cmath>
#include <utility>

namespace zemUI {

cNativeRadioButton::cNativeRadioButton(std::shared_ptr<cRadioButton> button)
    : cNativeOwnerDrawnButton(std::move(button), ClickResponse::PerformClick) {}

cNativeRadioButton::~cNativeRadioButton() = default;

void cNativeRadioButton::paintButton(zemGraphics::cGraphics2D& canvas, const Dimension2<float>& size,
                                     const sButtonState& state) {
    paintBackground(canvas, size);
    const auto colors = detail::indicatorColors(state.enabled, state.pressed);
    const float x = 1;
    // Rounded down so the circle starts on a whole unit: 7 units to spare give 3, not 3.5.
    const float y = std::floor((size.height - detail::kIndicatorSize) / 2);
    canvas.setColor(colors.fill);
    canvas.fillEllipse(x, y, detail::kIndicatorSize, detail::kIndicatorSize);
    canvas.setColor(colors.outline);
    canvas.drawEllipse(x, y, detail::kIndicatorSize, detail::kIndicatorSize, 1.0f);
    if (state.selected) {
        constexpr float dot = 6.0f;
        // Half of what the dot leaves free on each axis, so an indicator of 14 would give 4.
        const float inset = (detail::kIndicatorSize - dot) / 2;
        canvas.setColor(colors.mark);
        canvas.fillEllipse(x + inset, y + inset, dot, dot);
    }
    const float labelX = x + detail::kIndicatorSize + detail::kIndicatorGap;
    drawLabel(canvas, {labelX, 0, size.width - labelX, size.height},
              zemGraphics::Alignment(zemGraphics::Alignment::Left | zemGraphics::Alignment::VCenter), state.enabled);
}

}  // namespace zemUI
