#include "platform/win32/widgets/cNativeRadioButton.h"

#include "platform/win32/SystemTheme.h"
#include "platform/win32/widgets/detail/IndicatorLook.h"

#include "ui/input/AppsUseLightTheme.h"
#include "ui/overlay/cOverlayControlTheme.h"

#include "canvas/cGraphics2D.h"

#include <utility>

namespace zemUI {

cNativeRadioButton::cNativeRadioButton(std::shared_ptr<cRadioButton> button)
    : cNativeIndicatorButton(std::move(button)) {}

cNativeRadioButton::~cNativeRadioButton() = default;

void cNativeRadioButton::paintIndicator(zemGraphics::cGraphics2D& canvas, int middle, const sButtonState& state) {
    const float top = static_cast<float>(middle - detail::kIndicatorAbove);
    const float size = detail::kIndicatorSize;
    // The fill, and the dot's inset from the circle's edge: a pressed dot
    // shrinks, a hot one grows.
    Color4<float> fill = detail::indicatorGrey(detail::kIndicatorIdleGrey);
    float inset = 4.0f;
    if (state.selected) {
        fill = currentOverlayTheme()->getColor(detail::kIndicatorSelectedFill);
        if (state.pressed) {
            fill = detail::pressedFill(fill);
            inset = 4.5f;
        } else if (state.hot) {
            inset = 3.0f;
        }
    } else if (state.pressed) {
        inset = 4.5f;
    } else if (!state.enabled) {
        fill = detail::indicatorGrey(0.98f);
    }
    canvas.setColor(fill);
    // Pressed and unselected, the antialiased fill laid three times shows a
    // firmer circle.
    for (int layer = 0; layer < (!state.selected && state.pressed ? 3 : 1); ++layer)
        canvas.fillEllipse(0.0f, top, size, size);
    // appsUseLightTheme answers true in the dark app mode, which has no
    // outline.
    if (!state.selected && !appsUseLightTheme()) {
        canvas.setColor(detail::indicatorGrey(state.enabled ? detail::kIndicatorOutlineGrey : 0.78f));
        canvas.drawEllipse(0.3f, top + 0.3f, 12.4f, 12.4f, 1.0f);
    }
    if (state.selected || state.pressed) {
        canvas.setColor({1, 1, 1, 1});
        canvas.fillEllipse(inset, top + inset, size - 2 * inset, size - 2 * inset);
    }
}

}  // namespace zemUI
