#include "platform/win32/widgets/cNativeCheckBox.h"

#include "platform/win32/SystemTheme.h"
#include "platform/win32/widgets/detail/IndicatorLook.h"

#include "ui/input/AppsUseLightTheme.h"
#include "ui/overlay/cOverlayControlTheme.h"

#include "canvas/cGraphics2D.h"

#include <utility>

namespace zemUI {

namespace {

constexpr float kCornerRadius = 3.0f;

}  // namespace

cNativeCheckBox::cNativeCheckBox(std::shared_ptr<cCheckBox> box) : cNativeIndicatorButton(std::move(box)) {}

cNativeCheckBox::~cNativeCheckBox() = default;

void cNativeCheckBox::paintIndicator(zemGraphics::cGraphics2D& canvas, int middle, const sButtonState& state) {
    const float top = static_cast<float>(middle - detail::kIndicatorAbove);
    const float size = detail::kIndicatorSize;
    if (state.selected) {
        const Color4<float> fill = currentOverlayTheme()->getColor(detail::kIndicatorSelectedFill);
        canvas.setColor(state.pressed ? detail::pressedFill(fill) : fill);
        canvas.fillRoundedRectangle(0.0f, top, size, size, kCornerRadius);
        // The tick: down from the left of the middle row, then up to the
        // right.
        canvas.setColor({0.87f, 0.92f, 0.96f, 1});
        canvas.drawLine(1, 3, middle, 5, middle + 3);
        canvas.drawLine(1, 5, middle + 3, 10, middle - 2);
        return;
    }
    canvas.setColor(detail::indicatorGrey(detail::kIndicatorIdleGrey));
    // Pressed, the antialiased fill laid three times shows a firmer box.
    for (int layer = 0; layer < (state.pressed ? 3 : 1); ++layer)
        canvas.fillRoundedRectangle(0.0f, top, size, size, kCornerRadius);
    // appsUseLightTheme answers true in the dark app mode, which has no
    // outline.
    if (!appsUseLightTheme()) {
        canvas.setColor(detail::indicatorGrey(detail::kIndicatorOutlineGrey));
        canvas.drawRoundedRectangle(0.0f, top, size, size, 1.0f, kCornerRadius);
    }
}

}  // namespace zemUI
