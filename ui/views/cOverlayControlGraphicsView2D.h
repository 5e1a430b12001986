#pragma once

#include "ui/menus/cClipboard.h"
#include "ui/views/cGraphicsView2D.h"

#include "core/math/Color4.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"

#include <memory>

namespace zemUI {

class cMenu;
class cOverlayControl;
class cWindowedOverlayController;

// A 2D view whose whole content is one tree of overlay controls. With its
// peer it makes the windowed overlay controller that draws the tree on the
// view's canvas and takes the view's input; the content fills the view. It
// shows the content's context menus as native menus and serves the Edit
// menu as a clipboard that forwards to the focused overlay control when that
// control is a clipboard itself.
//
// Held by std::shared_ptr only; main thread only.
class cOverlayControlGraphicsView2D : public cGraphicsView2D, public cClipboard {
public:
    explicit cOverlayControlGraphicsView2D(std::shared_ptr<cOverlayControl> content);
    ~cOverlayControlGraphicsView2D() override;

    // Draws only what was invalidated since the last pass.
    void paint(zemGraphics::cGraphics2D& canvas) override;
    virtual void setContentVisible(bool visible);

    void repaint(const sRepaintBox& box) override;
    void repaint() override;
    void repaintNow(bool includeChildren) override;
    // Makes the controller once and adds the content to it once.
    void ensurePeer() override;

    void cut() override;
    void copy() override;
    void paste() override;
    void selectAll() override;
    void deleteSelection() override;

    // No event and no repaint.
    void setBackgroundColor(const zemMath::Color4<float>& color) { mBackgroundColor = color; }
    const zemMath::Color4<float>& getOverlayBackgroundColor() const { return mBackgroundColor; }
    // The content takes the view's whole area.
    void layoutContent();
    // Follows the source's five flags; none clears them.
    void setClipboardSource(std::shared_ptr<cClipboard> source);

    const std::shared_ptr<cOverlayControl>& getContent() const { return mContent; }
    const std::shared_ptr<cWindowedOverlayController>& getController() const { return mController; }
    const std::shared_ptr<cClipboard>& getClipboardSource() const { return mClipboardSource; }

    using cComponent::setBackgroundColor;

private:
    void onBoundsChanged(const zemMath::Rectangle<int>& newBounds, const zemMath::Rectangle<int>& oldBounds);
    void onContextMenuRequested(std::shared_ptr<cMenu> menu, zemMath::Point2<int> point);
    void onKeyboardFocusChanged(std::shared_ptr<cOverlayControl> control);
    void onSourceCanCutChanged(bool value);
    void onSourceCanCopyChanged(bool value);
    void onSourceCanPasteChanged(bool value);
    void onSourceCanSelectAllChanged(bool value);
    void onSourceCanDeleteChanged(bool value);
    void disconnectClipboardSource();

    std::shared_ptr<cOverlayControl> mContent;
    std::shared_ptr<cWindowedOverlayController> mController;
    std::shared_ptr<cClipboard> mClipboardSource;
    zemMath::Color4<float> mBackgroundColor;
    bool mContentAdded = false;
};

}  // namespace zemUI
