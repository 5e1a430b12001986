#include "platform/win32/widgets/cNativeIndicatorButton.h"

#include "platform/win32/widgets/detail/IndicatorLook.h"

#include "canvas/cGraphics2D.h"

#include <cmath>
#include <utility>

namespace zemUI {

cNativeIndicatorButton::cNativeIndicatorButton(std::shared_ptr<cButton> button)
    : cNativeOwnerDrawnButton(std::move(button), ClickResponse::PerformClick) {
    setUseThemedDrawing(false);
}

cNativeIndicatorButton::~cNativeIndicatorButton() = default;

void cNativeIndicatorButton::updatePreferredSize() {}

void cNativeIndicatorButton::drawClassic(host::HWND, const host::DRAWITEMSTRUCT& item,
                                         const sButtonDrawState& drawState) {
    zemGraphics::cGraphics2D& canvas = this->canvas();
    const Dimension2<float> size = logicalSize(item);
    const sButtonState state = paintState(drawState);
    paintBackground(canvas, size);
    const float x = 1;
    const float y = std::floor((size.height - detail::kIndicatorSize) / 2);
    paintIndicator(canvas, x, y, state);
    const float labelX = x + detail::kIndicatorSize + detail::kIndicatorGap;
    drawLabel(canvas, {labelX, 0, size.width - labelX, size.height},
              zemGraphics::Alignment(zemGraphics::Alignment::Left | zemGraphics::Alignment::VCenter), state.enabled);
}

}  // namespace zemUI
