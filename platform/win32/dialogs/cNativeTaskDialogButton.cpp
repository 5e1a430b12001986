/*
 * Paints a task dialog button by letting the base class draw the push button and then laying a
 * two-colour shield over it when the button has one. The themed and the classic path end in the
 * same overlay step, which asks the button for its shield at each paint, so a changed state shows
 * with the next repaint.
 */
#include "platform/win32/dialogs/cNativeTaskDialogButton.h"

#include "platform/win32/dialogs/cTaskDialogButton.h"

#include "canvas/cGraphics2D.h"

#include "host/window/icons.h"

#include <cmath>
#include <cstdint>

namespace zemUI {

namespace {

// The shield's size and distance from the button's left edge, in logical
// units.
constexpr float kShieldWidth = 12.0f;
constexpr float kShieldHeight = 14.0f;
constexpr float kShieldLeft = 5.0f;

Color4<float> colourOf(const std::uint8_t (&rgb)[3]) {
    return {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1};
}

// The window system's shield in whole pixels, so that menus and buttons
// show one picture.
void drawShield(zemGraphics::cGraphics2D& canvas, int left, int top, int width, int height) {
    // Each run is a strip one pixel high in a single colour, so the shield is built from plain
    // rectangles and needs whole-pixel coordinates.
    for (const auto& run : host::shieldRuns(left, top, width, height)) {
        canvas.setColor(colourOf(run.blue ? host::kShieldBlue : host::kShieldYellow));
        canvas.fillRectangle(run.x, run.y, run.width, 1);
    }
}

}  // namespace

cNativeTaskDialogButton::cNativeTaskDialogButton(std::shared_ptr<cTaskDialogButton> button)
    : cNativeOwnerDrawnButton(button), mTaskDialogButton(button) {}

void cNativeTaskDialogButton::updatePreferredSize() {}

void cNativeTaskDialogButton::drawThemed(host::HWND window, host::HTHEME theme, const host::DRAWITEMSTRUCT& item,
                                         const sButtonDrawState& state) {
    cNativeOwnerDrawnButton::drawThemed(window, theme, item, state);
    drawShieldOver(item);
}

void cNativeTaskDialogButton::drawClassic(host::HWND window, const host::DRAWITEMSTRUCT& item,
                                          const sButtonDrawState& state) {
    cNativeOwnerDrawnButton::drawClassic(window, item, state);
    drawShieldOver(item);
}

void cNativeTaskDialogButton::drawShieldOver(const host::DRAWITEMSTRUCT& item) {
    const Dimension2<float> size = logicalSize(item);
    const auto button = mTaskDialogButton.lock();
    if (!button || !button->hasShield()) return;
    paintCanvas([&](zemGraphics::cGraphics2D& canvas) {
        const float scale = canvas.getScale();
        const int width = static_cast<int>(std::lround(kShieldWidth * scale));
        const int height = static_cast<int>(std::lround(kShieldHeight * scale));
        const int left = static_cast<int>(std::lround(kShieldLeft * scale));
        // Centred in height: a button 23 units high at scale 1.5 is 35 pixels, the shield 21, so
        // its top is at (35 - 21) / 2 = 7.
        const int top = (static_cast<int>(std::lround(size.height * scale)) - height) / 2;
        // The numbers are pixels by now; with the canvas still scaled they would be multiplied
        // twice. The old scale is put back afterwards.
        canvas.setScale(1.0f);
        drawShield(canvas, left, top, width, height);
        canvas.setScale(scale);
    });
}

}  // namespace zemUI
