#include "platform/win32/widgets/cNativeRadioButton.h"

#include "platform/win32/widgets/detail/IndicatorLook.h"

#include "canvas/cGraphics2D.h"

#include <utility>

namespace zemUI {

cNativeRadioButton::cNativeRadioButton(std::shared_ptr<cRadioButton> button)
    : cNativeIndicatorButton(std::move(button)) {}

cNativeRadioButton::~cNativeRadioButton() = default;

void cNativeRadioButton::paintIndicator(zemGraphics::cGraphics2D& canvas, float x, float y, const sButtonState& state) {
    const auto colors = detail::indicatorColors(state.enabled, state.pressed);
    canvas.setColor(colors.fill);
    canvas.fillEllipse(x, y, detail::kIndicatorSize, detail::kIndicatorSize);
    canvas.setColor(colors.outline);
    canvas.drawEllipse(x, y, detail::kIndicatorSize, detail::kIndicatorSize, 1.0f);
    if (state.selected) {
        constexpr float dot = 6.0f;
        const float inset = (detail::kIndicatorSize - dot) / 2;
        canvas.setColor(colors.mark);
        canvas.fillEllipse(x + inset, y + inset, dot, dot);
    }
}

}  // namespace zemUI
