/*
 * Turns a map from region ids to children into rectangles, size limits and a preferred size for
 * the container. Each computation takes one snapshot of the children that currently take part and
 * works from that alone, so a strip's extent is the same in every formula of a pass. A change of a
 * child's preferred size renews the limits and the preferred size before children are placed,
 * since the strip extents enter all of them. While no container is linked, the computations return
 * early and just the map is kept.
 */
#include "ui/layout/cBorderLayoutManager.h"

#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/SaturatingSum.h"
#include "ui/layout/detail/LayoutArithmetic.h"

#include <algorithm>

namespace zemUI {

using detail::kUnlimitedSize;

namespace {

// The present children of the five regions, with the preferred extents the
// strips take; absent regions are empty pointers and 0.
struct sRegions {
    // The pointers share ownership, so a child stays alive for the whole computation even if the
    // region map lets go of it meanwhile.
    std::shared_ptr<cComponent> centre, right, top, bottom, left;
    int topH = 0;
    int bottomH = 0;
    int leftW = 0;
    int rightW = 0;

    bool hasMiddle() const { return left || centre || right; }
    int middleCount() const { return (left ? 1 : 0) + (centre ? 1 : 0) + (right ? 1 : 0); }
};

}  // namespace

cBorderLayoutManager::cBorderLayoutManager() = default;

cBorderLayoutManager::cBorderLayoutManager(int gap) : mGap(gap) {}

cBorderLayoutManager::~cBorderLayoutManager() = default;

// The region is recorded before the child is inserted, so a layout set off by the insertion
// already finds it. An id outside the five constants is stored, but no computation reads it.
void cBorderLayoutManager::addComponent(std::shared_ptr<cComponent> child, int region, size_t index) {
    mRegions[region] = child;
    layoutContainer();
    if (auto container = getContainer()) {
        container->insertComponent(child, index);
        layoutContainer();
    }
}

// A hidden child counts as absent unless invisible children are included, so its strip and its gap
// go to the others. Its map entry stays, and it gets the region back once it is visible again.
std::shared_ptr<cComponent> cBorderLayoutManager::getRegionComponent(int region) const {
    const auto it = mRegions.find(region);
    if (it == mRegions.end() || !it->second) return {};
    if (!isIncludeInvisible() && !it->second->isVisible()) return {};
    return it->second;
}

void cBorderLayoutManager::setStretchToFill(bool stretch) {
    // Setting the same value fires nothing. The field is written before the event, so a listener
    // that asks the manager reads the new value.
    if (stretch == mStretchToFill) return;
    mStretchToFill = stretch;
    stretchToFillChanged.fire(stretch);
}

void cBorderLayoutManager::clearConstraints() { mRegions.clear(); }

void cBorderLayoutManager::removeConstraint(std::shared_ptr<cComponent> child) {
    // The map is keyed by region, so the child has to be searched for by value; if it was recorded
    // under several regions, it loses all of them.
    std::erase_if(mRegions, [&](const auto& entry) { return entry.second == child; });
}

// Reads the regions once per computation, so that every rule of it sees the
// same set of present children.
static sRegions presentRegions(const cBorderLayoutManager& manager) {
    sRegions regions;
    regions.centre = manager.getRegionComponent(cBorderLayoutManager::kCentre);
    regions.right = manager.getRegionComponent(cBorderLayoutManager::kRight);
    regions.top = manager.getRegionComponent(cBorderLayoutManager::kTop);
    regions.bottom = manager.getRegionComponent(cBorderLayoutManager::kBottom);
    regions.left = manager.getRegionComponent(cBorderLayoutManager::kLeft);
    // An absent strip has the extent 0, which lets the formulas below add and subtract the extents
    // without testing for presence.
    regions.topH = regions.top ? regions.top->getPreferredSize().height : 0;
    regions.bottomH = regions.bottom ? regions.bottom->getPreferredSize().height : 0;
    regions.leftW = regions.left ? regions.left->getPreferredSize().width : 0;
    regions.rightW = regions.right ? regions.right->getPreferredSize().width : 0;
    return regions;
}

void cBorderLayoutManager::layoutContainer() {
    const auto container = getContainer();
    if (!container) return;
    const sRegions r = presentRegions(*this);
    const Rectangle<int> content = container->getContentBounds();
    const int x = content.x;
    const int y = content.y;
    const int w = content.width;
    const int h = content.height;

    // A gap separates two neighbours and has to be charged once. With top and bottom but no middle
    // row, the top brings the one gap; with left and right but no centre, the left does.
    const int gapTop = r.top ? mGap : 0;
    const int gapBottom = (r.bottom && r.hasMiddle()) ? mGap : 0;
    const int gapLeft = r.left ? mGap : 0;
    const int gapRight = (r.centre && r.right) ? mGap : 0;

    // The middle row gets what the strips and gaps leave. With h 600, a gap of 5, a top of 40 and
    // a bottom of 30, middleH is 520 and starts 45 below y; it ends at 565, and after the gap the
    // bottom strip starts at 570.
    const int middleH = h - gapTop - gapBottom - r.bottomH - r.topH;
    const int centreW = w - gapLeft - gapRight - r.rightW - r.leftW;
    const int middleY = y + r.topH + gapTop;
    const int centreX = x + r.leftW + gapLeft;
    // The right and bottom strips are measured back from the far edges, so they stay there however
    // much room the middle has.
    const int rightX = x + w - r.rightW;
    const int bottomY = y + h - r.bottomH;

    const bool limit = !mStretchToFill;
    beginLayout();
    placeComponent(r.top, x, y, w, r.topH, limit);
    placeComponent(r.left, x, middleY, r.leftW, middleH, limit);
    placeComponent(r.centre, centreX, middleY, centreW, middleH, limit);
    placeComponent(r.right, rightX, middleY, r.rightW, middleH, limit);
    placeComponent(r.bottom, x, bottomY, w, r.bottomH, limit);
    endLayout();
}

void cBorderLayoutManager::updateMaximumSize() {
    if (!getContainer()) return;
    const sRegions r = presentRegions(*this);

    // An absent centre counts as unlimited, because nothing then caps the width of the middle row.
    // With a left of 100, a right of 50, a centre maximum of 300 and a gap of 5, and no top or
    // bottom, the width becomes 450 + 10 = 460.
    const int centreMaxW = r.centre ? r.centre->getEffectiveMaximumSize().width : kUnlimitedSize;
    int width = saturatingSum(saturatingSum(r.leftW, r.rightW), centreMaxW);
    if (r.top) width = std::min(width, r.top->getEffectiveMaximumSize().width);
    if (r.bottom) width = std::min(width, r.bottom->getEffectiveMaximumSize().width);
    const int horizontalGaps = std::max(0, (r.middleCount() - 1) * mGap);
    width = saturatingSum(width, horizontalGaps);

    // With stretching every middle child is as high as the row, so the lowest
    // maximum holds the row; without, each keeps to its own and is centred.
    int middleMax = 0;
    if (r.hasMiddle()) {
        const int absent = mStretchToFill ? kUnlimitedSize : 0;
        const int left = r.left ? r.left->getEffectiveMaximumSize().height : absent;
        const int centre = r.centre ? r.centre->getEffectiveMaximumSize().height : absent;
        const int right = r.right ? r.right->getEffectiveMaximumSize().height : absent;
        middleMax = mStretchToFill ? std::min({left, centre, right}) : std::max({left, centre, right});
    }
    // Counts the rows present, less one: top and bottom without a middle row give one gap. An
    // empty layout would give minus one gap, which the maximum with 0 removes.
    const int verticalGaps = std::max(0, ((r.top ? 1 : 0) + (r.bottom ? 1 : 0) + (r.hasMiddle() ? 0 : -1)) * mGap);
    const int height = saturatingSum(saturatingSum(saturatingSum(r.bottomH, r.topH), middleMax), verticalGaps);
    setMaximumSize({width, height});
}

void cBorderLayoutManager::updateMinimumSize() {
    if (!getContainer()) return;
    const sRegions r = presentRegions(*this);

    // The side strips enter with their preferred widths, which is what layout gives them; the
    // centre takes the rest and so enters with its minimum. Three children with a gap of 5 give 15
    // - 5 = 10 for the gaps.
    const int middle = (r.left ? mGap : 0) + (r.right ? mGap : 0) + (r.centre ? mGap : 0) - mGap + r.leftW + r.rightW +
                       (r.centre ? r.centre->getEffectiveMinimumSize().width : 0);
    int width = middle;
    if (r.top) width = std::max(width, r.top->getEffectiveMinimumSize().width);
    if (r.bottom) width = std::max(width, r.bottom->getEffectiveMinimumSize().width);

    int middleMin = 0;
    for (const auto* child : {&r.left, &r.centre, &r.right})
        if (*child) middleMin = std::max(middleMin, (*child)->getEffectiveMinimumSize().height);
    int height = ((r.top ? 1 : 0) + (r.bottom ? 1 : 0) + (r.hasMiddle() ? 0 : -1)) * mGap + middleMin + r.bottomH +
                 r.topH;
    // With no child present the gap term is negative: a gap of 5 gives a height of -5, which
    // becomes 0 here.
    if (height < 1) height = 0;
    setMinimumSize({width, height});
}

void cBorderLayoutManager::updatePreferredSize() {
    const auto container = getContainer();
    if (!container) return;
    const sRegions r = presentRegions(*this);

    int width = 0;
    // A middle row alone decides the width. The top strip is asked when there is no such row, and
    // the bottom one when there is no top either.
    if (r.hasMiddle()) {
        width = std::max(0, (r.left ? mGap : 0) + (r.right ? mGap : 0) + (r.centre ? mGap : 0) - mGap) + r.leftW +
                r.rightW + (r.centre ? r.centre->getPreferredSize().width : 0);
    } else if (r.top) {
        width = r.top->getPreferredSize().width;
    } else if (r.bottom) {
        width = r.bottom->getPreferredSize().width;
    }

    // One child speaks for the height of the row: the centre, else the left, else the right. A
    // side strip that prefers more than the centre does not raise it.
    const auto& middleChild = r.centre ? r.centre : (r.left ? r.left : r.right);
    const int middle = middleChild ? middleChild->getPreferredSize().height : 0;
    const int height =
        middle + std::max(0, ((r.bottom ? 1 : 0) + (r.top ? 1 : 0) + (r.hasMiddle() ? 0 : -1)) * mGap) + r.bottomH +
        r.topH;
    container->setPreferredSize({width, height});
}

// The arguments are not used, because every size is read afresh from the children.
void cBorderLayoutManager::componentPreferredSizeChanged(const Dimension2<int>&, const Dimension2<int>&) {
    // The strips' preferred extents enter the limits too.
    updateMinimumSize();
    updateMaximumSize();
    updatePreferredSize();
    layoutContainer();
    layoutContainer();
}

}  // namespace zemUI
