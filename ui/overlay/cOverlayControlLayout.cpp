#include "ui/overlay/cOverlayControlLayout.h"

#include "ui/overlay/cOverlayControl.h"

namespace zemUI {

using zemMath::Rectangle;

namespace {

int layoutExtent(int reference, int margin, int current, bool stretch, float share) {
    if (stretch) return reference - margin;
    if (share > 0.0f) return static_cast<int>(static_cast<float>(reference) * share);
    return current;
}

int layoutPosition(int reference, int extent, int margin, int offset, bool start, bool centre) {
    if (start) return offset + margin;
    if (centre)
        return margin + static_cast<int>(static_cast<float>(reference) * 0.5f - static_cast<float>(extent) * 0.5f);
    return margin + reference - extent;
}

}  // namespace

cOverlayControlLayout::cOverlayControlLayout(std::shared_ptr<cOverlayControl> control,
                                             const Rectangle<int>& reference, int anchors)
    : mControl(std::move(control)), mReference(reference), mAnchors(anchors) {}

cOverlayControlLayout::~cOverlayControlLayout() {
    if (mControl) mControl->boundsChangedEvent.disconnect(this, &cOverlayControlLayout::onControlBoundsChanged);
}

void cOverlayControlLayout::apply() {
    if (!mControl) return;
    Rectangle<int> bounds = mControl->getBounds();
    bounds.width = layoutExtent(mReference.width, mMargin.x, bounds.width, mStretchWidth, mRelativeWidth);
    bounds.height = layoutExtent(mReference.height, mMargin.y, bounds.height, mStretchHeight, mRelativeHeight);
    bounds.x = layoutPosition(mReference.width, bounds.width, mMargin.x, mOffset.x, (mAnchors & kAnchorLeft) != 0,
                              (mAnchors & kAnchorCenterX) != 0);
    bounds.y = layoutPosition(mReference.height, bounds.height, mMargin.y, mOffset.y, (mAnchors & kAnchorTop) != 0,
                              (mAnchors & kAnchorCenterY) != 0);
    // Our own move must not bring us back here.
    mControl->boundsChangedEvent.disconnect(this, &cOverlayControlLayout::onControlBoundsChanged);
    mControl->setBounds(bounds);
    mControl->boundsChangedEvent.connectFirst(this, &cOverlayControlLayout::onControlBoundsChanged);
}

void cOverlayControlLayout::onControlBoundsChanged(const Rectangle<int>&, const Rectangle<int>&) { apply(); }

}  // namespace zemUI
