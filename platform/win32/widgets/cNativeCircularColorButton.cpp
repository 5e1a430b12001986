/*
 * Paints a colour swatch in layers on one canvas: the parent's background, the icon or the disc,
 * the ring, then the label. drawClassic picks the ring's colour from the state and leaves the rest
 * to drawSwatch. The button's signals, joined in the constructor, keep the cached icon current and
 * ask for repaints, while the colour, text and font are read afresh at each paint. The button is
 * held weakly, so a method that needs it locks it first and does nothing once it is gone.
 */
#include "platform/win32/widgets/cNativeCircularColorButton.h"

#include "platform/win32/SystemTheme.h"
#include "platform/win32/detail/messageFont.h"

#include "ui/overlay/cOverlayControlTheme.h"

#include "canvas/cGraphics2D.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include <utility>

namespace zemUI {

namespace {

using zemGraphics::Alignment;

// A pressed disc shows its colour paler: three quarters of its distance
// from white.
float lightened(float channel) { return 1.0f - (1.0f - channel) * 0.75f; }

// The existence test comes first, so loadImage is only reached for a resource that is there.
std::shared_ptr<zemImaging::cImage> iconNamed(const cString& name) {
    if (name.isEmpty() || !zemImaging::resourceImageExists(name)) return nullptr;
    return cImageSet::loadImage(name);
}

}  // namespace

cNativeCircularColorButton::cNativeCircularColorButton(std::shared_ptr<cCircularColorButton> button)
    : cNativeOwnerDrawnButton(button, ClickResponse::PerformClickLater),
      mColorButton(button),
      mSwatchLabel(Alignment(Alignment::HCenter | Alignment::VCenter)) {
    // Only drawClassic is overridden here, so the themed path is switched off.
    setUseThemedDrawing(false);
    if (!button) return;
    const auto join = mSwatchEvents.joining(button, this);
    join(button->colorChanged, &cNativeCircularColorButton::onColorChanged);
    join(button->iconNameChanged, &cNativeCircularColorButton::onIconNameChanged);
    // The signal tells of later changes only, so the name the button already has is loaded here.
    mIcon = iconNamed(button->getIconName());
}

// The joined slots point at this object, so they are cut before its members go.
cNativeCircularColorButton::~cNativeCircularColorButton() { mSwatchEvents.disconnectAll(); }

unsigned cNativeCircularColorButton::getExtendedWindowStyle() const { return 0; }

void cNativeCircularColorButton::updatePreferredSize() {
    auto button = getColorButton();
    if (!button) return;
    const Dimension2<int> size{button->getBounds().width, button->getBounds().height};
    // Not yet laid out: limits of no size would keep it at none for good.
    if (size.width <= 0 || size.height <= 0) return;
    // With all three sizes equal a layout has no room to stretch or shrink the swatch: bounds of
    // 24 by 24 give 24 by 24 for each.
    button->setPreferredSize(size);
    setNativeMinimumSize(size);
    setNativeMaximumSize(size);
}

void cNativeCircularColorButton::drawClassic(host::HWND, const host::DRAWITEMSTRUCT&,
                                             const sButtonDrawState& state) {
    const bool selected = paintState(state).selected;
    // The first match wins, so a selected button that is also pressed gets kRingPressed, and a
    // disabled one keeps kRingDisabled even when selected.
    const int ring = state.pressed    ? kRingPressed
                     : state.disabled ? kRingDisabled
                     : state.hot      ? kRingHot
                     : selected       ? kRingSelected
                                      : kRingNormal;
    paintCanvas(
        [&](zemGraphics::cGraphics2D& canvas) { drawSwatch(canvas, state, currentOverlayTheme()->getColor(ring)); });
}

void cNativeCircularColorButton::drawSwatch(zemGraphics::cGraphics2D& canvas, const sButtonDrawState& state,
                                            const Color4<float>& ring) {
    auto button = getColorButton();
    if (!button) return;
    const Dimension2<int> size{button->getBounds().width, button->getBounds().height};
    const auto width = static_cast<float>(size.width);
    const auto height = static_cast<float>(size.height);
    canvas.setColor(parentBackgroundColor());
    canvas.clear();
    const Color3<float> colour = button->getColor();
    // The test is on the name, not on mIcon: a name without a picture leaves the background
    // showing inside the ring, not the disc.
    if (!button->getIconName().isEmpty()) {
        // Centred in the ring: the pictures are smaller than the swatches
        // that show them, so a picture drawn from the corner sat off-centre.
        if (mIcon)
            canvas.drawImage(*mIcon, (size.width - static_cast<int>(mIcon->width())) / 2,
                             (size.height - static_cast<int>(mIcon->height())) / 2, 1.0f, 1.0f);
    } else if (!state.disabled) {
        // Disabled, the disc takes the background's colour: only the ring
        // shows.
        canvas.setColor(state.pressed
                            ? Color4<float>(lightened(colour.red), lightened(colour.green), lightened(colour.blue), 1)
                            : Color4<float>(colour.red, colour.green, colour.blue, 1));
        // A button 40 units wide gets a disc 30 across, from 5 to 35, which leaves a gap between
        // it and the ring.
        canvas.fillEllipse(5, 5, width - 10, height - 10);
    }
    canvas.setColor(ring);
    canvas.drawEllipse(1, 1, width - 2, height - 2, 2);
    if (button->getText().isEmpty()) return;
    mSwatchLabel.setText(button->getText());
    auto font = button->getFont();
    mSwatchLabel.setFont(font ? font : detail::messageFont());
    // Taken from the button's own colour, not the paler one of a pressed disc, so the label keeps
    // its colour during a press: (1, 0.8, 0) gives (0, 0.2, 1).
    mSwatchLabel.setTextColor({1 - colour.red, 1 - colour.green, 1 - colour.blue, 1});
    mSwatchLabel.setBounds({1, -1, width, height}, false);
    canvas.drawTextRegion(mSwatchLabel);
}

void cNativeCircularColorButton::onColorChanged(Color3<float>) {
    updatePreferredSize();
    repaint();
}

void cNativeCircularColorButton::onIconNameChanged(const cString& name) {
    // Replaced before the repaint, because drawSwatch paints from mIcon and does not load anything
    // itself.
    mIcon = iconNamed(name);
    repaint();
}

}  // namespace zemUI
