#include "app/bookmarks/detail/cFilledTextRegion.h"

#include "ui/overlay/cOverlayControlRenderer.h"

#include "canvas/cTextRegion.h"
#include "core/math/Rectangle.h"

#include <utility>

namespace Lumivor::detail {

cFilledTextRegion::cFilledTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region)
    : cOverlayControlTextRegion(nullptr), mRegion(std::move(region)) {}

void cFilledTextRegion::layout(zemUI::cOverlayControlRenderer& renderer) { cOverlayControl::layout(renderer); }

void cFilledTextRegion::draw(zemUI::cOverlayControlRenderer& renderer) {
    // The region is shared: its box is this row's only while this row draws.
    const zemMath::Rectangle<int>& bounds = getBounds();
    mRegion->setBounds({0.0f, 0.0f, static_cast<float>(bounds.width), static_cast<float>(bounds.height)}, false);
    renderer.drawText(*mRegion);
}

}  // namespace Lumivor::detail
