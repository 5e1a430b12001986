#pragma once

#include "core/math/Point2.h"
#include "core/math/Rectangle.h"

#include <memory>

namespace zemUI {

class cOverlayControl;

// Keeps one overlay control placed in a reference rectangle, of which only
// the width and height count: anchored left, centred or right and top,
// centred or bottom, moved by a margin (also on the right and bottom
// anchors, so a control kept d from the right edge has a margin of -d) and,
// on the left and top anchors, by an offset; its size stays, stretches to
// the reference less the margin, or takes a share of the reference.
//
// Once applied, the layout puts the control back whenever anything else
// changes its bounds. The reference must outlive the layout. Main thread
// only.
class cOverlayControlLayout {
public:
    static constexpr int kAnchorLeft = 1;
    static constexpr int kAnchorCenterX = 2;
    static constexpr int kAnchorTop = 8;
    static constexpr int kAnchorCenterY = 16;

    // Anchors 0: right and bottom.
    cOverlayControlLayout(std::shared_ptr<cOverlayControl> control, const zemMath::Rectangle<int>& reference,
                          int anchors);
    cOverlayControlLayout(const cOverlayControlLayout&) = delete;
    cOverlayControlLayout& operator=(const cOverlayControlLayout&) = delete;
    ~cOverlayControlLayout();

    void setMargin(zemMath::Point2<int> margin) { mMargin = margin; }
    void setOffset(zemMath::Point2<int> offset) { mOffset = offset; }
    void setStretch(bool width, bool height) {
        mStretchWidth = width;
        mStretchHeight = height;
    }
    // A share above 0 sizes an axis that does not stretch.
    void setRelativeSize(float width, float height) {
        mRelativeWidth = width;
        mRelativeHeight = height;
    }

    void apply();

    const std::shared_ptr<cOverlayControl>& getControl() const { return mControl; }

private:
    void onControlBoundsChanged(const zemMath::Rectangle<int>& newBounds, const zemMath::Rectangle<int>& oldBounds);

    std::shared_ptr<cOverlayControl> mControl;
    const zemMath::Rectangle<int>& mReference;
    int mAnchors = 0;
    zemMath::Point2<int> mMargin{0, 0};
    zemMath::Point2<int> mOffset{0, 0};
    bool mStretchWidth = false;
    bool mStretchHeight = false;
    float mRelativeWidth = 0.0f;
    float mRelativeHeight = 0.0f;
};

}  // namespace zemUI
