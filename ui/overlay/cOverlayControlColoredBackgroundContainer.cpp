/*
 * Draws a container on a rounded, filled background with an optional border around it. The two
 * colour setters store custom colours under ids 5 and 10, the ids draw looks up for fill and
 * border, and request a repaint.
 */
#include "ui/overlay/cOverlayControlColoredBackgroundContainer.h"

#include "ui/overlay/cOverlayControlRenderer.h"

namespace zemUI {

cOverlayControlColoredBackgroundContainer::cOverlayControlColoredBackgroundContainer()
    : cOverlayControlContainer({0, 0, 10, 10}) {}

// Paints the area when fill is true, otherwise only its outline, in the theme's line width. Leaves
// its colour set in the renderer.
void cOverlayControlColoredBackgroundContainer::fillBackground(cOverlayControlRenderer& renderer,
                                                               const zemMath::Rectangle<int>& rectangle,
                                                               const zemMath::Color4<float>& color, bool fill) {
    renderer.color = color;
    const auto radius = static_cast<float>(getThemeMetric(13));
    if (fill)
        renderer.fillRoundedRectangle(rectangle, radius, false);
    else
        renderer.drawRoundedRectangle(rectangle, getThemeMetric(0), radius, false);
}

bool cOverlayControlColoredBackgroundContainer::fadesWhenInactive() { return false; }

void cOverlayControlColoredBackgroundContainer::draw(cOverlayControlRenderer& renderer) {
    const zemMath::Rectangle<int> own(0, 0, getBounds().width, getBounds().height);
    fillBackground(renderer, own, getThemeColor(5), true);
    // The children are drawn between fill and border, so the border stays visible over them.
    cOverlayControlContainer::draw(renderer);
    const zemMath::Color4<float> border = getThemeColor(10);
    // Only a colour with all four components zero means no border.
    if (border != zemMath::Color4<float>(0.0f, 0.0f, 0.0f, 0.0f)) fillBackground(renderer, own, border, false);
}

void cOverlayControlColoredBackgroundContainer::clipToBounds(cOverlayControlRenderer& renderer,
                                                             const zemMath::Rectangle<int>& drawn) {
    // Only pushes the clip; the matching pop is not done here.
    renderer.pushClip(drawn, static_cast<float>(getThemeMetric(0)), false);
}

void cOverlayControlColoredBackgroundContainer::setBackgroundColor(const zemMath::Color4<float>& color) {
    setCustomColor(5, color);
    invalidate();
}

void cOverlayControlColoredBackgroundContainer::setBorderColor(const zemMath::Color4<float>& color) {
    setCustomColor(10, color);
    invalidate();
}

}  // namespace zemUI
