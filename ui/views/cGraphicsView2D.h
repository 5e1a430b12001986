#pragma once

#include "ui/views/cGraphicsView.h"

#include <memory>

namespace zemGraphics {
class cGraphics2D;
}

namespace zemUI {

class cOverlayControlRenderer;

// What a 2D view asks of its peer beyond a component's: the canvas the peer
// owns and prepares for the window on every paint. The 2D view's peer
// implements it besides cNativeComponent.
class cGraphicsView2DPeer {
public:
    virtual ~cGraphicsView2DPeer() = default;
    [[nodiscard]] virtual std::shared_ptr<zemGraphics::cGraphics2D> getGraphics() const = 0;
};

// The graphics view whose content the program draws with the 2D canvas. Its
// peer owns the canvas and, on every paint of its window, sizes and scales
// it to the window (drawing coordinates are the view's logical units) and
// calls paint between the canvas's beginDraw and endDraw. Nothing draws
// between paints: whoever changes what the view shows calls repaint.
//
// Subclasses inherit it and, virtually, cGraphicsView. Held by
// std::shared_ptr only; main thread only.
class cGraphicsView2D : public virtual cGraphicsView {
public:
    cGraphicsView2D();
    ~cGraphicsView2D() override;

    // The view's content; here the whole canvas cleared to opaque black.
    virtual void paint(zemGraphics::cGraphics2D& canvas);
    // An overlay renderer drawing on the peer's canvas; over no canvas
    // while the view has no 2D view peer.
    virtual std::unique_ptr<cOverlayControlRenderer> createOverlayRenderer();

    // Makes the peer of this class through the installed peer factory.
    std::shared_ptr<cNativeComponent> createPeer() override;

    // The canvas of the peer; empty while the view has no 2D view peer.
    [[nodiscard]] std::shared_ptr<zemGraphics::cGraphics2D> getGraphics() const;
};

}  // namespace zemUI
