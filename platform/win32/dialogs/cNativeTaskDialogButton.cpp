#include "platform/win32/dialogs/cNativeTaskDialogButton.h"

#include "platform/win32/dialogs/cTaskDialogButton.h"

#include "canvas/cGraphics2D.h"

#include <cmath>

namespace zemUI {

namespace {

// The shield's quarters, blue and yellow crosswise.
constexpr Color4<float> kShieldBlue{0.12f, 0.36f, 0.80f, 1};
constexpr Color4<float> kShieldYellow{0.98f, 0.78f, 0.12f, 1};
// Its size and distance from the button's left edge, in logical units.
constexpr float kShieldWidth = 12.0f;
constexpr float kShieldHeight = 14.0f;
constexpr float kShieldLeft = 5.0f;

// A shield in whole pixels: straight sides for its upper half, then narrowing
// to a point; rows of whole pixels keep its edges sharp.
void drawShield(zemGraphics::cGraphics2D& canvas, int left, int top, int width, int height) {
    const int half = width / 2;
    const int middleX = left + half;
    const int straightRows = height / 2;
    const int split = top + height * 9 / 20;
    for (int row = 0; row < height; ++row) {
        const int reach = row < straightRows ? half : half * (height - row) / (height - straightRows);
        if (reach <= 0) continue;
        const int y = top + row;
        const bool upper = y < split;
        canvas.setColor(upper ? kShieldBlue : kShieldYellow);
        canvas.fillRectangle(middleX - reach, y, reach, 1);
        canvas.setColor(upper ? kShieldYellow : kShieldBlue);
        canvas.fillRectangle(middleX, y, reach, 1);
    }
}

}  // namespace

cNativeTaskDialogButton::cNativeTaskDialogButton(std::shared_ptr<cTaskDialogButton> button)
    : cNativeOwnerDrawnButton(button), mTaskDialogButton(button) {}

void cNativeTaskDialogButton::paintButton(zemGraphics::cGraphics2D& canvas, const Dimension2<float>& size,
                                          const sButtonState& state) {
    cNativeOwnerDrawnButton::paintButton(canvas, size, state);
    const auto button = mTaskDialogButton.lock();
    if (!button || !button->hasShield()) return;
    const float scale = canvas.getScale();
    const int width = static_cast<int>(std::lround(kShieldWidth * scale));
    const int height = static_cast<int>(std::lround(kShieldHeight * scale));
    const int left = static_cast<int>(std::lround(kShieldLeft * scale));
    const int top = (static_cast<int>(std::lround(size.height * scale)) - height) / 2;
    canvas.setScale(1.0f);
    drawShield(canvas, left, top, width, height);
    canvas.setScale(scale);
}

}  // namespace zemUI
