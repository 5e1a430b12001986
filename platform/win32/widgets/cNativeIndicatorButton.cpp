#include "platform/win32/widgets/cNativeIndicatorButton.h"

#include "platform/win32/widgets/detail/IndicatorLook.h"

#include "canvas/cGraphics2D.h"

#include <cmath>
#include <utility>

namespace zemUI {

cNativeIndicatorButton::cNativeIndicatorButton(std::shared_ptr<cButton> button)
    : cNativeOwnerDrawnButton(std::move(button), ClickResponse::PerformClick) {}

cNativeIndicatorButton::~cNativeIndicatorButton() = default;

void cNativeIndicatorButton::paintButton(zemGraphics::cGraphics2D& canvas, const Dimension2<float>& size,
                                         const sButtonState& state) {
    paintBackground(canvas, size);
    const float x = 1;
    const float y = std::floor((size.height - detail::kIndicatorSize) / 2);
    paintIndicator(canvas, x, y, state);
    const float labelX = x + detail::kIndicatorSize + detail::kIndicatorGap;
    drawLabel(canvas, {labelX, 0, size.width - labelX, size.height},
              zemGraphics::Alignment(zemGraphics::Alignment::Left | zemGraphics::Alignment::VCenter), state.enabled);
}

}  // namespace zemUI
