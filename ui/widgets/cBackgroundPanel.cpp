/*
 * Holds the colours of a gradient panel and turns them, with the background mode, into the fill
 * description its peer paints. A new end colour repaints directly, while a new border colour is
 * announced through an event.
 */
#include "ui/widgets/cBackgroundPanel.h"

#include "ui/cNativePeerFactory.h"

namespace zemUI {

namespace {

Color4<unsigned char> opaque(Color4<unsigned char> color) {
    color.alpha = 255;
    return color;
}
}  // namespace

cBackgroundPanel::cBackgroundPanel() = default;

cBackgroundPanel::~cBackgroundPanel() = default;

std::shared_ptr<cNativeComponent> cBackgroundPanel::createPeer() {
    return getNativePeerFactory().createBackgroundPanelPeer(
        std::dynamic_pointer_cast<cBackgroundPanel>(shared_from_this()));
}

void cBackgroundPanel::setGradientEndColor(const Color4<unsigned char>& color) {
    if (color == mGradientEndColor) return;
    mGradientEndColor = color;
    repaint();
}

void cBackgroundPanel::setBorderColor(const Color4<unsigned char>& color) {
    if (color == mBorderColor) return;
    mBorderColor = color;
    borderColorChanged.fire(mBorderColor);
}

sBackgroundFill cBackgroundPanel::getFill() const {
    sBackgroundFill fill;
    if (getBackgroundMode() != kTransparentBackground) {
        const auto background = getBackgroundColor();
        fill.start = opaque(background);
        // The end colour is tested as stored, since opaque() would turn an alpha of 0 into 255 and
        // hide the request for a solid fill.
        if (mGradientEndColor.alpha == 0 || mGradientEndColor == background) {
            fill.kind = sBackgroundFill::Kind::Solid;
        } else {
            fill.kind = sBackgroundFill::Kind::Gradient;
            fill.end = opaque(mGradientEndColor);
        }
    }
    // Independent of the background mode: a transparent panel can still have an outline, and its
    // alpha is passed on unchanged.
    if (mBorderColor.alpha != 0) {
        fill.outline = true;
        fill.outlineColor = mBorderColor;
    }
    return fill;
}

}  // namespace zemUI
