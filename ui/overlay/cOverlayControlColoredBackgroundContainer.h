#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

namespace zemUI {

// A container that paints a rounded background (theme colour 5) behind its
// children and its outline (colour 10) over them, and clips them with the
// border's corner radius (metric 0). The fill and the outline round their
// corners by metric 13. List panes and the completion list derive from it.
class cOverlayControlColoredBackgroundContainer : public cOverlayControlContainer {
public:
    cOverlayControlColoredBackgroundContainer();

    // Fills the rectangle, or strokes it with the border width (metric 0).
    virtual void fillBackground(cOverlayControlRenderer& renderer, const zemMath::Rectangle<int>& rectangle,
                                const zemMath::Color4<float>& color, bool fill);

    bool fadesWhenInactive() override;
    // The outline is left out only for exactly (0, 0, 0, 0): a transparent
    // colour with any other component still draws it.
    void draw(cOverlayControlRenderer& renderer) override;
    void clipToBounds(cOverlayControlRenderer& renderer, const zemMath::Rectangle<int>& drawn) override;

    void setBackgroundColor(const zemMath::Color4<float>& color);
    void setBorderColor(const zemMath::Color4<float>& color);
};

}  // namespace zemUI
