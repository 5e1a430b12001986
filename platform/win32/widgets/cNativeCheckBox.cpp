#include "platform/win32/widgets/cNativeCheckBox.h"

#include "platform/win32/widgets/detail/IndicatorLook.h"

#include "canvas/cGraphics2D.h"

#include <utility>

namespace zemUI {

cNativeCheckBox::cNativeCheckBox(std::shared_ptr<cCheckBox> box) : cNativeIndicatorButton(std::move(box)) {}

cNativeCheckBox::~cNativeCheckBox() = default;

void cNativeCheckBox::paintIndicator(zemGraphics::cGraphics2D& canvas, float x, float y, const sButtonState& state) {
    const auto colors = detail::indicatorColors(state.enabled, state.pressed);
    canvas.setColor(colors.fill);
    canvas.fillRoundedRectangle(x, y, detail::kIndicatorSize, detail::kIndicatorSize, 2.0f);
    canvas.setColor(colors.outline);
    canvas.drawRoundedRectangle(x, y, detail::kIndicatorSize, detail::kIndicatorSize, 1.0f, 2.0f);
    if (state.selected) {
        // A tick from the left middle down to the bottom third and up to
        // the top right.
        const int left = static_cast<int>(x);
        const int top = static_cast<int>(y);
        canvas.setColor(colors.mark);
        canvas.drawLine(2, left + 3, top + 7, left + 5, top + 10);
        canvas.drawLine(2, left + 5, top + 10, left + 10, top + 3);
    }
}

}  // namespace zemUI
