#include "ui/toolbar/cToolbarSegmentedButton.h"

#include "ui/toolbar/cNativeToolbar.h"
#include "ui/toolbar/cNativeToolbarItem.h"

#include "core/cExceptionBase.h"

#include <algorithm>

namespace zemUI {

cToolbarButtonSegment::cToolbarButtonSegment(std::shared_ptr<cImageToggleButtonImageSet> imageSet,
                                             const cString& toolTipText)
    : mImageSet(std::move(imageSet)), mToolTipText(toolTipText) {}

cToolbarButtonSegment::~cToolbarButtonSegment() = default;

cToolbarSegmentedButton::cToolbarSegmentedButton(const cString& identifier) : cToolbarItem(identifier) {}

cToolbarSegmentedButton::~cToolbarSegmentedButton() {
    if (auto native = std::dynamic_pointer_cast<cNativeToolbarSegmentedButton>(getNativeItem())) {
        native->segmentWillToggle.disconnect(this, &cToolbarSegmentedButton::onNativeWillToggle);
        native->segmentToggled.disconnect(this, &cToolbarSegmentedButton::onNativeToggled);
    }
}

std::shared_ptr<cNativeToolbarItem> cToolbarSegmentedButton::createNativeItem() {
    auto native = getNativeToolbarFactory().createSegmentedButtonItem(
        std::static_pointer_cast<cToolbarSegmentedButton>(shared_from_this()));
    native->segmentWillToggle.connect(this, &cToolbarSegmentedButton::onNativeWillToggle);
    native->segmentToggled.connect(this, &cToolbarSegmentedButton::onNativeToggled);
    return native;
}

void cToolbarSegmentedButton::setSelectionMode(unsigned mode) {
    if (mode == mSelectionMode) return;
    mSelectionMode = mode;
    selectionModeChanged.fire(mode);
}

void cToolbarSegmentedButton::insertSegment(tSegment segment, std::size_t index) {
    if (!segment) return;
    if (std::find(mSegments.begin(), mSegments.end(), segment) != mSegments.end())
        throw zemCore::cExceptionBase(u"Button added twice to ToolbarSegmentedButton");
    if (!segment->getImageSet()) throw zemCore::cExceptionBase(u"Toolbar Segmented Buttons must have images");
    if (index >= mSegments.size()) {
        mSegments.push_back(segment);
        index = mSegments.size() - 1;
    } else {
        mSegments.insert(mSegments.begin() + static_cast<std::ptrdiff_t>(index), segment);
    }
    segmentInserted.fire(segment, index);
}

std::size_t cToolbarSegmentedButton::indexOfSegment(const tSegment& segment) const {
    return static_cast<std::size_t>(std::find(mSegments.begin(), mSegments.end(), segment) - mSegments.begin());
}

bool cToolbarSegmentedButton::isSegmentSelected(const tSegment& segment) const {
    if (!segment || indexOfSegment(segment) == mSegments.size()) return false;
    return std::find(mSelectedSegments.begin(), mSelectedSegments.end(), segment) != mSelectedSegments.end();
}

void cToolbarSegmentedButton::selectSegment(const tSegment& segment, bool selected) {
    setSegmentSelected(segment, selected, true);
}

void cToolbarSegmentedButton::setSegmentSelected(const tSegment& segment, bool selected, bool askFirst) {
    if (!segment) {
        if (selected) return;
        // Copied: a listener may select again while it hears of the change.
        const auto previous = mSelectedSegments;
        for (const auto& each : previous) segmentSelectionChanged.fire(each, false);
        mSelectedSegments.clear();
        return;
    }
    if (indexOfSegment(segment) == mSegments.size() || isSegmentSelected(segment) == selected) return;
    if (askFirst) {
        bool veto = false;
        segmentSelectionWillChange.fire(segment, selected, veto);
        if (veto) return;
    }
    if (selected && mSelectionMode == 0 && !mSelectedSegments.empty()) {
        const auto first = mSelectedSegments.front();
        segmentSelectionChanged.fire(first, false);
        mSelectedSegments.clear();
    }
    if (selected)
        mSelectedSegments.push_back(segment);
    else
        std::erase(mSelectedSegments, segment);
    segmentSelectionChanged.fire(segment, selected);
}

void cToolbarSegmentedButton::onNativeWillToggle(tSegment segment, bool& proposed) {
    bool veto = false;
    segmentSelectionWillChange.fire(segment, proposed, veto);
    if (veto) proposed = !proposed;
}

void cToolbarSegmentedButton::onNativeToggled(tSegment segment, bool selected) {
    setSegmentSelected(segment, selected, false);
}

}  // namespace zemUI
