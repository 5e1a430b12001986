#include "platform/win32/widgets/cNativeCircularColorButton.h"

#include "canvas/cGraphics2D.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zemUI {

namespace {

// Room around the disc for the selection ring, in logical units.
constexpr float kRingSpace = 2.0f;
constexpr Color4<float> kRingColor{0.10f, 0.33f, 0.80f, 1};
constexpr Color4<float> kDiscOutline{0.45f, 0.45f, 0.45f, 1};

}  // namespace

cNativeCircularColorButton::cNativeCircularColorButton(std::shared_ptr<cCircularColorButton> button)
    : cNativeOwnerDrawnButton(button, ClickResponse::PerformClick), mColorButton(button) {
    setUseThemedDrawing(false);
    if (!button) return;
    button->colorChanged.connect(this, &cNativeCircularColorButton::onColorChanged);
    button->iconNameChanged.connect(this, &cNativeCircularColorButton::onIconNameChanged);
    mIcon = cImageSet::loadImage(button->getIconName());
}

cNativeCircularColorButton::~cNativeCircularColorButton() {
    if (auto button = getColorButton()) {
        button->colorChanged.disconnect(this, &cNativeCircularColorButton::onColorChanged);
        button->iconNameChanged.disconnect(this, &cNativeCircularColorButton::onIconNameChanged);
    }
}

void cNativeCircularColorButton::updatePreferredSize() {}

void cNativeCircularColorButton::drawClassic(host::HWND, const host::DRAWITEMSTRUCT& item,
                                             const sButtonDrawState& drawState) {
    zemGraphics::cGraphics2D& canvas = this->canvas();
    const Dimension2<float> size = logicalSize(item);
    const sButtonState state = paintState(drawState);
    auto button = getColorButton();
    if (!button) return;
    paintBackground(canvas, size);
    const float outer = std::floor(std::min(size.width, size.height));
    const float x = std::floor((size.width - outer) / 2);
    const float y = std::floor((size.height - outer) / 2);
    const float disc = outer - 2 * kRingSpace;
    if (disc <= 0) return;
    const Color3<float> color = button->getColor();
    canvas.setColor({color.red, color.green, color.blue, 1});
    canvas.fillEllipse(x + kRingSpace, y + kRingSpace, disc, disc);
    canvas.setColor(kDiscOutline);
    canvas.drawEllipse(x + kRingSpace, y + kRingSpace, disc, disc, 1.0f);
    if (mIcon)
        canvas.drawImage(*mIcon, static_cast<int>(x + (outer - static_cast<float>(mIcon->width())) / 2),
                         static_cast<int>(y + (outer - static_cast<float>(mIcon->height())) / 2),
                         static_cast<int>(mIcon->width()), static_cast<int>(mIcon->height()), 1.0f);
    if (state.pressed) {
        canvas.setColor({0, 0, 0, 0.25f});
        canvas.fillEllipse(x + kRingSpace, y + kRingSpace, disc, disc);
    }
    if (!state.enabled) {
        const Color4<unsigned char> background = getBackgroundColor();
        canvas.setColor({background.red / 255.0f, background.green / 255.0f, background.blue / 255.0f, 0.6f});
        canvas.fillEllipse(x + kRingSpace, y + kRingSpace, disc, disc);
    }
    if (state.selected) {
        canvas.setColor(kRingColor);
        canvas.drawEllipse(x, y, outer, outer, kRingSpace);
    }
}

void cNativeCircularColorButton::onColorChanged(Color3<float>) { repaint(); }

void cNativeCircularColorButton::onIconNameChanged(const cString& name) {
    mIcon = cImageSet::loadImage(name);
    repaint();
}

}  // namespace zemUI
