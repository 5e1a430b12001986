/*
 * Divides the background panel among the views of the touch template and hides the others.
 * layoutContainer reads the template's flags, the expanded view and the active prosection, then
 * places whole cells itself or passes the content rectangle to one of the six layout methods.
 * Those cut it with columns, column and split and give each view its cell through place, which
 * records it in mPlaced. showOnly sets visibility from that list, so a view laid out without place
 * would be hidden.
 */
#include "app/core/cTouchViewTemplate.h"

#include "app/core/CoreManagers.h"

#include "volume/cDatasetManager.h"

#include "ui/cContainer.h"

#include "core/text/cString.h"

#include <algorithm>
#include <limits>

namespace Lumivor {

using Layout = cTouchViewTemplate::cTouchLayoutManager;

cTouchViewTemplate::cTouchLayoutManager::cTouchLayoutManager(cTouchViewTemplate& owner, int gap)
    : mOwner(owner), mGap(gap) {}

cTouchViewTemplate::cTouchLayoutManager::~cTouchLayoutManager() = default;

// Sizes and gaps add up to length: 1000 in 3 parts with a gap of 6 leaves 988, so 329, 329 and
// 330. parts must be at least 1, as it is a divisor, and length must cover the gaps or sizes turn
// negative.
std::vector<int> Layout::split(int length, int parts, int gap) {
    const int room = length - (parts - 1) * gap;
    std::vector<int> sizes(static_cast<std::size_t>(parts), room / parts);
    sizes.back() += room % parts;
    return sizes;
}

void Layout::updateMaximumSize() {
    setMaximumSize({std::numeric_limits<int>::max(), std::numeric_limits<int>::max()});
}

void Layout::updateMinimumSize() { setMinimumSize({500, 500}); }

void Layout::updatePreferredSize() {
    if (const auto container = getContainer()) container->setPreferredSize({500, 500});
}

// The auxiliary bit counts only while a prosection is active. With flags 15, an active prosection
// and two colour volumes, layoutAllWithAux runs; when the prosection ends, a turns false and
// layoutAll takes over.
void Layout::layoutContainer() {
    const std::shared_ptr<zemUI::cContainer> container = getContainer();
    if (!container) return;
    const TouchViewType flags = mOwner.getFlags();
    const bool c = (flags & kTouchCrossSectionViews) != 0;
    const bool d = (flags & k3DTouchView) != 0;
    const bool l = (flags & kTouchLessonView) != 0;
    const std::shared_ptr<cDatasetManager> datasets = datasetManager();
    const bool prosection = datasets && datasets->getActiveProsection();
    const bool a = prosection && mOwner.isFlagEffective(kTouchAuxiliaryViews);
    const Component expanded = cTouchViewTemplate::getExpandedView();
    const cTouchViewTemplate::sViews& views = mOwner.getViews();
    // Set before any layout method runs, because layoutMprAndOne and layoutAll read it. It is
    // empty without a prosection area, and both then fall back to the expanded view or the set.
    mProsectionCell = prosection ? views.prosection : nullptr;

    const zemMath::Rectangle<int>& content = container->getContentBounds();
    const sRect r{content.x, content.y, content.width, content.height};
    const sSet mainSet{views.axial, views.coronal, views.sagittal};
    const sSet auxSet{views.auxAxial, views.auxCoronal, views.auxSagittal};
    mPlaced.clear();
    beginLayout();
    // Both groups are on, so auxiliary areas stand beside their main twins and the prosection area
    // gets no cell.
    if (c && a) {
        if (!d && !l) layoutMprWithAux(r, expanded);
        else if (!d) layoutMprAndOneWithAux(r, views.lesson, expanded);
        else if (l) layoutAllWithAux(r, expanded);
        else layoutMprAndOneWithAux(r, views.dissection, expanded);
    } else if (!c && !a) {
        if (d && !l) place(views.dissection, r);
        else if (d) {
            const std::vector<sRect> cells = columns(r, 2);
            place(views.dissection, cells[0]);
            place(views.lesson, cells[1]);
        } else if (l) {
            place(views.lesson, r);
        }
    } else {
        const sSet& set = a ? auxSet : mainSet;
        if (!d && !l) layoutCrossSectionsOnly(r, expanded, prosection);
        else if (!d) layoutMprAndOne(r, views.lesson, set, expanded);
        else if (l) layoutAll(r, set, expanded);
        else layoutMprAndOne(r, views.dissection, set, expanded);
    }
    endLayout();
    showOnly();
    if (!mPlaced.empty()) {
        mReportedAllHidden = false;
    } else if (!mReportedAllHidden) {
        // Keeps repeated layouts quiet until one places a view again. An empty view also leads
        // here, such as the lesson bit alone without a lesson view.
        mReportedAllHidden = true;
        reportError(zemCore::cString(u"Invalid state: All views hidden"));
    }
}

// An empty view leaves its cell blank and never enters mPlaced, so showOnly can dereference the
// entries without a test.
void Layout::place(const Component& view, const sRect& cell) {
    if (!view) return;
    placeComponent(view, cell.x, cell.y, cell.width, cell.height, false);
    mPlaced.push_back(view);
}

void Layout::column(const sSet& set, const sRect& cell) {
    const std::vector<int> heights = split(cell.height, 3, mGap);
    place(set.axial, {cell.x, cell.y, cell.width, heights[0]});
    place(set.sagittal, {cell.x, cell.y + heights[0] + mGap, cell.width, heights[1]});
    place(set.coronal, {cell.x, cell.y + heights[0] + heights[1] + 2 * mGap, cell.width, heights[2]});
}

std::vector<Layout::sRect> Layout::columns(const sRect& cell, int count) const {
    std::vector<sRect> cells;
    int x = cell.x;
    for (const int width : split(cell.width, count, mGap)) {
        cells.push_back({x, cell.y, width, cell.height});
        x += width + mGap;
    }
    return cells;
}

void Layout::showOnly() {
    const cTouchViewTemplate::sViews& views = mOwner.getViews();
    for (const Component* view : {&views.auxAxial, &views.auxCoronal, &views.auxSagittal, &views.axial, &views.coronal,
                                  &views.sagittal, &views.dissection, &views.lesson, &views.prosection})
        if (*view && std::find(mPlaced.begin(), mPlaced.end(), *view) == mPlaced.end()) (*view)->setVisible(false);
    for (const Component& view : mPlaced) view->setVisible(true);
}

// An active prosection takes the whole rectangle even while a cross section is expanded.
void Layout::layoutCrossSectionsOnly(const sRect& r, const Component& expanded, bool prosection) {
    const cTouchViewTemplate::sViews& views = mOwner.getViews();
    if (prosection) {
        place(views.prosection, r);
    } else if (expanded) {
        place(expanded, r);
    } else {
        const std::vector<sRect> cells = columns(r, 3);
        place(views.axial, cells[0]);
        place(views.sagittal, cells[1]);
        place(views.coronal, cells[2]);
    }
}

// An expanded axial area is tested before the prosection and spans two of three columns; otherwise
// the prosection, then the expanded area, gets half. In 1000 pixels with a gap of 6, axial is 329
// + 6 + 329 = 664 wide and other starts at 670.
void Layout::layoutMprAndOne(const sRect& r, const Component& other, const sSet& set, const Component& expanded) {
    const cTouchViewTemplate::sViews& views = mOwner.getViews();
    if (expanded || mProsectionCell) {
        if (expanded && expanded == views.axial) {
            const std::vector<sRect> cells = columns(r, 3);
            place(expanded, {r.x, r.y, cells[0].width + cells[1].width + mGap, r.height});
            place(other, cells[2]);
        } else {
            const std::vector<sRect> cells = columns(r, 2);
            place(mProsectionCell ? mProsectionCell : expanded, cells[0]);
            place(other, cells[1]);
        }
        return;
    }
    const std::vector<sRect> cells = columns(r, 3);
    column(set, cells[0]);
    place(other, {cells[1].x, r.y, cells[1].width + cells[2].width + mGap, r.height});
}

// The left column holds the prosection, else the expanded area, else the stack of three; the other
// two views keep their cells in each case.
void Layout::layoutAll(const sRect& r, const sSet& set, const Component& expanded) {
    const cTouchViewTemplate::sViews& views = mOwner.getViews();
    const std::vector<sRect> cells = columns(r, 3);
    place(views.dissection, cells[1]);
    place(views.lesson, cells[2]);
    if (mProsectionCell) place(mProsectionCell, cells[0]);
    else if (expanded) place(expanded, cells[0]);
    else column(set, cells[0]);
}

// An expanded axial area is stacked below its twin at full width, while a coronal or sagittal one
// stands beside its twin.
void Layout::layoutMprWithAux(const sRect& r, const Component& expanded) {
    const cTouchViewTemplate::sViews& views = mOwner.getViews();
    if (expanded && expanded == views.axial) {
        const std::vector<int> heights = split(r.height, 2, mGap);
        place(views.auxAxial, {r.x, r.y, r.width, heights[0]});
        place(expanded, {r.x, r.y + heights[0] + mGap, r.width, heights[1]});
        return;
    }
    const std::vector<sRect> cells = columns(r, 2);
    if (expanded) {
        place(mOwner.auxForMain(expanded), cells[0]);
        place(expanded, cells[1]);
        return;
    }
    column({views.auxAxial, views.auxCoronal, views.auxSagittal}, cells[0]);
    column({views.axial, views.coronal, views.sagittal}, cells[1]);
}

// The other view stays on the right, with half the width beside a stacked axial pair and a third
// otherwise.
void Layout::layoutMprAndOneWithAux(const sRect& r, const Component& other, const Component& expanded) {
    const cTouchViewTemplate::sViews& views = mOwner.getViews();
    if (expanded && expanded == views.axial) {
        const std::vector<sRect> cells = columns(r, 2);
        const std::vector<int> heights = split(r.height, 2, mGap);
        place(views.auxAxial, {r.x, r.y, cells[0].width, heights[0]});
        place(expanded, {r.x, r.y + heights[0] + mGap, cells[0].width, heights[1]});
        place(other, cells[1]);
        return;
    }
    const std::vector<sRect> cells = columns(r, 3);
    if (expanded) {
        place(mOwner.auxForMain(expanded), cells[0]);
        place(expanded, cells[1]);
    } else {
        column({views.auxAxial, views.auxCoronal, views.auxSagittal}, cells[0]);
        column({views.axial, views.coronal, views.sagittal}, cells[1]);
    }
    place(other, cells[2]);
}

// The 3D and lesson views keep the last two of four columns whatever is expanded. In 1000 pixels
// with a gap of 6 the columns are 245, 245, 245 and 247 wide; a stacked axial pair spans 496 and
// the third column starts at 502.
void Layout::layoutAllWithAux(const sRect& r, const Component& expanded) {
    const cTouchViewTemplate::sViews& views = mOwner.getViews();
    const std::vector<sRect> cells = columns(r, 4);
    if (expanded && expanded == views.axial) {
        const std::vector<int> heights = split(r.height, 2, mGap);
        const int width = cells[0].width + cells[1].width + mGap;
        place(views.auxAxial, {r.x, r.y, width, heights[0]});
        place(expanded, {r.x, r.y + heights[0] + mGap, width, heights[1]});
    } else if (expanded) {
        place(mOwner.auxForMain(expanded), cells[0]);
        place(expanded, cells[1]);
    } else {
        column({views.auxAxial, views.auxCoronal, views.auxSagittal}, cells[0]);
        column({views.axial, views.coronal, views.sagittal}, cells[1]);
    }
    place(views.dissection, cells[2]);
    place(views.lesson, cells[3]);
}

}  // namespace Lumivor
