/*
 * Gives a 2D view its default black content and reaches the canvas through the peer that owns it,
 * so the view stores no canvas itself.
 */
#include "ui/views/cGraphicsView2D.h"

#include "ui/cNativePeerFactory.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include "canvas/cGraphics2D.h"

namespace zemUI {

cGraphicsView2D::cGraphicsView2D() = default;

cGraphicsView2D::~cGraphicsView2D() = default;

void cGraphicsView2D::paint(zemGraphics::cGraphics2D& canvas) {
    canvas.setColor({0.0f, 0.0f, 0.0f, 1.0f});
    canvas.clear();
}

std::unique_ptr<cOverlayControlRenderer> cGraphicsView2D::createOverlayRenderer() {
    return cOverlayControlRenderer::create(getGraphics());
}

std::shared_ptr<cNativeComponent> cGraphicsView2D::createPeer() {
    // cGraphicsView is a virtual base, from which static_cast cannot go down to this class.
    auto self = std::dynamic_pointer_cast<cGraphicsView2D>(shared_from_this());
    return getNativePeerFactory().createGraphicsView2DPeer(std::move(self));
}

std::shared_ptr<zemGraphics::cGraphics2D> cGraphicsView2D::getGraphics() const {
    // A sideways cast, null without a peer and also for a peer of another kind.
    const auto* peer = dynamic_cast<const cGraphicsView2DPeer*>(getPeer().get());
    return peer ? peer->getGraphics() : nullptr;
}

}  // namespace zemUI
