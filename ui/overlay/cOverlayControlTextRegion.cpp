/*
 * Keeps one shared text region in step with the size and repainting of an overlay control. The
 * constructor and the destructor both go through setTextRegion, so the change listener is added
 * and removed in one place. A text change marks the control for layout and repaint; layout then
 * passes the control's size to the region, and drawing hands the region to the renderer.
 */
#include "ui/overlay/cOverlayControlTextRegion.h"

#include "ui/overlay/cOverlayControlRenderer.h"

#include "canvas/cTextRegion.h"

namespace zemUI {

namespace {

constexpr zemGraphics::Alignment kLabelAlignment =
    static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Bottom);

}  // namespace

cOverlayControlTextRegion::cOverlayControlTextRegion()
    : cOverlayControlTextRegion(std::make_shared<zemGraphics::cTextRegion>(kLabelAlignment)) {}

cOverlayControlTextRegion::cOverlayControlTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region)
    : cOverlayControl(zemMath::Rectangle<int>(0, 0, 10, 10)) {
    setTextRegion(std::move(region));
}

cOverlayControlTextRegion::~cOverlayControlTextRegion() { setTextRegion(nullptr); }

void cOverlayControlTextRegion::setTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region) {
    // The listener holds a raw this and the region is shared, so it may outlive the control: the
    // listener has to leave before the pointer is replaced.
    if (mTextRegion) mTextRegion->textChanged.removeListener(listenerId());
    mTextRegion = std::move(region);
    if (mTextRegion)
        mTextRegion->textChanged.addListener(listenerId(), [this](const zemCore::cString&) { onTextChanged(); });
}

void cOverlayControlTextRegion::onTextChanged() {
    setNeedsLayout();
    invalidate();
}

bool cOverlayControlTextRegion::acceptsFocus() { return false; }

void cOverlayControlTextRegion::layout(cOverlayControlRenderer& renderer) {
    if (mTextRegion) {
        const zemMath::Rectangle<int>& bounds = getBounds();
        // The region's box starts at 0, 0 wherever the control stands: a control at (40, 20) sized
        // 100 by 30 gives (0, 0, 100, 30).
        mTextRegion->setBounds(zemMath::Rectangle<float>(0.0f, 0.0f, static_cast<float>(bounds.width),
                                                         static_cast<float>(bounds.height)),
                               false);
    }
    cOverlayControl::layout(renderer);
}

void cOverlayControlTextRegion::draw(cOverlayControlRenderer& renderer) {
    if (mTextRegion) renderer.drawText(*mTextRegion);
}

bool cOverlayControlTextRegion::handlesTap() { return true; }

std::shared_ptr<zemGraphics::cTextRegion> makeTextRegion() {
    return std::make_shared<zemGraphics::cTextRegion>(kLabelAlignment);
}

std::shared_ptr<cOverlayControlTextRegion> makeOverlayTextRegion() {
    return std::make_shared<cOverlayControlTextRegion>();
}

}  // namespace zemUI
