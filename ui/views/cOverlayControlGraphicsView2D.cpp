/*
 * Hosts a tree of overlay controls inside a 2D view. ensurePeer makes the controller, gives it a
 * renderer and this view, and adds the content once. From then on a repaint request marks the
 * controller's root dirty before it goes to the base class, and paint renders only while the root
 * has a dirty area. The keyboard focus inside the tree picks the clipboard source, whose five
 * flags the view mirrors and to which it forwards the clipboard commands.
 */
#include "ui/views/cOverlayControlGraphicsView2D.h"

#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cWindowedOverlayController.h"

#include "canvas/cGraphics2D.h"

#include <cstddef>

namespace zemUI {

using zemMath::Point2;
using zemMath::Rectangle;

namespace {

constexpr OverlayThemeColorId kOverlayViewBackgroundColor = 54;

// Stores the flag before firing, so a listener that asks the view gets the new value. Equal values
// stop here: when focus moves between two controls that can both copy, no copy event is fired.
void takeOverClipboardFlag(bool& flag, bool value, zemCore::EventBase<bool>& changed) {
    if (flag == value) return;
    flag = value;
    changed.fire(value);
}

}  // namespace

// The content may be null; the view then works without it. The background is the theme's colour at
// the time of construction.
cOverlayControlGraphicsView2D::cOverlayControlGraphicsView2D(std::shared_ptr<cOverlayControl> content)
    : mContent(std::move(content)), mBackgroundColor(getCurrentThemeColor(kOverlayViewBackgroundColor)) {
    if (mContent)
        mContent->contextMenuRequestedEvent.connect(this, &cOverlayControlGraphicsView2D::onContextMenuRequested);
    boundsChanged.connect(this, &cOverlayControlGraphicsView2D::onBoundsChanged);
}

cOverlayControlGraphicsView2D::~cOverlayControlGraphicsView2D() {
    // The component part outlives this one.
    boundsChanged.disconnect(this, &cOverlayControlGraphicsView2D::onBoundsChanged);
    // The source, the controller and the content are shared and may live on after the view, so
    // each connection made to them has to be undone, or their events would reach a destroyed
    // object.
    disconnectClipboardSource();
    if (mController)
        mController->keyboardFocusChangedEvent.disconnect(this, &cOverlayControlGraphicsView2D::onKeyboardFocusChanged);
    if (mContent)
        mContent->contextMenuRequestedEvent.disconnect(this, &cOverlayControlGraphicsView2D::onContextMenuRequested);
}

void cOverlayControlGraphicsView2D::paint(zemGraphics::cGraphics2D& canvas) {
    // With nothing dirty the canvas is not touched at all. A repaint that should show something
    // therefore has to mark the root first, as the repaint overrides below do.
    if (!mController || mController->getRoot()->getDirtyArea().isEmpty()) return;
    canvas.setColor(mBackgroundColor);
    mController->render(mBackgroundColor);
    // Set again so that the canvas is left with the background colour, whatever the rendering
    // chose in between.
    canvas.setColor(mBackgroundColor);
}

void cOverlayControlGraphicsView2D::setContentVisible(bool visible) {
    if (mContent) mContent->setVisible(visible);
}

void cOverlayControlGraphicsView2D::repaint(const sRepaintBox& box) {
    if (!isEffectivelyVisible()) return;
    // Marking comes before the base call, since a paint that found the root without a dirty area
    // would return without drawing. A view that is not effectively visible neither marks nor asks.
    if (mController) mController->getRoot()->invalidateRect(box.left, box.top, box.right, box.bottom, 0);
    cGraphicsView2D::repaint(box);
}

void cOverlayControlGraphicsView2D::repaint() {
    if (!isEffectivelyVisible()) return;
    if (mController) mController->getRoot()->invalidate();
    cGraphicsView2D::repaint();
}

void cOverlayControlGraphicsView2D::repaintNow(bool includeChildren) {
    if (!isEffectivelyVisible()) return;
    // The root must be dirty before the base call, which may paint before it returns.
    if (mController) mController->getRoot()->invalidate();
    cGraphicsView2D::repaintNow(includeChildren);
}

void cOverlayControlGraphicsView2D::ensurePeer() {
    cGraphicsView2D::ensurePeer();
    // The controller is made here and not in the constructor because shared_from_this works only
    // once a shared_ptr holds the view. Later runs keep the same controller, so its focus event is
    // connected once.
    if (!mController) {
        mController = std::make_shared<cWindowedOverlayController>();
        mController->setFadeLayers(false);
        mController->setRenderer(createOverlayRenderer());
        mController->setComponent(shared_from_this());
        mController->keyboardFocusChangedEvent.connect(this, &cOverlayControlGraphicsView2D::onKeyboardFocusChanged);
    }
    // A second run, with the content already in the tree, must not add it
    // again: the root refuses a control it holds.
    if (mContent && !mContentAdded) {
        mController->addControl(mContent, static_cast<std::size_t>(-1));
        mContentAdded = true;
        // Gives the content the view's present size straight away, as no change of bounds need
        // follow.
        layoutContent();
    }
}

void cOverlayControlGraphicsView2D::layoutContent() {
    if (!mContent) return;
    const Rectangle<int>& bounds = getBounds();
    // The content's position is relative to the view, so it starts at (0, 0) wherever the view
    // lies in its parent.
    mContent->setBounds({0, 0, bounds.width, bounds.height});
}

void cOverlayControlGraphicsView2D::onBoundsChanged(const Rectangle<int>& newBounds, const Rectangle<int>& oldBounds) {
    // Hands the current scale factor to the renderer's canvas on every change of bounds, even a
    // plain move. The layout below is redone only for a new size: a view moved from (0, 0) to (50,
    // 0) keeps its content's bounds.
    if (mController && isDisplayable() && mController->getRenderer())
        mController->getRenderer()->getGraphics()->setScale(getScaleFactor());
    if (newBounds.width != oldBounds.width || newBounds.height != oldBounds.height) layoutContent();
}

void cOverlayControlGraphicsView2D::onContextMenuRequested(std::shared_ptr<cMenu> menu, Point2<int> point) {
    // The point is multiplied by the scale factor and cut to whole numbers: at 1.5, (101, 20)
    // becomes (151, 30).
    const float scale = getScaleFactor();
    showPopupMenu(std::move(menu), {static_cast<int>(static_cast<float>(point.x) * scale),
                                    static_cast<int>(static_cast<float>(point.y) * scale)});
}

void cOverlayControlGraphicsView2D::onKeyboardFocusChanged(std::shared_ptr<cOverlayControl> control) {
    // Null means that no control has the focus; the view then does not ask for it, and the cast
    // below yields no clipboard source. A focused control that is no cClipboard clears the source
    // too.
    if (control) requestFocus();
    setClipboardSource(std::dynamic_pointer_cast<cClipboard>(control));
}

void cOverlayControlGraphicsView2D::disconnectClipboardSource() {
    // Undoes the five connections of setClipboardSource, so both lists must stay in step. The
    // pointer itself stays set; setClipboardSource replaces it right afterwards, and the
    // destructor lets it go.
    if (!mClipboardSource) return;
    mClipboardSource->canCutChanged.disconnect(this, &cOverlayControlGraphicsView2D::onSourceCanCutChanged);
    mClipboardSource->canCopyChanged.disconnect(this, &cOverlayControlGraphicsView2D::onSourceCanCopyChanged);
    mClipboardSource->canPasteChanged.disconnect(this, &cOverlayControlGraphicsView2D::onSourceCanPasteChanged);
    mClipboardSource->canSelectAllChanged.disconnect(this,
                                                     &cOverlayControlGraphicsView2D::onSourceCanSelectAllChanged);
    mClipboardSource->canDeleteChanged.disconnect(this, &cOverlayControlGraphicsView2D::onSourceCanDeleteChanged);
}

void cOverlayControlGraphicsView2D::setClipboardSource(std::shared_ptr<cClipboard> source) {
    // The old source is cut off before the pointer is replaced; otherwise its later events would
    // still change the flags of this view.
    disconnectClipboardSource();
    mClipboardSource = std::move(source);
    const cClipboard* from = mClipboardSource.get();
    if (mClipboardSource) {
        mClipboardSource->canCutChanged.connect(this, &cOverlayControlGraphicsView2D::onSourceCanCutChanged);
        mClipboardSource->canCopyChanged.connect(this, &cOverlayControlGraphicsView2D::onSourceCanCopyChanged);
        mClipboardSource->canPasteChanged.connect(this, &cOverlayControlGraphicsView2D::onSourceCanPasteChanged);
        mClipboardSource->canSelectAllChanged.connect(this,
                                                      &cOverlayControlGraphicsView2D::onSourceCanSelectAllChanged);
        mClipboardSource->canDeleteChanged.connect(this, &cOverlayControlGraphicsView2D::onSourceCanDeleteChanged);
    }
    // The connections report only later changes, so the present state is read once here. Without a
    // source each flag becomes false: if only copying was possible before, canCopyChanged fires
    // with false and the other four events stay silent.
    onSourceCanCutChanged(from && from->canCut());
    onSourceCanCopyChanged(from && from->canCopy());
    onSourceCanPasteChanged(from && from->canPaste());
    onSourceCanSelectAllChanged(from && from->canSelectAll());
    onSourceCanDeleteChanged(from && from->canDelete());
}

void cOverlayControlGraphicsView2D::onSourceCanCutChanged(bool value) {
    takeOverClipboardFlag(mCanCut, value, canCutChanged);
}

void cOverlayControlGraphicsView2D::onSourceCanCopyChanged(bool value) {
    takeOverClipboardFlag(mCanCopy, value, canCopyChanged);
}

void cOverlayControlGraphicsView2D::onSourceCanPasteChanged(bool value) {
    takeOverClipboardFlag(mCanPaste, value, canPasteChanged);
}

void cOverlayControlGraphicsView2D::onSourceCanSelectAllChanged(bool value) {
    takeOverClipboardFlag(mCanSelectAll, value, canSelectAllChanged);
}

void cOverlayControlGraphicsView2D::onSourceCanDeleteChanged(bool value) {
    takeOverClipboardFlag(mCanDelete, value, canDeleteChanged);
}

void cOverlayControlGraphicsView2D::cut() {
    // The commands are passed on without looking at the mirrored flags, so the source itself has
    // to decide whether it can act. Without a source they do nothing.
    if (mClipboardSource) mClipboardSource->cut();
}

void cOverlayControlGraphicsView2D::copy() {
    if (mClipboardSource) mClipboardSource->copy();
}

void cOverlayControlGraphicsView2D::paste() {
    if (mClipboardSource) mClipboardSource->paste();
}

void cOverlayControlGraphicsView2D::selectAll() {
    if (mClipboardSource) mClipboardSource->selectAll();
}

void cOverlayControlGraphicsView2D::deleteSelection() {
    if (mClipboardSource) mClipboardSource->deleteSelection();
}

}  // namespace zemUI
